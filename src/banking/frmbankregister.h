#pragma once
// The bank register: the transactions of one bank account with their
// running balance, reconcile marks, new payments and deposits, delete,
// search and the listing printout. It opens the payment and deposit editors
// on its rows; each is a document of its own, stored by its own write, and
// the register reads its list again when one says it stored.
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "banking/frmbankeditor.h"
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

class frmBankDeposit;
class frmBankPayment;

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

    // Adodc1: the listed transactions.
    qm::data::Recordset* recordset() const { return Adodc1; }
    qm::data::Connection& connection() { return connection_; }
    bool onRow() const;
    QString currentField(const QString& name) const;

    void ListData();
    // The register's own write: the reconcile marks typed into its grid,
    // stored whole through the same engine as a document; "Database Locked"
    // or the change elsewhere said once, and false, when it did not store.
    bool ADODB_ErrorSave(bool again = false);
    // The running balances of the shown account, stored, and its ending balance.
    void CalculateBalance();
    // The register's save before it moves on: its marks, and what the
    // editors on show hold, each through its own write. False when an
    // editor's write was refused by its rules (it has said why, and the
    // register stays where it is).
    bool SaveFormData();
    // The last write of the register's marks or of an editor on show was
    // refused: closing asks whether to save again, discard or stay.
    bool hasRefusedEdits() const override;

    // Where an editor goes beside the current row (twips in the MDI area).
    void placeEditor(qm::ui::Form& editor, bool chooser);

    // Commands
    void CommandNew_Click();
    void ListNew_Click();
    bool NewPayment();
    bool NewDeposit();
    void CommandDelete_Click();
    void DeleteTransaction();
    // Deletes the transaction shown in one write. One changed elsewhere
    // since it was read is shown as stored now, to be asked about again;
    // one deleted there is said gone; any other failure is said.
    forms::WriteOutcome deleteShownTransaction();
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
    void Form_Unload() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool refused_ = false; // the last save of the marks failed; they are pending
    bool focusInList_ = false; // the focus is on the list or its cell editor
    bool deleting_ = false; // a delete is being written: the grid's moves store nothing
    // A save of the marks that failed is not tried again for the same key or click.
    qm::forms::ToldOnce* marksFailed_ = nullptr;
    // The editors the register opens, told of each other by nothing: each
    // says when it stored, and the register reads its list again.
    frmBankPayment& payment();
    frmBankDeposit& deposit();
    void editorStored(const QString& strNumber, const QString& before);
    // True when the editor shows the row; a row gone is said and the list
    // read again without it.
    bool opened(BankTransEditor::Opened how, const QString& strNumber);
    void editorLetGo();
    // The ending balance of the shown account, as stored.
    void showEnding();
    void DataGrid1_Connect();
    void LabelstrNumber_Change();
    void writePosition();
    void ClearSearchFields();
    bool moveToNumber(const QString& strNumber);
    // Lists the rows that meet `where` within the period, in the order
    // `sort`; the statement is kept for reading the list again.
    void openList(const QString& where, const data::Params& params, const QString& sort);
    // Reads the list again on the row `current`, which stays listed.
    void reread(const QString& current);
    // The grid's cell being typed ends in the row.
    void commitGridEdit();
    void hideEditors();
    // An editor on show holds what is not stored (a save refused it).
    bool editorsHoldEdits() const;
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
    // The editors closing hid; shown again when the register stays open.
    struct HiddenEditor {
        QPointer<qm::ui::Form> editor;
        QPointer<QWidget> focus; // the control that held the keys in it
    };
    QList<HiddenEditor> hiddenOnClosing_;
    bool followNew_ = false; // the next editor's write is of a row made by New
    bool syncingPickers_ = false;
};

} // namespace qm::banking
