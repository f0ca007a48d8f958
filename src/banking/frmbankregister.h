#pragma once
// The bank register: the transactions of one bank account with their
// running balance, reconcile marks, new payments and deposits, delete,
// search and the listing printout. The payment and deposit editors work on
// the register's current row through the fields the register binds to it.
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "platform/data.h"
#include "platform/forms.h"
#include "platform/money.h"

namespace qm::ui {
class ComboBox;
class CommandButton;
class DataGrid;
class DatePicker;
class Frame;
class Label;
class ListBox;
class TabStrip;
class TextBox;
} // namespace qm::ui

namespace qm::forms {
class PeriodPicker;
class ToldOnce;
}

namespace qm::banking {

class frmBankRegister : public qm::ui::Form {
    Q_OBJECT
public:
    explicit frmBankRegister(QWidget* parent = nullptr);
    ~frmBankRegister() override;

    // ---- Controls --------------------------------------------------------------
    qm::ui::TabStrip* TabStrip1 = nullptr;
    qm::ui::Frame* FrameRegister = nullptr;
    qm::ui::Frame* FrameSearch = nullptr;
    qm::ui::ComboBox* ComboAccount = nullptr;
    qm::ui::ComboBox* ComboTime = nullptr;
    qm::ui::DatePicker* DTPicker1 = nullptr;
    qm::ui::DatePicker* DTPicker2 = nullptr;
    qm::ui::ComboBox* ComboSort = nullptr;
    qm::ui::DataGrid* DataGrid1 = nullptr;
    qm::ui::Label* LabelRecordCount = nullptr;
    qm::ui::Label* LabelstrNumber = nullptr;
    qm::ui::Label* LabelDateTrans = nullptr;
    qm::ui::TextBox* TextBalance = nullptr;
    qm::ui::ListBox* ListNew = nullptr;
    qm::ui::CommandButton* CommandNew = nullptr;
    qm::ui::CommandButton* CommandDelete = nullptr;
    qm::ui::CommandButton* CommandPrint = nullptr;
    qm::ui::CommandButton* CommandFirst = nullptr;
    qm::ui::CommandButton* CommandPrev = nullptr;
    qm::ui::CommandButton* CommandNext = nullptr;
    qm::ui::CommandButton* CommandLast = nullptr;

    qm::ui::ComboBox* ComboAccountSearch = nullptr;
    qm::ui::TextBox* TextNumberTransSearch = nullptr;
    qm::ui::ComboBox* ComboPayeeSearch = nullptr;
    qm::ui::TextBox* TextAddress1Search = nullptr;
    qm::ui::TextBox* TextAddress2Search = nullptr;
    qm::ui::TextBox* TextCitySearch = nullptr;
    qm::ui::TextBox* TextStateProvinceSearch = nullptr;
    qm::ui::TextBox* TextPostalCodeSearch = nullptr;
    qm::ui::ComboBox* ComboChartofAccountsSearch = nullptr;
    qm::ui::TextBox* TextNotesSearch = nullptr;
    qm::ui::ComboBox* ComboTimeSearch = nullptr;
    qm::ui::DatePicker* DTPicker1Search = nullptr;
    qm::ui::DatePicker* DTPicker2Search = nullptr;
    qm::ui::CommandButton* CommandSearch = nullptr;

    // ---- Shared with the editors -------------------------------------------------
    bool EditsPending = false;
    bool PayeeChanged = false;
    // The last batch save was refused: its rows are pending until a save
    // stores them or closing discards them.
    bool hasRefusedEdits() const override { return refused_; }
    bool RecalcBalance = false;

    // Adodc1: the listed transactions.
    qm::data::Recordset* recordset() const { return Adodc1; }
    // The connection the register, its editors and their saves share, so
    // that one save is one transaction.
    qm::data::Connection& connection() { return connection_; }
    bool onRow() const;
    QString currentField(const QString& name) const;
    void setCurrentField(const QString& name, const QString& value);

    void ListData();
    // Batch save of the pending row changes with the balances and vendor
    // invoices they touch; "Database Locked" and false on failure.
    bool ADODB_ErrorSave();
    void CalculateBalance();
    void CalculateTotalDue();
    void CheckPayee();
    // Checks the editors shown, copies their fields into the current row and
    // saves; a refused box or a failed save leaves EditsPending set.
    void SaveFormData();
    bool editorsChecked();
    // The copy part of SaveFormData: the editors' fields, cleaned, into the
    // current row. False when nothing was copied (no row, nothing pending).
    bool copyEditorFields();

    // The save core: writes pending rows, then the running balances of every
    // bank account and the paid/due of every vendor invoice they touch
    // (before and after the change), plus the extra ones given. Runs inside
    // the caller's transaction; throws data::DataError.
    struct WriteResult {
        bool balancesWritten = false;
        bool shownAccountDone = false;
        Money shownEnding;
    };
    WriteResult writePending(const QStringList& extraAccounts = {}, const QStringList& extraInvoices = {});
    // After a committed write: the ending balance and, when balances were
    // written, the list read again on the same row.
    void afterWrite(const WriteResult& result);
    void showLockedMessage(const data::DataError& error);

    // A write about to store a posting row with an amount and no account of
    // the chart (a pending payment row, or an item of the deposit editor on
    // show): said once, with the focus on that row's account, and true;
    // nothing may be stored. From a box's check the telling waits until the
    // key or click that left the box is done.
    bool refusePostingWithoutAccount();
    // The first pending payment row (visible row) with an amount and no
    // account of the chart; -1 when none.
    int paymentWithoutAccount() const;
    // The accounts of the chart, "101 Cash|102 Bank Account|...".
    QString chartAccounts() const { return chartAccounts_; }

    // Binding of editor fields to columns of the current row.
    void bindControl(QWidget* control, const QString& field);
    // Writes a bound control's text into the current row, checked or not:
    // for a check that saves the row before it has passed the text.
    void writeBound(QWidget* control);
    // An editor's date, checked: into the row with its date key, and saved.
    void storeEditorDate(qm::ui::TextBox* dateBox);
    bool isBinding() const { return binding_; }
    // After a save met a change made elsewhere: the editors' boxes the user
    // left alone show the row as stored now.
    void followStoredRow();
    void LockPaymentFields();
    void UnlockPaymentFields();

    // Where an editor goes beside the current row (twips in the MDI area).
    void placeEditor(qm::ui::Form& editor, bool chooser);

    // Commands
    void CommandNew_Click();
    void ListNew_Click();
    bool NewPayment();
    bool NewDeposit();
    void CommandDelete_Click();
    void DeleteTransaction();
    void CommandPrint_Click();
    QString listingText() const;
    void CommandSearch_Click();
    void CommandFirst_Click();
    void CommandPrev_Click();
    void CommandNext_Click();
    void CommandLast_Click();
    void DataGrid1_DblClick();
    void ComboAccount_Click();
    // A typed account (its number, name or whole text) is taken as a pick.
    void ComboAccount_Validate(bool& cancel);
    void ComboTime_Click();
    void ComboSort_Click();
    void TabStrip1_Click();

    // The account list: "|" + every bank account text.
    QString bankAccountList() const { return bankAccounts_; }
    // The account box names one of the bank accounts.
    bool isBankAccountChosen() const;

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, qm::ui::UnloadMode mode) override;
    bool saveRefusedEdits() override;
    void discardRefusedEdits() override;
    void Form_Unload() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool refused_ = false; // the last batch save failed; its rows are pending
    QString chartAccounts_;
    bool tellingNoAccount_ = false;
    bool refusedForAccount_ = false; // the last SaveFormData was refused for a posting row
    qm::forms::ToldOnce* toldNoAccount_ = nullptr;
    void goToRefusedPayment(int row);
    void BindEditorFields();
    void DataGrid1_Connect();
    void LabelstrNumber_Change();
    void writePosition();
    void refreshBound(const QString& field = {});
    void controlEdited(QWidget* control);
    void ClearSearchFields();
    bool moveToNumber(const QString& strNumber);
    // Lists the rows that meet `where` within the period, in the order
    // `sort`; the statement is kept for reading the list again.
    void openList(const QString& where, const data::Params& params, const QString& sort);
    // Reads the list again on the row `current`, which stays listed.
    void reread(const QString& current);
    void hideEditors();
    // The payment and deposit editors on show.
    QList<qm::ui::Form*> shownEditors() const;
    void writeAccountSetting();
    // True when a bank account is chosen; otherwise asks for one.
    bool accountChosen();
    QString sortColumn() const;

    qm::data::Connection connection_;
    qm::data::Recordset* Adodc1 = nullptr;
    qm::forms::PeriodPicker* period_ = nullptr;
    qm::forms::PeriodPicker* periodSearch_ = nullptr;
    QString bankAccounts_;
    // The statement of the list shown (period or search results).
    QString listSql_;
    data::Params listParams_;
    QString listedAccount_; // the account whose rows the list shows
    QString adodcCaption_ = QStringLiteral("0");
    struct Binding {
        QPointer<QWidget> control;
        QString field;
    };
    QList<Binding> bindings_;
    data::ShownRow shown_; // the bound controls, in the order of bindings_
    // Whether a save may copy a bound control into the row (ShownRow::mayWrite).
    bool mayCopy(QWidget* control) const;
    // The editors closing hid; shown again when the register stays open.
    QList<QPointer<qm::ui::Form>> hiddenOnClosing_;
    bool binding_ = false;
    bool syncingPickers_ = false;
};

} // namespace qm::banking
