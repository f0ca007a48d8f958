#pragma once
// The payroll window: active employees to pay, the list of paychecks, and
// one paycheck's details, computed from the employee and the tax table as
// they are typed. A paycheck and the bank transaction that pays it are
// created, saved and deleted together.
#include <QHash>
#include <QList>
#include <QString>

#include "forms/documenttransaction.h"
#include "platform/controls.h"
#include "platform/data.h"
#include "platform/forms.h"
#include "platform/savefailure.h"

class QStackedWidget;

namespace qm::ui {
class DataGrid;
}

namespace qm::payroll {

class frmPayroll : public qm::ui::Form {
    Q_OBJECT
public:
    frmPayroll();
    ~frmPayroll() override;

    // Reopens the paycheck list and shows the paycheck with the highest number.
    void ListPaychecks();

    // ---- Tabs and pages ----
    qm::ui::TabStrip* TabStrip1 = nullptr;
    qm::ui::Frame* FrameEmployees = nullptr;
    qm::ui::Frame* FrameList = nullptr;
    qm::ui::Frame* FrameDetails = nullptr;

    // ---- Select Employee ----
    qm::ui::ListBox* ListEmployees = nullptr;
    qm::ui::Label* Label30 = nullptr;
    qm::ui::CommandButton* CommandCreate = nullptr;

    // ---- Paychecks list ----
    qm::ui::CommandButton* CommandFirst = nullptr;
    qm::ui::CommandButton* CommandPrev = nullptr;
    qm::ui::CommandButton* CommandNext = nullptr;
    qm::ui::CommandButton* CommandLast = nullptr;
    qm::ui::Label* LabelRecordCount = nullptr;
    qm::ui::DataGrid* DataGrid1 = nullptr;
    qm::ui::Label* LabelstrNumber = nullptr;

    // ---- Paycheck details: header ----
    qm::ui::ComboBox* ComboBankAccount = nullptr;
    qm::ui::TextBox* TextEmployee = nullptr;
    qm::ui::TextBox* TextAddress1 = nullptr;
    qm::ui::TextBox* TextAddress2 = nullptr;
    qm::ui::TextBox* TextCity = nullptr;
    qm::ui::TextBox* TextStateProvince = nullptr;
    qm::ui::TextBox* TextPostalCode = nullptr;
    qm::ui::TextBox* TextNotes = nullptr;
    qm::ui::TextBox* TextDateFrom = nullptr;
    qm::ui::TextBox* TextDateTo = nullptr;
    qm::ui::TextBox* TextDatePaycheck = nullptr;
    qm::ui::CommandButton* CommandDateFrom = nullptr;
    qm::ui::CommandButton* CommandDateTo = nullptr;
    qm::ui::CommandButton* CommandDatePaycheck = nullptr;
    qm::ui::MonthView* MonthViewDateFrom = nullptr;
    qm::ui::MonthView* MonthViewDateTo = nullptr;
    qm::ui::MonthView* MonthViewDatePaycheck = nullptr;
    qm::ui::ComboBox* ComboNumberTrans = nullptr;
    qm::ui::TextBox* TextAmount = nullptr;
    qm::ui::Label* LabelBankNumber = nullptr;
    qm::ui::Label* LabelEmployeeNumber = nullptr;

    // ---- Paycheck details: amounts ----
    qm::ui::TextBox* TextHourlyRate = nullptr;
    qm::ui::TextBox* TextHourlyHours = nullptr;
    qm::ui::TextBox* TextHourlyAmount = nullptr;
    qm::ui::TextBox* TextOvertimeRate = nullptr;
    qm::ui::TextBox* TextOvertimeHours = nullptr;
    qm::ui::TextBox* TextOvertimeAmount = nullptr;
    qm::ui::TextBox* TextBasePay = nullptr;
    qm::ui::TextBox* TextCommission = nullptr;
    qm::ui::TextBox* TextBonus = nullptr;
    qm::ui::TextBox* TextEICAdvance = nullptr;
    qm::ui::TextBox* TextFICA = nullptr;
    qm::ui::TextBox* TextFedIncomeTax = nullptr;
    qm::ui::TextBox* TextStateIncomeTax = nullptr;
    qm::ui::TextBox* TextLocalIncomeTax = nullptr;
    qm::ui::TextBox* TextOtherDeductions = nullptr;
    qm::ui::TextBox* TextK401plan = nullptr;
    qm::ui::TextBox* TextChildCare = nullptr;
    qm::ui::TextBox* TextDental = nullptr;
    qm::ui::TextBox* TextMedical = nullptr;
    qm::ui::TextBox* TextMedicalReimb = nullptr;
    qm::ui::TextBox* TextOtherContrib = nullptr;
    qm::ui::Label* LabelGrossWages = nullptr;
    qm::ui::Label* LabelTaxContrib = nullptr;
    qm::ui::Label* LabelNetWages = nullptr;
    qm::ui::TextBox* Text1 = nullptr;

    qm::ui::CommandButton* CommandEnterSave = nullptr;
    qm::ui::CommandButton* CommandPrint = nullptr;
    qm::ui::CommandButton* CommandDelete = nullptr;

    // ---- State ----
    bool paycheckChanged() const { return PaycheckChanged; }
    bool calculating() const { return Calculating; }
    const qm::data::Recordset& paycheckRecordset() const { return *Adodc1; }
    // The page in front.
    QWidget* framePage() const;
    // The box of a Paychecks column on the details page; nullptr when none.
    QWidget* boundControl(const QString& column) const;

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, qm::ui::UnloadMode mode) override;
    bool saveRefusedEdits() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Bound {
        QString column;
        QWidget* control = nullptr;
    };
    struct AmountBox {
        qm::ui::TextBox* box = nullptr;
        QString column;
        bool deduction = false;
        QString message;
        QString title;
        bool guarded = false; // written by the calculation itself
    };

    void buildWindow();
    QWidget* buildEmployeesPage();
    QWidget* buildListPage();
    QWidget* buildDetailsPage();
    void connectHandlers();
    void bringToFront(QWidget* page);

    // Binding
    void BindFields();
    void SetGridColumns();
    void showCurrentRow();
    void refreshPosition();
    static QString controlText(const QWidget* control);
    void setControlText(QWidget* control, const QString& text);
    // A bound control's tidied text, shown; a control the user left alone stays so.
    void tidy(QWidget* control, const QString& text);
    // The boxes the user left alone follow the paycheck as stored now.
    void followStoredRow();

    // Window routines
    void LockFields();
    void UnlockFields();
    void HidePopups();
    bool detailsSelected() const;
    void markChanged();
    void NewPaycheck();
    // Works the figures out from the boxes. While a box is being typed in
    // (`tell` false) nothing is said: a missing tax table is said once the
    // box is left, and figures beyond what money or their columns hold
    // refuse the box then. False, the figures left as shown, for those.
    bool CalculatePaycheck(bool tell = true);
    // The figures the boxes now give fit the paycheck, or `box`, whose
    // typing makes them pass their limit, is refused by its name: it shows
    // again what it held before the typing began, and the figures follow.
    // `ask` says what to do, its %1 the box's name.
    bool figuresFit(qm::ui::TextBox* box, const QString& ask);
    void SavePaycheck();
    bool bankAccountChosen();
    void PrintPaystub();
    // Writes every pending change of the list with the bank transactions of
    // the paychecks changed and the balances of their accounts, in one
    // write; on failure the "Database Locked" handling, and for a paycheck
    // deleted elsewhere the question whether it is stored again.
    bool ADODB_ErrorSave();
    // The paycheck shown was deleted at another workstation: asks whether
    // it is stored again whole as a new paycheck or let go. True once
    // settled either way.
    bool paycheckDeletedElsewhere();
    bool storeAgain();
    void showListIfLetGo();
    // `typed`: the boxes typed into, taken before the write, so that one
    // whose column was changed elsewhere too is named with its value there.
    void reportSaveFailure(const data::DataError& error, const qm::ui::TypedBoxes* typed = nullptr);

    // Handlers
    void TabStrip1_Click();
    void DataGrid1_DblClick();
    void CommandFirst_Click();
    void CommandPrev_Click();
    void CommandNext_Click();
    void CommandLast_Click();
    void CommandCreate_Click();
    void ListEmployees_DblClick();
    void CommandEnterSave_Click();
    void CommandDelete_Click();
    // Deletes the paycheck shown with its bank payment in one write. One
    // changed elsewhere since it was read is shown as stored now, what was
    // typed on top, to be asked about again; one deleted there is said
    // gone; any other failure is said and the paycheck stays as shown.
    forms::WriteOutcome deleteShownPaycheck();
    void CommandPrint_Click();
    void ComboNumberTrans_Click();
    void ComboNumberTrans_Validate(bool& cancel);
    void ComboBankAccount_Validate(bool& cancel);
    void textGotFocus(qm::ui::TextBox* box);
    void textValidate(qm::ui::TextBox* box, void (*cleaner)(QString&));
    void dateChange(qm::ui::TextBox* box, qm::ui::MonthView* calendar, bool recompute);
    void dateValidate(qm::ui::TextBox* box, bool& cancel);
    void calendarButton(qm::ui::TextBox* box, qm::ui::MonthView* calendar, QWidget* button);
    void calendarDateClick(qm::ui::TextBox* box, qm::ui::MonthView* calendar, const QDate& date);
    void amountGotFocus(const AmountBox& a);
    void amountChange(const AmountBox& a);
    void amountValidate(const AmountBox& a, bool& cancel);

    QStackedWidget* pages_ = nullptr;
    qm::data::Connection db_;
    qm::data::Recordset* Adodc1 = nullptr;
    QList<Bound> bound_;
    qm::data::ShownRow shown_; // the bound controls, in the order of bound_
    QList<AmountBox> amounts_;
    QList<QWidget*> editable_; // the 31 detail controls users type into
    bool PaycheckChanged = false;
    bool Calculating = false;
    bool binding_ = false; // the binding fills the controls
    bool holdBinding_ = false; // the controls keep what they show
    bool letGo_ = false;       // the last save let a paycheck deleted elsewhere go
    Qt::FocusReason entryReason_ = Qt::OtherFocusReason; // how an amount box got the focus last
    QString taxTableToldFor_; // the paycheck told that no tax table is loaded
    // Each amount and date box's text as last checked or shown from the row.
    QHash<const qm::ui::TextBox*, QString> checkedText_;
    QString limitRefusal_; // what the figures met: the limit they passed
    // The missing table or the limit, met while typing, to be told.
    bool taxTableUntold_ = false;
    bool limitUntold_ = false;
    void tellCalculation();
    // The paycheck's posting row: paid from no bank account of the chart,
    // said with the focus there; true.
    bool refuseWithoutBankAccount();
    bool saveRefused_ = false; // the last save failed; its edits are pending
    int shownTab_ = 0;         // the tab of the page in front
};

} // namespace qm::payroll
