/*
 * Lists the receipts not yet deposited and hands the selected ones to the deposit editor, which
 * does the writing. Form_Load opens the connection that GetUndepositedList reads through, so the
 * form has to be loaded before its list is filled. After the user confirms, the window closes only
 * when the deposit reports Stored. Closing by Cancel or the close box makes the deposit forget its
 * pending pick, and each close brings the owner window forward if it is still there.
 */
#include "banking/frmbankundeposited.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/mdimain.h"
#include "banking/bankeditorhelpers.h"
#include "banking/bankstore.h"
#include "banking/banktext.h"
#include "banking/frmbankdeposit.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/savefailure.h"

namespace qm::banking {

frmBankUndeposited::frmBankUndeposited(QWidget* parent)
    : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmBankUndeposited"));
    setCaption(QStringLiteral("Payments (Undeposited Funds) to Deposit"));
    ListUndeposited = new ui::ListBox(QStringLiteral("ListUndeposited"), true, this);
    ListUndeposited->setFont(courier(8.25));
    CommandDeposit =
        new ui::CommandButton(QStringLiteral("CommandDeposit"), QStringLiteral("Save Edits/Deposit to Account"), this);
    CommandCancel = new ui::CommandButton(QStringLiteral("CommandCancel"), QStringLiteral("Cancel && Exit"), this);
    Label1 = new ui::Label(QStringLiteral("Label1"),
                           QStringLiteral("Select Undeposited Receipts to Deposit. Then click &Deposit to enter  "),
                           this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CommandDeposit);
    buttons->addWidget(CommandCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(ListUndeposited, 1);
    layout->addLayout(buttons);
    setClientSizeTwips(7800, 4200);
    connect(CommandDeposit, &ui::CommandButton::Click, this, &frmBankUndeposited::CommandDeposit_Click);
    connect(CommandCancel, &ui::CommandButton::Click, this, &frmBankUndeposited::CommandCancel_Click);
}

frmBankUndeposited::~frmBankUndeposited() = default;

void frmBankUndeposited::Form_Load()
{
    conn_ = data::Connection::open(app::MDIMain::instance().ConnectString);
}

void frmBankUndeposited::GetUndepositedList()
{
    // Cleared before the read, so a second call does not double the rows and a failed read does
    // not leave older receipts on show.
    ListUndeposited->clear();
    try {
        for (const UndepositedReceipt& r : undepositedReceipts(conn_)) {
            ListUndeposited->addItem(undepositedLine(r));
            // Ties the receipt to the row just appended, so this has to follow addItem directly.
            ListUndeposited->setItemData(ListUndeposited->listCount() - 1, r.receipt);
        }
    } catch (const data::DataError& e) {
        ui::showSaveFailure(e);
    }
}

void frmBankUndeposited::CommandDeposit_Click()
{
    if (ui::msgBox(QStringLiteral("Do you want to enter selected \r\nUndeposited Funds as Deposit Items?"),
                   ui::vbOKCancel + ui::vbExclamation, QStringLiteral("Undeposited Funds"))
        != ui::vbOK)
        return;
    DepositSelectedReceipts();
}

void frmBankUndeposited::DepositSelectedReceipts()
{
    ui::WaitCursor wait;
    QStringList receipts;
    for (int i = 0; i < ListUndeposited->listCount(); ++i) {
        if (!ListUndeposited->isSelected(i))
            continue;
        const QVariant data = ListUndeposited->itemData(i);
        // A row without item data falls back to reading the receipt out of its displayed line.
        receipts << (data.isValid() ? data.toString().trimmed() : receiptOfLine(ListUndeposited->list(i)));
    }
    auto& dep = ui::instance<frmBankDeposit>();
    // Not stored (refused for an item without its account, a lock held
    // elsewhere): the choice stays on show, and the deposit's next save
    // takes it.
    if (dep.depositReceipts(receipts) != forms::WriteOutcome::Stored)
        return;
    unload();
}

void frmBankUndeposited::CommandCancel_Click()
{
    // ControlMenu makes Cancel count as the close box, the mode in which Form_QueryUnload drops
    // the pick.
    unload(ui::UnloadMode::ControlMenu);
}

void frmBankUndeposited::Form_QueryUnload(bool&, ui::UnloadMode mode)
{
    // Cancelled, or closed by its box: a pick not stored yet is let go by
    // the user's word. Closed with the rest, it waits with the deposit.
    if (mode == ui::UnloadMode::ControlMenu && ui::hasInstance<frmBankDeposit>())
        ui::instance<frmBankDeposit>().forgetPick();
    // The QPointer turns null when the owner is destroyed; the second test covers an owner that is
    // unloaded but still exists.
    if (owner_ && !owner_->isUnloaded())
        owner_->showForm();
}

} // namespace qm::banking
