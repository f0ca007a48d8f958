/*
 * Puts up two buttons and turns a click on either into a signal. It neither reads nor changes a
 * bank row itself: whoever connects to the signals does that work, and the window unloads itself
 * after each choice.
 */
#include "banking/frmbankpaydep.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/controls.h"

namespace qm::banking {

frmBankPayDep::frmBankPayDep(QWidget* parent)
    : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmBankPayDep"));
    setCaption(QStringLiteral("Transaction Type."));
    setTopLevel(true);
    Label1 = new ui::Label(QStringLiteral("Label1"), QStringLiteral("  Please select  Transaction Type"), this);
    CommandPayment = new ui::CommandButton(QStringLiteral("CommandPayment"), QStringLiteral("&Payment"), this);
    CommandDeposit = new ui::CommandButton(QStringLiteral("CommandDeposit"), QStringLiteral("&Deposit"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CommandPayment);
    buttons->addWidget(CommandDeposit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(buttons);
    setClientSizeTwips(3600, 1200);
    connect(CommandPayment, &ui::CommandButton::Click, this, &frmBankPayDep::CommandPayment_Click);
    connect(CommandDeposit, &ui::CommandButton::Click, this, &frmBankPayDep::CommandDeposit_Click);
}

frmBankPayDep::~frmBankPayDep() = default;

void frmBankPayDep::CommandPayment_Click()
{
    // The signal goes out before the unload, so slots connected directly run while this window
    // still stands. Closing it without a click emits neither signal.
    emit paymentChosen();
    unload();
}

void frmBankPayDep::CommandDeposit_Click()
{
    emit depositChosen();
    unload();
}

} // namespace qm::banking
