#include "banking/frmbankpaydep.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "banking/bankeditorhelpers.h"
#include "banking/frmbankdeposit.h"
#include "banking/frmbankpayment.h"
#include "banking/frmbankregister.h"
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
    frmBankRegister& reg = bankRegister();
    reg.placeEditor(ui::instance<frmBankPayment>(), false);
    reg.setCurrentField(QStringLiteral("Type"), QStringLiteral("P"));
    for (const char* f : {"Reconcile", "Deposit", "Balance"})
        reg.setCurrentField(QLatin1String(f), QStringLiteral(" "));
    unload();
}

void frmBankPayDep::CommandDeposit_Click()
{
    frmBankRegister& reg = bankRegister();
    auto& dep = ui::instance<frmBankDeposit>();
    reg.placeEditor(dep, false);
    reg.setCurrentField(QStringLiteral("Type"), QStringLiteral("D"));
    reg.setCurrentField(QStringLiteral("NumberTrans"), QStringLiteral(" "));
    reg.setCurrentField(QStringLiteral("Payee"), QStringLiteral("Deposit"));
    for (const char* f : {"Address1", "Address2", "City", "StateProvince", "PostalCode", "Account", "Reconcile",
                          "Payment", "Balance"})
        reg.setCurrentField(QLatin1String(f), QStringLiteral(" "));
    dep.ADODB1_Connect();
    unload();
}

} // namespace qm::banking
