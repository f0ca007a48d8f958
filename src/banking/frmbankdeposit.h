#pragma once
// The deposit editor: one deposit of the bank register with its items, a
// document of its own. It reads its BankTrans row and its items when it is
// opened on it (by its number at that moment, held by their identities from
// then on) and stores them with one write: the row, the items, the total
// worked out from the items as stored by that write, the items' dates, the
// receipts they hold and the running balances, together or not at all. It
// knows nothing of the register; the register hears of a write through
// `stored`.
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <optional>

#include "banking/frmbankeditor.h"

namespace qm::ui {
class ComboBox;
class CommandButton;
class DataGrid;
class Label;
} // namespace qm::ui

namespace qm::banking {

class frmBankDeposit : public BankTransEditor {
    Q_OBJECT
public:
    explicit frmBankDeposit(QWidget* parent = nullptr);
    ~frmBankDeposit() override;

    qm::ui::DataGrid* DataGrid1 = nullptr;
    qm::ui::ComboBox* ComboPayee = nullptr;
    qm::ui::ComboBox* ComboChartofAccountsItems = nullptr;
    qm::ui::ComboBox* ComboPaymentMethod = nullptr;
    qm::ui::CommandButton* CommandNew = nullptr;
    qm::ui::CommandButton* CommandDelete = nullptr;
    qm::ui::CommandButton* CommandUndeposited = nullptr;
    qm::ui::Label* LabelDepositItems = nullptr;

    QString AccountList;

    // Adodc1: the deposit's items.
    qm::data::Recordset* items() const { return Adodc1; }

    // ---- The deposit ------------------------------------------------------------
    // Shows the deposit of this number with its items as stored now.
    Opened openRow(const QString& strNumber);
    // A new deposit of the bank account with its first, blank item, stored
    // at once under a number its write draws; true when it is. One that
    // cannot be stored (a lock held elsewhere past the wait) is said once
    // and let go: nothing is shown.
    bool newDeposit(const QString& bankAccount);
    // The row of this number (one of no kind yet) becomes a deposit without
    // items, stored at once; shown only when it is stored.
    Opened makeDeposit(const QString& strNumber);
    // Reads the deposit shown again as stored, its items and its total.
    void ADODB1_Connect();
    // The one write of the deposit, whatever asks for it: Save Edits & Exit,
    // the date left, an account picked, New Item, Delete Item, receipts
    // taken, the editor left, the register moving on or closing, closing, a
    // second save after a change elsewhere, storing it again. The boxes and
    // items the user changed (`passed` is a box whose check is passing it
    // now) and what is worked out from them are stored together; nothing is
    // written when nothing changed. A refusal, a lock or a change elsewhere
    // is told once and keeps everything typed.
    forms::WriteOutcome storeDocument(QWidget* passed = nullptr) override;
    // The same write, which also takes these receipts as new items (each
    // marked deposited by it). Until a write stores them the pick waits with
    // the deposit's edits: every later write of the deposit takes it too,
    // so that the deposit is never stored without the receipts picked for
    // it. A receipt deposited elsewhere meanwhile is named after the write,
    // which stores the rest.
    forms::WriteOutcome depositReceipts(const QStringList& receipts);
    // The receipts picked and not stored yet.
    QStringList pickedReceipts() const { return picked_; }
    // The user let the pick go (the undeposited receipts window cancelled).
    void forgetPick() { picked_.clear(); }
    // The names the windows gave this write: the items' save, the item save
    // of the grid, and the deposit's.
    bool ADODB1_ErrorSave() { return storeDocument() == forms::WriteOutcome::Stored; }
    void SaveFormData() { storeDocument(); }
    void EnterData() { storeDocument(); }

    // The window the undeposited receipts are placed by and return to.
    void setOwner(qm::ui::Form* owner) { owner_ = owner; }

    // The total of the items on show.
    void CalculateDepositTotal();
    void LockItems();
    void UnlockItems();
    bool itemsLocked() const { return locked_; }

    // The first item with an amount and no account of the chart; -1: none.
    int itemWithoutAccount() const;
    std::optional<qm::forms::PostingRefusal> itemRefusal() const;

    void CommandNew_Click();
    void CommandDelete_Click();
    // Deletes the item shown with the deposit's write. One changed
    // elsewhere since it was read is shown as stored now, to be asked about
    // again; one deleted there is said gone.
    forms::WriteOutcome deleteShownItem();
    void CommandUndeposited_Click();
    void CommandEnterSave_Click();

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QList<QWidget*> boxes() const override;
    bool itemsPending() const override;
    void afterShowRow() override { CalculateDepositTotal(); }
    void showAsStored() override;
    void closeDocument() override;
    bool closingWithEdits(bool& cancel, qm::ui::UnloadMode mode) override;
    std::optional<forms::PostingRefusal> postingRefusal() const override { return itemRefusal(); }
    void focusRefusedAccount(const forms::PostingRefusal& refusal) override;
    void startAgainAsNew() override;

private:
    // `asked`: the user asked for the receipts again (tried even when the
    // key or click that refused them is not over).
    forms::WriteOutcome store(QWidget* passed, bool asked);
    // The receipts window, when one is open for this deposit.
    void closeUndeposited();
    // Names the receipts picked that another workstation deposited or
    // deleted before this write took them.
    void tellReceiptsLost(const QStringList& taken, const QStringList& gone);
    void hidePickLists();
    void TextDate_Validate(bool& cancel);
    void cleanCurrentItem();
    void gridCellEdited(int column);
    void gridRowColChange();
    // The pick list of the current cell, laid over it; nullptr for a cell
    // without one.
    qm::ui::ComboBox* currentCellPicker();
    void pickListPicked(qm::ui::ComboBox* list, const QString& caption);
    void pickListValidate(qm::ui::ComboBox* list, const QString& caption, int limit);
    void accountPicked();
    void accountValidate(bool& cancel);
    void setItemAccount(const QString& account);
    QList<qm::ui::ComboBox*> pickLists() const;
    void setUpGrid();
    // The items as stored now: anew under `number`, or read again keeping
    // what is pending; the grid stays on its cell.
    void readItemsAgain(const QString& number, bool fresh);
    // The deposit a new one starts with, unstored: `header` its row's
    // values, `rows` its items'.
    void startNewDeposit(const QList<QPair<QString, QVariant>>& header,
                         const QList<QList<QPair<QString, QVariant>>>& rows);
    // Links every item to the deposit by its number, and numbers the items
    // added here: 1 + the largest stored item number of the deposit, in the
    // order shown.
    void numberNewItems(data::Connection& connection, const QString& depositNumber);

    qm::data::Recordset* Adodc1 = nullptr;
    QPointer<qm::ui::Form> owner_;
    QString readAccount_;     // the bank account as read: a write works it out again too
    // The receipts of items deleted here, put back to undeposited by the
    // write that deletes them.
    QStringList releasing_;
    QStringList picked_; // receipts picked whose write did not store yet
    bool locked_ = true;
    // An item's delete being written: the item, its receipt and its values
    // as read, and what the write found of it elsewhere.
    struct ItemDelete {
        data::Recordset::Bookmark mark = -1;
        QString receipt;
        QList<QVariant> asRead;
        bool changedThere = false; // changed there since read: the delete taken back
        bool goneThere = false;    // deleted there already
    };
    ItemDelete* deleting_ = nullptr;
    // After a write that met a change elsewhere, the item being deleted,
    // when the change was to it, is deleted no more (or found gone); true
    // when nothing else met a change.
    bool takeBackChangedDelete();
};

} // namespace qm::banking
