/*
 * Runs the payroll window, whose three pages choose an employee, list the paychecks and edit the
 * one shown. The recordset Adodc1 feeds them: a move of its current row fills the bound boxes,
 * typing marks the paycheck and works its figures out again, and SavePaycheck puts the boxes into
 * the row before ADODB_ErrorSave stores it with its bank payment in one write. binding_ tells text
 * the program sets from text typed, and saveRefused_ keeps a paycheck on show until it is stored
 * or dropped. Controls must be built before handlers are connected.
 */
#include "payroll/frmpayroll.h"

#include "platform/storedtext.h"

#include <QFocusEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QStyle>
#include <QScopedValueRollback>
#include <QVBoxLayout>
#include <utility>

#include "app/defaultcache.h"
#include "app/filters.h"
#include "app/mdimain.h"
#include "banking/bankrules.h"
#include "database/schema.h"
#include "forms/cardfileconfig.h"
#include "forms/cardrules.h"
#include "forms/documenttransaction.h"
#include "forms/postingwrite.h"
#include "payroll/paycheckcalc.h"
#include "payroll/paycheckrules.h"
#include "payroll/paycheckstore.h"
#include "payroll/paystub.h"
#include "platform/validate.h"
#include "platform/datagrid.h"
#include "platform/dialogs.h"
#include "platform/navigationbuttons.h"
#include "platform/editswitch.h"
#include "platform/savefailure.h"
#include "platform/usformat.h"
#include "print/frmrtf.h"

namespace qm::payroll {

using data::DataError;
using qm::ui::ComboBox;
using qm::ui::TextBox;

namespace {

// These numbers are the order in which buildWindow adds the tabs. A tab put in between moves the
// ones after it, and TabStrip1_Click would then bring the wrong page to the front.
constexpr int kEmployeesTab = 0;
constexpr int kListTab = 1;
constexpr int kDetailsTab = 2;

// One space stands for a field left empty. The text cleaners and the save pass over a box holding
// exactly this, storeAgain writes it for a null column, and checkedText_ falls back to it for a
// box with nothing noted yet.
const QString kBlank = QStringLiteral(" ");
// Both the list entry and the text ComboNumberTrans_Click looks for. The two must stay one
// constant, or choosing the entry would leave its words in the box in place of a number.
const QString kNextCheck = QStringLiteral("Next Check #");
const QString kEditsText = QStringLiteral("Changes will be saved to Bank Transactions.");
const QString kEditsTitle = QStringLiteral("Paycheck Edits");
// A null strNumber is left out along with an empty one, since in SQL a comparison with null is
// unknown and NOT leaves it unknown. ListPaychecks narrows the rows further by a filter.
const QString kListStatement = QStringLiteral("SELECT * FROM Paychecks WHERE NOT (strNumber = '')");

// The width comes from the table definition. Both the typing limit of a box and the length check
// in SavePaycheck use it, so a changed column needs no second number here.
int paycheckWidth(const QString& column)
{
    return database::columnWidth(u"Paychecks", column);
}

} // namespace

// ---------------------------------------------------------------------------
// Building the window

frmPayroll::frmPayroll()
{
    // Made before the controls, because buildListPage hands it to the grid; the window is its
    // parent and deletes it. The handlers come last, as they connect to controls that must exist
    // by then.
    Adodc1 = new data::Recordset(this);
    buildWindow();
    connectHandlers();
    // The paycheck's unsaved edits: its boxes, written into the row by the
    // save alone, and the row. Dropped, the boxes show it as stored.
    qm::ui::UnsavedEdits& edits = unsavedEdits();
    edits.addRecordset(Adodc1);
    edits.addShownRow(&shown_);
    edits.addMark(&PaycheckChanged);
    edits.setRefusedMark(&saveRefused_);
    edits.afterDrop([this] { showCurrentRow(); });
}

frmPayroll::~frmPayroll() = default;

void frmPayroll::buildWindow()
{
    setObjectName(QStringLiteral("frmPayroll"));
    setCaption(QStringLiteral("Payroll"));
    setClientSizeTwips(10200, 7400);

    auto* main = new QVBoxLayout(this);
    TabStrip1 = new qm::ui::TabStrip(QStringLiteral("TabStrip1"), this);
    TabStrip1->addTab(QStringLiteral("Select &Employee"));
    TabStrip1->addTab(QStringLiteral("&Paychecks"));
    TabStrip1->addTab(QStringLiteral("Paycheck &Details"));
    main->addWidget(TabStrip1);

    pages_ = new QStackedWidget(this);
    // The pages go in the order of the tabs, but they are shown by widget through bringToFront, so
    // nothing here depends on a page's index in the stack.
    pages_->addWidget(buildEmployeesPage());
    pages_->addWidget(buildListPage());
    pages_->addWidget(buildDetailsPage());
    main->addWidget(pages_, 1);
}

QWidget* frmPayroll::buildEmployeesPage()
{
    FrameEmployees = new qm::ui::Frame(QStringLiteral("FrameEmployees"), QStringLiteral("Employees"), this);
    auto* layout = new QVBoxLayout(FrameEmployees);
    ListEmployees = new qm::ui::ListBox(QStringLiteral("ListEmployees"), false, FrameEmployees);
    ListEmployees->setFont(QFont(QStringLiteral("Courier")));
    ListEmployees->setAccessibleName(QStringLiteral("Employees"));
    Label30 = new qm::ui::Label(
        QStringLiteral("Label30"),
        QStringLiteral("Select an Employee and Click 'Create Paycheck' to View Paycheck Details."), FrameEmployees);
    CommandCreate = new qm::ui::CommandButton(QStringLiteral("CommandCreate"), QString(), FrameEmployees);
    CommandCreate->setPicture(style()->standardIcon(QStyle::SP_FileIcon));
    CommandCreate->setToolTipText(QStringLiteral("Create Paycheck"));
    layout->addWidget(ListEmployees, 1);
    auto* bar = new QHBoxLayout();
    bar->addWidget(Label30, 1);
    bar->addWidget(CommandCreate);
    layout->addLayout(bar);
    return FrameEmployees;
}

QWidget* frmPayroll::buildListPage()
{
    FrameList = new qm::ui::Frame(QStringLiteral("FrameList"), QStringLiteral("Paychecks &List"), this);
    // The list page chooses a paycheck; nothing on it is edited.
    qm::ui::keepEditMenuOff(FrameList);
    auto* layout = new QVBoxLayout(FrameList);
    DataGrid1 = new qm::ui::DataGrid(QStringLiteral("DataGrid1"), FrameList);
    // The list chooses a paycheck; edits belong on the details page.
    DataGrid1->setAllowUpdate(false);
    DataGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DataGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DataGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // The grid reads the same recordset the details page is bound to, so a row reached by the
    // navigation buttons is also the one whose boxes are filled.
    DataGrid1->setRecordset(Adodc1);
    layout->addWidget(DataGrid1, 1);

    auto* bar = new QHBoxLayout();
    const qm::ui::NavigationButtons nav = qm::ui::addNavigationButtons(bar, FrameList);
    CommandFirst = nav.first;
    CommandPrev = nav.previous;
    CommandNext = nav.next;
    CommandLast = nav.last;
    LabelRecordCount = new qm::ui::Label(QStringLiteral("LabelRecordCount"), QString(), FrameList);
    LabelRecordCount->setMinimumWidth(qm::ui::twipsToPixels(1200));
    bar->addWidget(LabelRecordCount);
    bar->addStretch(1);
    // Hidden holder of the shown paycheck's strNumber. It is bound like a box, and
    // CalculatePaycheck compares it with taxTableToldFor_ to know whether this paycheck has had
    // its tax table message. SavePaycheck does not write it back.
    LabelstrNumber = new qm::ui::Label(QStringLiteral("LabelstrNumber"), QString(), FrameList);
    LabelstrNumber->hide();
    layout->addLayout(bar);
    return FrameList;
}

// Makes the boxes with a few small factories, lays them out, and then describes them in three
// tables: bound_ pairs a column with its control, amounts_ holds the check of an amount box, and
// editable_ lists what locking reaches. The tables copy the pointers, so a box must be created
// before the tables are filled; one created later would be entered as a stale pointer.
QWidget* frmPayroll::buildDetailsPage()
{
    FrameDetails = new qm::ui::Frame(QStringLiteral("FrameDetails"), QStringLiteral("Paycheck Details"), this);
    QWidget* page = FrameDetails;
    auto* layout = new QVBoxLayout(page);

    auto label = [page](const QString& caption) {
        return new qm::ui::Label(QString(), caption, page);
    };
    // A width of 0 is passed for a box whose text must not be cut short: dates, which may be typed
    // in a long form, and figures the calculation writes.
    auto text = [page](const char* name, int width) {
        auto* box = new TextBox(QLatin1String(name), page);
        box->setMaxLength(width);
        return box;
    };
    auto amount = [page](const char* name, int width) {
        auto* box = new TextBox(QLatin1String(name), page);
        box->setMaxLength(width);
        box->setAlignment(Qt::AlignRight);
        box->setFixedWidth(qm::ui::twipsToPixels(1100));
        return box;
    };
    auto calendarButton = [this, page](const char* name) {
        auto* b = new qm::ui::CommandButton(QLatin1String(name), QString(), page);
        b->setPicture(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
        b->setToolTipText(QStringLiteral("Calendar"));
        return b;
    };

    // Header, left: bank account, pay-to address, notes.
    auto* header = new QGridLayout();
    ComboBankAccount = new ComboBox(QStringLiteral("ComboBankAccount"), ComboBox::DropdownCombo, page);
    // The account has its own limit, kBankAccountWidth, in place of the column lookup used for the
    // other boxes. SavePaycheck tests the text against this same constant before it tests the
    // columns.
    ComboBankAccount->setMaxLength(kBankAccountWidth);
    ComboBankAccount->setToolTip(QStringLiteral("Select Cash Related Account"));
    TextEmployee = text("TextEmployee", paycheckWidth(QStringLiteral("Employee")));
    TextAddress1 = text("TextAddress1", paycheckWidth(QStringLiteral("Address1")));
    TextAddress2 = text("TextAddress2", paycheckWidth(QStringLiteral("Address2")));
    TextCity = text("TextCity", paycheckWidth(QStringLiteral("City")));
    TextStateProvince = text("TextStateProvince", paycheckWidth(QStringLiteral("StateProvince")));
    TextPostalCode = text("TextPostalCode", paycheckWidth(QStringLiteral("PostalCode")));
    TextNotes = text("TextNotes", paycheckWidth(QStringLiteral("Notes")));
    // Dates take any typed form; they are stored as MM/DD/YY.
    TextDateFrom = text("TextDateFrom", 0);
    TextDateTo = text("TextDateTo", 0);
    TextDatePaycheck = text("TextDatePaycheck", 0);
    CommandDateFrom = calendarButton("CommandDateFrom");
    CommandDateTo = calendarButton("CommandDateTo");
    CommandDatePaycheck = calendarButton("CommandDatePaycheck");
    ComboNumberTrans = new ComboBox(QStringLiteral("ComboNumberTrans"), ComboBox::DropdownCombo, page);
    ComboNumberTrans->setMaxLength(paycheckWidth(QStringLiteral("NumberTrans")));
    TextAmount = amount("TextAmount", 0);
    // Shows the net wages CalculatePaycheck puts here. The box is locked once and kept out of
    // editable_, so LockFields and UnlockFields change its colour but never open it for typing.
    TextAmount->setLocked(true);
    qm::ui::keepEditMenuOff(TextAmount); // a result, shown only
    // Cuts the connections from the line edit to the combo box itself; other listeners of
    // editingFinished are not touched.
    for (ComboBox* c : {ComboBankAccount, ComboNumberTrans})
        // Leaving a box whose text matches an entry chooses nothing.
        QObject::disconnect(c->lineEdit(), &QLineEdit::editingFinished, c, nullptr);

    auto* labelPayTo = label(QStringLiteral("&Pay to:"));
    qm::ui::setBuddyLabel(labelPayTo, TextEmployee);
    auto* labelDate = label(QStringLiteral("&Date:"));
    qm::ui::setBuddyLabel(labelDate, TextDatePaycheck);
    auto* labelAmount = label(QStringLiteral("&Amount:"));
    auto* cityLine = new QHBoxLayout();
    cityLine->addWidget(TextCity, 3);
    cityLine->addWidget(TextStateProvince, 1);
    cityLine->addWidget(TextPostalCode, 2);
    auto* period = new QHBoxLayout();
    period->addWidget(TextDateFrom);
    period->addWidget(CommandDateFrom);
    period->addWidget(label(QStringLiteral("-")));
    period->addWidget(TextDateTo);
    period->addWidget(CommandDateTo);
    auto* dateLine = new QHBoxLayout();
    dateLine->addWidget(TextDatePaycheck);
    dateLine->addWidget(CommandDatePaycheck);

    header->addWidget(label(QStringLiteral("Bank Account")), 0, 0);
    header->addWidget(ComboBankAccount, 0, 1);
    header->addWidget(labelPayTo, 1, 0);
    header->addWidget(TextEmployee, 1, 1);
    header->addWidget(TextAddress1, 2, 1);
    header->addWidget(TextAddress2, 3, 1);
    header->addLayout(cityLine, 4, 1);
    header->addWidget(label(QStringLiteral("Notes")), 5, 0);
    header->addWidget(TextNotes, 5, 1);
    header->addWidget(label(QStringLiteral("Pay Period")), 0, 2);
    header->addLayout(period, 0, 3);
    header->addWidget(label(QStringLiteral("Ending Date")), 1, 3, Qt::AlignRight);
    header->addWidget(label(QStringLiteral("Number:")), 2, 2);
    header->addWidget(ComboNumberTrans, 2, 3);
    header->addWidget(labelDate, 3, 2);
    header->addLayout(dateLine, 3, 3);
    header->addWidget(labelAmount, 4, 2);
    header->addWidget(TextAmount, 4, 3, Qt::AlignLeft);
    layout->addLayout(header);

    // Amounts: earnings left, deductions and contributions right.
    auto* grid = new QGridLayout();
    grid->addWidget(label(QStringLiteral(" Earnings")), 0, 0);
    grid->addWidget(label(QStringLiteral(" Rate")), 0, 1);
    grid->addWidget(label(QStringLiteral(" Hours")), 0, 2);
    grid->addWidget(label(QStringLiteral(" Amount")), 0, 3);
    TextHourlyRate = amount("TextHourlyRate", paycheckWidth(QStringLiteral("HourlyRate")));
    TextHourlyHours = amount("TextHourlyHours", paycheckWidth(QStringLiteral("HourlyHours")));
    TextHourlyAmount = amount("TextHourlyAmount", 0);
    TextOvertimeRate = amount("TextOvertimeRate", paycheckWidth(QStringLiteral("OvertimeRate")));
    TextOvertimeHours = amount("TextOvertimeHours", paycheckWidth(QStringLiteral("OvertimeHours")));
    TextOvertimeAmount = amount("TextOvertimeAmount", 0);
    // CalculatePaycheck writes these two, so they have no length limit and stay locked whatever
    // the state of the page.
    TextHourlyAmount->setLocked(true);
    TextOvertimeAmount->setLocked(true);
    qm::ui::keepEditMenuOff(TextHourlyAmount);
    qm::ui::keepEditMenuOff(TextOvertimeAmount);
    grid->addWidget(label(QStringLiteral(" Hourly")), 1, 0);
    grid->addWidget(TextHourlyRate, 1, 1);
    grid->addWidget(TextHourlyHours, 1, 2);
    grid->addWidget(TextHourlyAmount, 1, 3);
    grid->addWidget(label(QStringLiteral(" Overtime Hourly")), 2, 0);
    grid->addWidget(TextOvertimeRate, 2, 1);
    grid->addWidget(TextOvertimeHours, 2, 2);
    grid->addWidget(TextOvertimeAmount, 2, 3);
    // Holds the address of the member pointer and not the pointer, because the box does not exist
    // yet: the loop over the table creates it and stores it in the member through this address.
    struct Row {
        TextBox** box;
        const char* name;
        const char* caption;
    };
    const Row earnings[] = {
        {&TextBasePay, "TextBasePay", " Base Pay"},
        {&TextCommission, "TextCommission", " Commission"},
        {&TextBonus, "TextBonus", " Bonus"},
        {&TextEICAdvance, "TextEICAdvance", " EIC Advance"},
    };
    // Rows 0 to 2 are taken by the headings, the hourly line and the overtime line.
    int row = 3;
    // The column name is the box name without its first four letters: "TextBasePay" + 4 gives
    // "BasePay", whose width then limits the box. A name in these tables must therefore be "Text"
    // followed by the exact column name.
    for (const Row& r : earnings) {
        *r.box = amount(r.name, paycheckWidth(QLatin1String(r.name + 4)));
        grid->addWidget(label(QLatin1String(r.caption)), row, 0);
        grid->addWidget(*r.box, row, 3);
        ++row;
    }
    LabelGrossWages = new qm::ui::Label(QStringLiteral("LabelGrossWages"), QString(), page);
    LabelTaxContrib = new qm::ui::Label(QStringLiteral("LabelTaxContrib"), QString(), page);
    LabelNetWages = new qm::ui::Label(QStringLiteral("LabelNetWages"), QString(), page);
    Text1 = new TextBox(QStringLiteral("Text1"), page);
    Text1->setText(QStringLiteral("  Net Wages"));
    Text1->setLocked(true);
    qm::ui::keepEditMenuOff(Text1);
    for (auto* l : {LabelGrossWages, LabelTaxContrib, LabelNetWages})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The row++ stands in the second call of each pair so that caption and figure share a row. The
    // four earnings fill rows 3 to 6, so gross wages land on row 7, taxes on 8 and net wages on 9.
    grid->addWidget(label(QStringLiteral(" Gross Wages")), row, 0);
    grid->addWidget(LabelGrossWages, row++, 3);
    grid->addWidget(label(QStringLiteral(" Taxes && Contributions")), row, 0);
    grid->addWidget(LabelTaxContrib, row++, 3);
    grid->addWidget(Text1, row, 0);
    grid->addWidget(LabelNetWages, row++, 3);

    grid->setColumnMinimumWidth(4, qm::ui::twipsToPixels(300));
    grid->addWidget(label(QStringLiteral(" Deductions && Contributions")), 0, 5, 1, 2);
    const Row deductions[] = {
        {&TextFICA, "TextFICA", " FICA Tax Withheld"},
        {&TextFedIncomeTax, "TextFedIncomeTax", " Federal Income Tax Withheld"},
        {&TextStateIncomeTax, "TextStateIncomeTax", " State IncomeTax Withheld"},
        {&TextLocalIncomeTax, "TextLocalIncomeTax", " Local Income Tax Withheld"},
        {&TextOtherDeductions, "TextOtherDeductions", " Other Deductions Withheld"},
        {&TextK401plan, "TextK401plan", " 401 K Plan"},
        {&TextChildCare, "TextChildCare", " Child Care"},
        {&TextDental, "TextDental", " Dental Plan"},
        {&TextMedical, "TextMedical", " Medical Plan"},
        {&TextMedicalReimb, "TextMedicalReimb", " Medical Reimbursement"},
        {&TextOtherContrib, "TextOtherContrib", " Other Contributions"},
    };
    row = 1;
    // Rows 1 to 5 take FICA through Other Deductions. When the 401 K line arrives, row is 6: that
    // row becomes a narrow gap, row moves to 7, and the remaining lines run from 7 to 12. Adding a
    // line before the gap pushes the gap up by one caption, so the 6 must move with it.
    for (const Row& r : deductions) {
        // The calculation writes FICA and federal tax; a limit would cut its text.
        const bool computed = r.box == &TextFICA || r.box == &TextFedIncomeTax;
        *r.box = amount(r.name, computed ? 0 : paycheckWidth(QLatin1String(r.name + 4)));
        if (row == 6)
            grid->setRowMinimumHeight(row++, qm::ui::twipsToPixels(160));
        grid->addWidget(label(QLatin1String(r.caption)), row, 5);
        grid->addWidget(*r.box, row, 6);
        ++row;
    }
    layout->addLayout(grid);
    // A screen reader names each box by its caption.
    for (const Row& r : earnings)
        (*r.box)->setAccessibleName(QLatin1String(r.caption).trimmed());
    for (const Row& r : deductions)
        (*r.box)->setAccessibleName(QLatin1String(r.caption).trimmed());
    // Names for boxes the two tables above do not cover. They are more than a help to screen
    // readers: figuresFit puts the accessible name into its message, and reportSaveFailure uses it
    // to say which field was typed over.
    const std::pair<QWidget*, const char*> named[] = {
        {ComboBankAccount, "Bank Account"},
        {TextAddress1, "Address 1"},
        {TextAddress2, "Address 2"},
        {TextCity, "City"},
        {TextStateProvince, "State"},
        {TextPostalCode, "Zip"},
        {TextNotes, "Notes"},
        {TextDateFrom, "Pay Period"},
        {CommandDateFrom, "Pay Period Calendar"},
        {TextDateTo, "Ending Date"},
        {CommandDateTo, "Ending Date Calendar"},
        {CommandDatePaycheck, "Date Calendar"},
        {ComboNumberTrans, "Number"},
        {TextAmount, "Amount"},
        {TextHourlyRate, "Hourly Rate"},
        {TextHourlyHours, "Hourly Hours"},
        {TextHourlyAmount, "Hourly Amount"},
        {TextOvertimeRate, "Overtime Hourly Rate"},
        {TextOvertimeHours, "Overtime Hourly Hours"},
        {TextOvertimeAmount, "Overtime Hourly Amount"},
        {Text1, "Net Wages"},
    };
    for (const auto& [box, name] : named)
        box->setAccessibleName(QLatin1String(name));

    // Hidden holders of two numbers of the row. CalculatePaycheck reads the employee number from
    // its label, and SavePaycheck leaves both columns as they are stored.
    LabelBankNumber = new qm::ui::Label(QStringLiteral("LabelBankNumber"), QString(), page);
    LabelEmployeeNumber = new qm::ui::Label(QStringLiteral("LabelEmployeeNumber"), QString(), page);
    LabelBankNumber->hide();
    LabelEmployeeNumber->hide();

    auto* buttons = new QHBoxLayout();
    CommandEnterSave = qm::ui::addPictureButton(buttons, page, "CommandEnterSave", "Enter/Save",
                                                QStyle::SP_DialogSaveButton);
    CommandPrint = qm::ui::addPictureButton(buttons, page, "CommandPrint", "View Print Document",
                                            QStyle::SP_FileDialogContentsView);
    CommandDelete =
        qm::ui::addPictureButton(buttons, page, "CommandDelete", "Delete Selected File", QStyle::SP_TrashIcon);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->addStretch(1);

    // The calendars open below their buttons, outside the page's layout.
    auto calendar = [page](const char* name) {
        auto* m = new qm::ui::MonthView(QLatin1String(name), page);
        m->hide();
        return m;
    };
    // Created as children of the page but added to no layout, so opening one does not push the
    // boxes around.
    MonthViewDateFrom = calendar("MonthViewDateFrom");
    MonthViewDateTo = calendar("MonthViewDateTo");
    MonthViewDatePaycheck = calendar("MonthViewDatePaycheck");

    // Binding: each control and its column.
    bound_ = {
        {QStringLiteral("strNumber"), LabelstrNumber},
        {QStringLiteral("BankAccount"), ComboBankAccount},
        {QStringLiteral("DateFrom"), TextDateFrom},
        {QStringLiteral("DateTo"), TextDateTo},
        {QStringLiteral("DatePaycheck"), TextDatePaycheck},
        {QStringLiteral("BankNumber"), LabelBankNumber},
        {QStringLiteral("EmployeeNumber"), LabelEmployeeNumber},
        {QStringLiteral("Employee"), TextEmployee},
        {QStringLiteral("Address1"), TextAddress1},
        {QStringLiteral("Address2"), TextAddress2},
        {QStringLiteral("City"), TextCity},
        {QStringLiteral("StateProvince"), TextStateProvince},
        {QStringLiteral("PostalCode"), TextPostalCode},
        {QStringLiteral("Notes"), TextNotes},
        {QStringLiteral("NumberTrans"), ComboNumberTrans},
        {QStringLiteral("Amount"), TextAmount},
        {QStringLiteral("HourlyRate"), TextHourlyRate},
        {QStringLiteral("HourlyHours"), TextHourlyHours},
        {QStringLiteral("HourlyAmount"), TextHourlyAmount},
        {QStringLiteral("OvertimeRate"), TextOvertimeRate},
        {QStringLiteral("OvertimeHours"), TextOvertimeHours},
        {QStringLiteral("OvertimeAmount"), TextOvertimeAmount},
        {QStringLiteral("BasePay"), TextBasePay},
        {QStringLiteral("Commission"), TextCommission},
        {QStringLiteral("Bonus"), TextBonus},
        {QStringLiteral("EICAdvance"), TextEICAdvance},
        {QStringLiteral("FICA"), TextFICA},
        {QStringLiteral("FedIncomeTax"), TextFedIncomeTax},
        {QStringLiteral("StateIncomeTax"), TextStateIncomeTax},
        {QStringLiteral("LocalIncomeTax"), TextLocalIncomeTax},
        {QStringLiteral("OtherDeductions"), TextOtherDeductions},
        {QStringLiteral("K401plan"), TextK401plan},
        {QStringLiteral("ChildCare"), TextChildCare},
        {QStringLiteral("Dental"), TextDental},
        {QStringLiteral("Medical"), TextMedical},
        {QStringLiteral("MedicalReimb"), TextMedicalReimb},
        {QStringLiteral("OtherContrib"), TextOtherContrib},
        {QStringLiteral("GrossWages"), LabelGrossWages},
        {QStringLiteral("TaxContrib"), LabelTaxContrib},
        {QStringLiteral("NetWages"), LabelNetWages},
    };
    // Entries go into shown_ in the order of bound_, so one index means the same box in both.
    // tidy, SavePaycheck and reportSaveFailure use that index for either list; an entry added to
    // only one of them would make them write or name the wrong box. The control is copied into the
    // lambdas, since b ends with the loop.
    for (const Bound& b : bound_)
        shown_.add({b.column, [control = b.control] { return controlText(control); },
                    [this, control = b.control](const QString& value) { setControlText(control, value); }});

    const QString number = QStringLiteral("Please enter a valid number.");
    const QString currency = QStringLiteral("Please enter a valid currency amount.");
    const QString currencyTitle = QStringLiteral("Currency");
    // The first flag marks a deduction, which is stored negative where an earning is stored
    // positive. The last flag marks FICA and federal tax, the two boxes here that
    // CalculatePaycheck writes itself; amountChange ignores their changes while it does so. The
    // order of the rows is also the tab order built below.
    amounts_ = {
        {TextHourlyRate, QStringLiteral("HourlyRate"), false, number, QStringLiteral("Hourly Rate"), false},
        {TextHourlyHours, QStringLiteral("HourlyHours"), false, number, QStringLiteral("Hours"), false},
        {TextOvertimeRate, QStringLiteral("OvertimeRate"), false, number, QStringLiteral("Overtime Hourly Rate"), false},
        {TextOvertimeHours, QStringLiteral("OvertimeHours"), false, number, QStringLiteral("Overtime Hours"), false},
        {TextBasePay, QStringLiteral("BasePay"), false, currency, currencyTitle, false},
        {TextCommission, QStringLiteral("Commission"), false, currency, currencyTitle, false},
        {TextBonus, QStringLiteral("Bonus"), false, currency, currencyTitle, false},
        {TextEICAdvance, QStringLiteral("EICAdvance"), false, currency, currencyTitle, false},
        {TextFICA, QStringLiteral("FICA"), true, currency, currencyTitle, true},
        {TextFedIncomeTax, QStringLiteral("FedIncomeTax"), true, currency, currencyTitle, true},
        {TextStateIncomeTax, QStringLiteral("StateIncomeTax"), true, currency, currencyTitle, false},
        {TextLocalIncomeTax, QStringLiteral("LocalIncomeTax"), true, currency, currencyTitle, false},
        {TextOtherDeductions, QStringLiteral("OtherDeductions"), true, currency, currencyTitle, false},
        {TextK401plan, QStringLiteral("K401plan"), true, currency, currencyTitle, false},
        {TextChildCare, QStringLiteral("ChildCare"), true, currency, currencyTitle, false},
        {TextDental, QStringLiteral("Dental"), true, currency, currencyTitle, false},
        {TextMedical, QStringLiteral("Medical"), true, currency, currencyTitle, false},
        {TextMedicalReimb, QStringLiteral("MedicalReimb"), true, currency, currencyTitle, false},
        {TextOtherContrib, QStringLiteral("OtherContrib"), true, currency, currencyTitle, false},
    };

    // What LockFields and UnlockFields open and close. The header boxes are listed by hand and the
    // amount boxes added from their table; the three calculated amounts are left out on purpose,
    // so that unlocking the page cannot make them editable.
    editable_ = {ComboBankAccount, TextDateFrom,      TextDateTo,     TextEmployee, TextAddress1,
                 TextAddress2,     TextCity,          TextStateProvince, TextPostalCode, TextNotes,
                 ComboNumberTrans, TextDatePaycheck};
    for (const AmountBox& a : amounts_)
        editable_ << a.box;

    // setTabOrder places its second widget right after its first, so the calls must run as one
    // chain from the first box to the last. A new box has to be linked in on both sides.
    QWidget::setTabOrder(ComboBankAccount, TextEmployee);
    QWidget::setTabOrder(TextEmployee, TextAddress1);
    QWidget::setTabOrder(TextAddress1, TextAddress2);
    QWidget::setTabOrder(TextAddress2, TextCity);
    QWidget::setTabOrder(TextCity, TextStateProvince);
    QWidget::setTabOrder(TextStateProvince, TextPostalCode);
    QWidget::setTabOrder(TextPostalCode, TextNotes);
    // Each calendar button right after the date box it sets.
    QWidget::setTabOrder(TextNotes, TextDateFrom);
    QWidget::setTabOrder(TextDateFrom, CommandDateFrom);
    QWidget::setTabOrder(CommandDateFrom, TextDateTo);
    QWidget::setTabOrder(TextDateTo, CommandDateTo);
    QWidget::setTabOrder(CommandDateTo, ComboNumberTrans);
    QWidget::setTabOrder(ComboNumberTrans, TextDatePaycheck);
    QWidget::setTabOrder(TextDatePaycheck, CommandDatePaycheck);
    // The chain goes on from the last header control through the amount boxes in the order of
    // amounts_.
    QWidget* previous = CommandDatePaycheck;
    for (const AmountBox& a : amounts_) {
        QWidget::setTabOrder(previous, a.box);
        previous = a.box;
    }
    return FrameDetails;
}

// Joins the signals to their handlers once, when the controls exist. Text, date and amount boxes
// go through tables, so a further box of one of these kinds needs a table row and not its own set
// of connections.
void frmPayroll::connectHandlers()
{
    connect(TabStrip1, &qm::ui::TabStrip::Click, this, &frmPayroll::TabStrip1_Click);
    connect(DataGrid1, &qm::ui::DataGrid::DblClick, this, &frmPayroll::DataGrid1_DblClick);
    connect(CommandFirst, &qm::ui::CommandButton::Click, this, &frmPayroll::CommandFirst_Click);
    connect(CommandPrev, &qm::ui::CommandButton::Click, this, &frmPayroll::CommandPrev_Click);
    connect(CommandNext, &qm::ui::CommandButton::Click, this, &frmPayroll::CommandNext_Click);
    connect(CommandLast, &qm::ui::CommandButton::Click, this, &frmPayroll::CommandLast_Click);
    connect(CommandCreate, &qm::ui::CommandButton::Click, this, &frmPayroll::CommandCreate_Click);
    connect(ListEmployees, &qm::ui::ListBox::DblClick, this, &frmPayroll::ListEmployees_DblClick);
    connect(CommandEnterSave, &qm::ui::CommandButton::Click, this, &frmPayroll::CommandEnterSave_Click);
    connect(CommandDelete, &qm::ui::CommandButton::Click, this, &frmPayroll::CommandDelete_Click);
    connect(CommandPrint, &qm::ui::CommandButton::Click, this, &frmPayroll::CommandPrint_Click);
    // Whatever moves the current row, a button, the reread of the list or a search, the boxes are
    // refilled from this one connection; the navigation handlers only have to move.
    connect(Adodc1, &data::Recordset::currentRowChanged, this, [this] { showCurrentRow(); });

    // Bank account and check number.
    connect(ComboBankAccount, &ComboBox::GotFocus, this, [this] { HidePopups(); });
    // The account marks the paycheck on Change as well as on Click, so neither a typed text nor a
    // picked entry is left unsaved.
    connect(ComboBankAccount, &ComboBox::Change, this, &frmPayroll::markChanged);
    connect(ComboBankAccount, &ComboBox::Click, this, &frmPayroll::markChanged);
    connect(ComboBankAccount, &ComboBox::Validate, this, &frmPayroll::ComboBankAccount_Validate);
    connect(ComboNumberTrans, &ComboBox::GotFocus, this, [this] { HidePopups(); });
    connect(ComboNumberTrans, &ComboBox::Change, this, &frmPayroll::markChanged);
    connect(ComboNumberTrans, &ComboBox::Click, this, &frmPayroll::ComboNumberTrans_Click);
    connect(ComboNumberTrans, &ComboBox::Validate, this, &frmPayroll::ComboNumberTrans_Validate);

    // Address, name and notes.
    const QList<QPair<TextBox*, void (*)(QString&)>> plain = {
        {TextEmployee, app::FilterText},      {TextAddress1, app::FilterText},
        {TextAddress2, app::FilterText},      {TextCity, app::FilterText},
        {TextStateProvince, app::FilterState}, {TextPostalCode, app::FilterText},
        {TextNotes, app::FilterText},
    };
    // The names box and cleaner are structured bindings, which older C++ standards do not let a
    // lambda capture directly; box = box makes an ordinary copy, and the copy outlives the loop.
    for (const auto& [box, cleaner] : plain) {
        connect(box, &TextBox::GotFocus, this, [this, box = box] { textGotFocus(box); });
        connect(box, &TextBox::Change, this, &frmPayroll::markChanged);
        connect(box, &TextBox::Validate, this,
                [this, box = box, cleaner = cleaner](bool&) { textValidate(box, cleaner); });
    }

    // Dates and their calendars.
    struct DateBox {
        // The box, the calendar and the button that belong together; recompute says whether typing
        // in the box works the paycheck out again.
        TextBox* box;
        qm::ui::MonthView* calendar;
        qm::ui::CommandButton* button;
        bool recompute;
    };
    // The two period dates are handed to the calculation, the paycheck's own date is not, so
    // typing in that box only marks the paycheck.
    const DateBox dates[] = {
        {TextDateFrom, MonthViewDateFrom, CommandDateFrom, true},
        {TextDateTo, MonthViewDateTo, CommandDateTo, true},
        {TextDatePaycheck, MonthViewDatePaycheck, CommandDatePaycheck, false},
    };
    // The lambdas copy d or its box. The table is a local array that is gone by the time a signal
    // arrives, so a reference to it would dangle.
    for (const DateBox& d : dates) {
        connect(d.box, &TextBox::GotFocus, this, [this, box = d.box] {
            textGotFocus(box);
            HidePopups();
        });
        connect(d.box, &TextBox::Change, this,
                [this, d] { dateChange(d.box, d.calendar, d.recompute); });
        connect(d.box, &TextBox::Validate, this, [this, box = d.box](bool& cancel) { dateValidate(box, cancel); });
        connect(d.button, &qm::ui::CommandButton::Click, this,
                [this, d] { calendarButton(d.box, d.calendar, d.button); });
        connect(d.calendar, &qm::ui::MonthView::DateClick, this,
                [this, d](const QDate& date) { calendarDateClick(d.box, d.calendar, date); });
    }

    // The nineteen amount boxes.
    for (int i = 0; i < amounts_.size(); ++i) {
        // The lambdas keep the index and look the entry up in amounts_ when the signal comes. The
        // list must therefore keep its order and length once the handlers are connected.
        TextBox* box = amounts_.at(i).box;
        // The GotFocus handler is not told how the focus came. An event filter sees the focus
        // event before the box does, so the reason is already noted when amountGotFocus asks for
        // it.
        box->installEventFilter(this);
        connect(box, &TextBox::GotFocus, this, [this, i] { amountGotFocus(amounts_.at(i)); });
        connect(box, &TextBox::Change, this, [this, i] { amountChange(amounts_.at(i)); });
        connect(box, &TextBox::Validate, this, [this, i](bool& cancel) { amountValidate(amounts_.at(i), cancel); });
    }
}

// ---------------------------------------------------------------------------
// Access

QWidget* frmPayroll::framePage() const
{
    return pages_->currentWidget();
}

// Searches bound_ from the top and gives null for a column without a control, such as DateSort,
// which SavePaycheck works out from the paycheck date.
QWidget* frmPayroll::boundControl(const QString& column) const
{
    for (const Bound& b : bound_)
        if (b.column == column)
            return b.control;
    return nullptr;
}

// Tries the three kinds of control that bound_ holds, reading a label's caption where a box gives
// its text. A null pointer or another kind of widget gives an empty string, since qobject_cast
// then yields null.
QString frmPayroll::controlText(const QWidget* control)
{
    if (auto* t = qobject_cast<const TextBox*>(control))
        return t->text();
    if (auto* c = qobject_cast<const ComboBox*>(control))
        return c->text();
    if (auto* l = qobject_cast<const qm::ui::Label*>(control))
        return l->caption();
    return {};
}

// The counterpart of controlText, passing over other widgets without a word. Setting a text can
// raise the same Change signal as typing, so a caller writing the stored row must have set
// binding_ first.
void frmPayroll::setControlText(QWidget* control, const QString& text)
{
    if (auto* t = qobject_cast<TextBox*>(control))
        t->setText(text);
    else if (auto* c = qobject_cast<ComboBox*>(control))
        c->setText(text);
    else if (auto* l = qobject_cast<qm::ui::Label*>(control))
        l->setCaption(text);
}

void frmPayroll::bringToFront(QWidget* page)
{
    pages_->setCurrentWidget(page);
    page->raise();
}

bool frmPayroll::detailsSelected() const
{
    return TabStrip1->selectedIndex() == kDetailsTab;
}

// Takes a change for an edit only when the details tab is selected and the program is not filling
// the boxes. Without the first test, loading the lists would mark a paycheck nobody touched;
// without the second, moving to another row would.
void frmPayroll::markChanged()
{
    if (!binding_ && detailsSelected())
        PaycheckChanged = true;
}

// ---------------------------------------------------------------------------
// Load, list and binding

void frmPayroll::Form_Load()
{
    qm::ui::WaitCursor wait;
    ComboNumberTrans->addItem(kNextCheck);
    // A Qt combo box selects the first entry added to an empty list. Selection and text are
    // cleared so that the box does not start with an entry nobody chose.
    ComboNumberTrans->setCurrentIndex(-1);
    ComboNumberTrans->setText(QString());

    const QStringList accounts = bankAccountsFromCache(app::DefaultArray, app::DefaultArrayCount);
    ComboBankAccount->addItems(accounts);
    ComboBankAccount->setCurrentIndex(-1);
    ComboBankAccount->setText(QString());
    // The list shows the name and keeps the employee's number as item data beside it. NewPaycheck
    // looks the employee up by that number, so two people with the same name stay apart.
    for (const auto& [number, name] : employeeEntriesFromCache(app::DefaultArray, app::DefaultArrayCount)) {
        ListEmployees->addItem(name);
        ListEmployees->setItemData(ListEmployees->listCount() - 1, number);
    }

    TabStrip1->setCurrentIndex(kEmployeesTab);
    bringToFront(FrameEmployees);
    // After an error other than a lock, db_ stays closed and loading goes on. ListPaychecks tests
    // isOpen and leaves the list empty, and NewPaycheck stops at the same test.
    try {
        db_ = data::Connection::open(app::MDIMain::instance().ConnectString);
    } catch (const DataError& error) {
        // no company file: the window opens with an empty list; a lock held
        // elsewhere is said
        if (error.kind() == data::ErrorKind::Locked)
            throw;
    }
    ListPaychecks();
    PaycheckChanged = false;
}

void frmPayroll::Form_QueryUnload(bool& cancel, qm::ui::UnloadMode mode)
{
    (void)mode;
    // A box holding a text its check refuses keeps the window open.
    if (!qm::ui::ValidateFilter::validateWindow(this)) {
        cancel = true;
        return;
    }
    // Reached only when the boxes passed their checks. SavePaycheck would stop at the same checks,
    // but after the user had been told that the changes will be saved.
    if (PaycheckChanged) {
        qm::ui::msgBox(kEditsText, qm::ui::vbOKOnly | qm::ui::vbExclamation, kEditsTitle);
        SavePaycheck();
    }
    // A refused save is settled by the question the window base asks.
    cancel = false;
}

// Answers whether the edits are settled. SavePaycheck goes ahead on saveRefused_ even with
// PaycheckChanged clear, and when a box's own check stops it early, the mark stays as it was and
// the answer is still no.
bool frmPayroll::saveRefusedEdits()
{
    SavePaycheck();
    return !saveRefused_;
}

// Reads the list anew and shows its last paycheck. A failed read closes the recordset again, and
// the steps after it treat that as an empty list, so the window keeps working without data.
// Unsaved edits are lost here, since the recordset is closed first and BindFields clears the mark;
// callers store or drop them beforehand.
void frmPayroll::ListPaychecks()
{
    qm::ui::WaitCursor wait;
    Adodc1->close();
    if (db_.isOpen()) {
        try {
            Adodc1->open(db_, kListStatement);
            // The order decides which paycheck is shown, because the list ends by moving to the
            // last row. NewPaycheck makes no move of its own after rereading and relies on this
            // one.
            Adodc1->setSort(QStringLiteral("strNumber"));
            Adodc1->setFilter(QStringLiteral("strNumber > '0'"));
        } catch (const DataError&) {
            Adodc1->close();
        }
    }
    // Runs for a closed recordset too, so the count, the boxes and the grid are reset even when
    // nothing could be read. The move afterwards fills the boxes again for the last row through
    // currentRowChanged.
    BindFields();
    if (Adodc1->isOpen() && Adodc1->recordCount() >= 1)
        Adodc1->moveLast();
}

void frmPayroll::BindFields()
{
    refreshPosition();
    showCurrentRow();
    SetGridColumns();
    PaycheckChanged = false;
}

void frmPayroll::SetGridColumns()
{
    qm::ui::RecordsetModel* model = DataGrid1->gridModel();
    // The statement selects every column, and the list wants three. A column given no caption here
    // is hidden, so one added to the table later stays out of the grid until it is named in this
    // chain.
    for (int c = 0; c < Adodc1->fieldCount(); ++c) {
        const QString name = Adodc1->fieldName(c);
        QString caption;
        int width = 0;
        if (name == QLatin1String("DatePaycheck")) {
            caption = QStringLiteral("Date");
            width = 900;
        } else if (name == QLatin1String("Employee")) {
            caption = QStringLiteral("Employee");
            width = 5000;
        } else if (name == QLatin1String("Amount")) {
            caption = QStringLiteral("Amount");
            width = 900;
        }
        model->setColumnHidden(c, caption.isEmpty());
        if (!caption.isEmpty()) {
            model->setColumnCaption(c, caption);
            model->setColumnWidthTwips(c, width);
        }
    }
}

void frmPayroll::showCurrentRow()
{
    // Set while deleteShownPaycheck works: the row moves it causes must not write over what the
    // user has typed.
    if (holdBinding_)
        return;
    // What the binding writes is the row, not an edit.
    binding_ = true;
    shown_.showRow(*Adodc1);
    binding_ = false;
    refreshPosition();
}

void frmPayroll::refreshPosition()
{
    // A closed recordset has no position or count to ask for, so both are taken as 0.
    const bool open = Adodc1->isOpen();
    const QString position = forms::positionCaption(open ? Adodc1->absolutePosition() : 0);
    LabelRecordCount->setCaption(forms::recordCountText(position, open ? Adodc1->recordCount() : 0));
}

// ---------------------------------------------------------------------------
// Tabs, locks and navigation

void frmPayroll::TabStrip1_Click()
{
    // The strip has already switched to the new tab when this runs, while the old page is still in
    // front. A refused save counts even without new edits, so a paycheck that could not be stored
    // is not left behind by changing the tab.
    if (PaycheckChanged || saveRefused_) {
        qm::ui::msgBox(kEditsText, qm::ui::vbOKOnly | qm::ui::vbExclamation, kEditsTitle);
        SavePaycheck();
    }
    if (saveRefused_) {
        // Refused: the paycheck stays on show with every figure typed.
        TabStrip1->restoreTab(shownTab_);
        return;
    }
    // Noted only once the change of tab is accepted. After a refusal it still holds the tab left,
    // which is where restoreTab goes back to.
    shownTab_ = TabStrip1->selectedIndex();
    switch (TabStrip1->selectedIndex()) {
    case kEmployeesTab:
        // A double click on an employee turns this button off; choosing the employees tab turns it
        // on again.
        CommandCreate->setEnabled(true);
        PaycheckChanged = false;
        bringToFront(FrameEmployees);
        break;
    case kListTab:
        PaycheckChanged = false;
        bringToFront(FrameList);
        break;
    case kDetailsTab:
        // Without a paycheck there is no row for SavePaycheck to write into, so the boxes are
        // closed to typing.
        if (!Adodc1->isOpen() || Adodc1->recordCount() == 0)
            LockFields();
        else
            UnlockFields();
        PaycheckChanged = false;
        Calculating = false;
        HidePopups();
        bringToFront(FrameDetails);
        break;
    default:
        break;
    }
}

// Closes the page when there is no paycheck to edit, and after a failure that blames another
// workstation. In the second case SavePaycheck opens it again once the refused paycheck has been
// stored, and selecting the details tab with a paycheck in the list opens it too.
void frmPayroll::LockFields()
{
    for (QWidget* w : editable_) {
        if (auto* t = qobject_cast<TextBox*>(w))
            t->setLocked(true);
        else if (auto* c = qobject_cast<ComboBox*>(w))
            c->setLocked(true);
        qm::ui::setBackColor(w, qm::ui::SysColor::ThreeDLight);
    }
    // These three have been locked since they were built; only their colour follows the page.
    for (QWidget* w : {TextAmount, TextHourlyAmount, TextOvertimeAmount})
        qm::ui::setBackColor(w, qm::ui::SysColor::ThreeDLight);
}

void frmPayroll::UnlockFields()
{
    for (QWidget* w : editable_) {
        if (auto* t = qobject_cast<TextBox*>(w))
            t->setLocked(false);
        else if (auto* c = qobject_cast<ComboBox*>(w))
            c->setLocked(false);
        qm::ui::setBackColor(w, qm::ui::SysColor::Window);
    }
    // Results stay read-only whatever the page's state.
    for (QWidget* w : {TextAmount, TextHourlyAmount, TextOvertimeAmount})
        qm::ui::setBackColor(w, qm::ui::SysColor::Window);
}

void frmPayroll::HidePopups()
{
    MonthViewDatePaycheck->hide();
    MonthViewDateFrom->hide();
    MonthViewDateTo->hide();
}

void frmPayroll::DataGrid1_DblClick()
{
    TabStrip1->selectTab(kDetailsTab);
    bringToFront(FrameDetails);
}

void frmPayroll::CommandFirst_Click()
{
    if (Adodc1->recordCount() >= 1)
        Adodc1->moveFirst();
}

void frmPayroll::CommandPrev_Click()
{
    // Positions count from 1, so the first paycheck has nothing before it and a click there does
    // nothing. Position 0, no current row, fails the same test.
    if (Adodc1->recordCount() >= 1 && Adodc1->absolutePosition() >= 2)
        Adodc1->movePrevious();
}

void frmPayroll::CommandNext_Click()
{
    // With 5 paychecks the click moves from 4 to 5 and does nothing at 5, so the recordset does
    // not run past its last row. The lower bound keeps out position 0, when there is no current
    // row to move from.
    const int position = Adodc1->absolutePosition();
    if (Adodc1->recordCount() >= 1 && position >= 1 && position < Adodc1->recordCount())
        Adodc1->moveNext();
}

void frmPayroll::CommandLast_Click()
{
    if (Adodc1->recordCount() >= 1)
        Adodc1->moveLast();
}

void frmPayroll::CommandCreate_Click()
{
    NewPaycheck();
}

void frmPayroll::ListEmployees_DblClick()
{
    CommandCreate->setEnabled(false);
    NewPaycheck();
}

// ---------------------------------------------------------------------------
// A new paycheck

void frmPayroll::NewPaycheck()
{
    // Nothing is written before the user has both selected an employee and agreed. The tests after
    // that, for the connection and for edits still pending, stop the work without creating a
    // paycheck.
    if (ListEmployees->listIndex() < 0) {
        qm::ui::msgBox(QStringLiteral("Please select an employee to pay."),
                       qm::ui::vbOKOnly | qm::ui::vbExclamation, QStringLiteral("New Paycheck"));
        return;
    }
    if (qm::ui::msgBox(QStringLiteral("A New Paycheck will be Created.\r\nDo you want to a new paycheck?"),
                       qm::ui::vbOKCancel | qm::ui::vbExclamation, QStringLiteral("New Paycheck"))
        != qm::ui::vbOK)
        return;
    qm::ui::WaitCursor wait;
    if (!db_.isOpen())
        return;
    // Edits a failed save left in the list go first, so the reread keeps them.
    if (!ADODB_ErrorSave())
        return;
    // The employee chosen, by the number the list keeps beside each name.
    const qint32 index = findEmployeeRow(app::DefaultArray, app::DefaultArrayCount,
                                         ListEmployees->itemData(ListEmployees->listIndex()).toString());
    // Row 0 means that the number was not found among the cached employees; no paycheck is made
    // for it.
    if (index == 0)
        return;
    const QString employeeRow = app::DefaultArray.at(index);
    // readPaycheckAccount supplies the account remembered by CommandEnterSave_Click. It is matched
    // against the accounts the box lists now, so one removed since gives the blank.
    try {
        // The account last paid from, while it is still a bank account;
        // else none, and the save asks for one.
        createPaycheck(db_, chosenBankAccount(readPaycheckAccount(), ComboBankAccount->listTexts()).value_or(kBlank),
                       employeeRow, us::today());
    } catch (const DataError& e) {
        reportSaveFailure(e);
        return;
    }
    // The paycheck is stored by now and is shown by reading it back. The details page therefore
    // edits an existing row; SavePaycheck inserts none and simply returns when there is no current
    // row.
    ListPaychecks();
    TabStrip1->selectTab(kDetailsTab);
    bringToFront(FrameDetails);
}

// ---------------------------------------------------------------------------
// Header fields

void frmPayroll::textGotFocus(TextBox* box)
{
    box->selectAllText();
}

void frmPayroll::textValidate(TextBox* box, void (*cleaner)(QString&))
{
    // The cleaner changes this copy in place and the result goes back as a whole. SavePaycheck
    // runs the same cleaners once more, which covers a box whose text was never validated by
    // leaving it.
    QString text = box->text();
    if (text == kBlank)
        return;
    cleaner(text);
    box->setText(text);
}

void frmPayroll::dateChange(TextBox* box, qm::ui::MonthView* calendar, bool recompute)
{
    // Text the program sets is noted as the checked text, the one figuresFit puts back after a
    // refusal. Typed text is not noted until dateValidate accepts it, so a half-typed date never
    // becomes the text to return to.
    if (binding_ || !detailsSelected()) {
        checkedText_.insert(box, box->text());
    } else {
        PaycheckChanged = true;
        if (recompute)
            CalculatePaycheck(false);
    }
    // While a date is still half typed there is nothing to spell out, so the tip is renewed only
    // when the text reads as a date.
    if (us::isDate(box->text())) {
        QString tip = box->text();
        app::FilterDateLong(tip);
        box->setToolTip(tip);
        calendar->setToolTip(tip);
    }
}

void frmPayroll::dateValidate(TextBox* box, bool& cancel)
{
    // The rewritten text goes into the box before the tests, so the calculation and checkedText_
    // work with the same form the user sees.
    const FieldCheck r = checkDate(box->text());
    if (r.rewrite)
        box->setText(r.text);
    // The pay period may wait for its dates; the paycheck always has its own.
    const bool paycheckShown = Adodc1->isOpen() && Adodc1->currentRow() >= 0;
    // The paycheck's own date is demanded only while a row is shown. With an empty list the box is
    // blank, and demanding a date there would hold the focus in a box that has nothing to save.
    if (r.refused || (box == TextDatePaycheck && paycheckShown && !us::isBoxDate(r.text))) {
        cancel = true;
        QWidget* calendar = box == TextDateFrom ? CommandDateFrom : box == TextDateTo ? CommandDateTo : CommandDatePaycheck;
        qm::ui::msgBox(qm::ui::refusalBeforeCalendar(us::dateRefusal(r.text), calendar),
                       qm::ui::vbOKOnly | qm::ui::vbExclamation, QStringLiteral("Date"));
        return;
    }
    // The pay period sets the withholding.
    if (!figuresFit(box, QStringLiteral("Please enter another date for %1."))) {
        cancel = true;
        return;
    }
    // Accepted: a later refusal in this box now returns to this text. Any message the calculation
    // held back while the date was being typed is given next.
    checkedText_.insert(box, box->text());
    tellCalculation();
}

// Works as a switch: a click while the calendar is open closes it. Otherwise it opens at the date
// in the box, or at today when the box does not hold a date.
void frmPayroll::calendarButton(TextBox* box, qm::ui::MonthView* calendar, QWidget* button)
{
    if (calendar->isVisible()) {
        calendar->hide();
        return;
    }
    if (const auto d = us::parseBoxDate(box->text())) {
        calendar->setValue(*d);
        QString tip = box->text();
        app::FilterDateLong(tip);
        calendar->setToolTip(tip);
    } else {
        calendar->setValue(us::today());
    }
    calendar->popUp(button);
}

// Setting the text raises Change just as typing does, so dateChange marks the paycheck and, for a
// period date, works out the figures; nothing needs calling here for that.
void frmPayroll::calendarDateClick(TextBox* box, qm::ui::MonthView* calendar, const QDate& date)
{
    // The paycheck's DateSort follows its date when the paycheck is saved.
    box->setText(us::displayDate(date));
    // The focus before the month closes: the date box alone is told, with
    // its new date (closed first, the month hands the focus to its button).
    box->setFocus(Qt::OtherFocusReason);
    calendar->hide();
}

// Leaves cancel alone, so this box never holds the focus. A text that names no account is only
// tidied, and the demand for a real one waits for bankAccountChosen at the save.
void frmPayroll::ComboBankAccount_Validate(bool& cancel)
{
    (void)cancel;
    const QString text = ComboBankAccount->text();
    if (text == kBlank)
        return;
    // An account it names (its number, name or whole text) shows as the
    // chart writes it, which the save stores; the paycheck's own text, naming
    // its account in other words, stays while the box still shows it.
    if (const std::optional<QString> account = chosenBankAccount(text, ComboBankAccount->listTexts())) {
        const bool stored = Adodc1->isOpen() && Adodc1->currentRow() >= 0
                            && text == Adodc1->originalValue(QStringLiteral("BankAccount")).toString();
        if (!stored)
            ComboBankAccount->setText(*account);
        return;
    }
    ComboBankAccount->setText(bankAccountText(text));
}

void frmPayroll::ComboNumberTrans_Click()
{
    // A selection made while another tab is selected, as when Form_Load fills the list, is not the
    // user's choice and must neither mark the paycheck nor look for a number.
    if (!detailsSelected())
        return;
    markChanged();
    if (ComboNumberTrans->text() != kNextCheck)
        return;
    // Stands when the bank transactions cannot be read. Otherwise the number is worked out for the
    // account in the box at this moment; changing the account afterwards does not change it.
    qint64 next = 1;
    try {
        next = banking::nextCheckNumber(db_, ComboBankAccount->text());
    } catch (const DataError&) {
        // the transactions cannot be read: the first number is offered
    }
    ComboNumberTrans->setText(QString::number(next));
}

void frmPayroll::ComboNumberTrans_Validate(bool& cancel)
{
    // The check can return a tidied text together with a refusal. The box takes the text first,
    // and cancel then keeps the focus there.
    const FieldCheck r = checkCheckNumber(ComboNumberTrans->text());
    if (r.rewrite)
        ComboNumberTrans->setText(r.text);
    if (r.refused) {
        cancel = true;
        qm::ui::msgBox(QStringLiteral("Please enter a valid number"), qm::ui::vbOKOnly | qm::ui::vbExclamation,
                       QStringLiteral("Check Number"));
    }
}

// ---------------------------------------------------------------------------
// Amount fields

bool frmPayroll::eventFilter(QObject* watched, QEvent* event)
{
    // Notes the reason for the focus and passes the event on untouched, so the box still handles
    // it as usual. The cast is allowed because the type was tested on this line; another event has
    // no reason to read.
    if (event->type() == QEvent::FocusIn)
        for (const AmountBox& a : amounts_)
            if (a.box == watched)
                entryReason_ = static_cast<QFocusEvent*>(event)->reason();
    return Form::eventFilter(watched, event);
}

void frmPayroll::amountGotFocus(const AmountBox& a)
{
    a.box->selectAllText();
    HidePopups();
    // Warned as the user enters the box (a click, Tab, an access key); the
    // focus a page or a box gives back on its way out is no entry, and a
    // warning there would come again at every save that passes it.
    const bool entered = entryReason_ == Qt::MouseFocusReason || entryReason_ == Qt::TabFocusReason
                         || entryReason_ == Qt::BacktabFocusReason || entryReason_ == Qt::ShortcutFocusReason;
    if (entered && (!us::isBoxDate(TextDateFrom->text()) || !us::isBoxDate(TextDateTo->text())))
        qm::ui::msgBox(QStringLiteral("WARNING: Pay Period Dates must be entered \r\nbefore entering payroll amounts."),
                       qm::ui::vbOKOnly | qm::ui::vbCritical, QStringLiteral("Pay Period"));
}

void frmPayroll::amountChange(const AmountBox& a)
{
    // The same rule as in dateChange: text set by the program is the text to return to and no
    // edit.
    if (binding_ || !detailsSelected()) {
        checkedText_.insert(a.box, a.box->text());
        return;
    }
    PaycheckChanged = true;
    // CalculatePaycheck writes FICA and federal tax into their boxes, and those writes arrive here
    // as changes. Without this way out each of them would start the calculation again inside the
    // one still running.
    if (a.guarded && Calculating) {
        checkedText_.insert(a.box, a.box->text());
        return;
    }
    // Every key works the paycheck out again; no message takes the keys that follow.
    CalculatePaycheck(false);
}

// A typed amount passes two tests before it becomes the text to return to: it must be an amount
// its own column can hold, and the figures worked out from it must fit as well. Failing either
// keeps the focus in the box.
void frmPayroll::amountValidate(const AmountBox& a, bool& cancel)
{
    const int width = paycheckWidth(a.column);
    const FieldCheck r = checkAmount(a.box->text(), a.deduction, width);
    if (r.refused) {
        // The boxes titled Currency are called Amount in the message about size; the rate and
        // hours boxes go by their own titles, such as Hours.
        cancel = true;
        // A number too large for the column says how large it may be.
        const QString what = a.title == QLatin1String("Currency") ? QStringLiteral("Amount") : a.title;
        qm::ui::msgBox(amountRefusal(a.box->text(), a.deduction, width, what, a.message),
                       qm::ui::vbOKOnly | qm::ui::vbExclamation, a.title);
    }
    // Comes after the message, because amountRefusal quotes the test on the text as it was typed
    // and the rewrite may replace it.
    if (r.rewrite)
        a.box->setText(r.text);
    if (r.refused)
        return;
    if (!figuresFit(a.box, QStringLiteral("Please enter a smaller amount for %1."))) {
        cancel = true;
        return;
    }
    checkedText_.insert(a.box, a.box->text());
    tellCalculation();
}

// Tells whether the box may be left. The calculation at the end of the condition runs only on the
// details page and only for a text that differs from the checked one. If it refuses, limitRefusal_
// holds the reason, the message adds what to change, and the box gets its checked text back.
bool frmPayroll::figuresFit(TextBox* box, const QString& ask)
{
    // A box holding what it held is not what makes them so.
    if (!detailsSelected() || box->text() == checkedText_.value(box, kBlank) || CalculatePaycheck(false))
        return true;
    // The refusal is told right here, so tellCalculation must not find it still waiting and say it
    // twice.
    limitUntold_ = false;
    const QString name = box->accessibleName();
    qm::ui::msgBox(limitRefusal_ + QStringLiteral("\r\n") + ask.arg(name), qm::ui::vbOKOnly | qm::ui::vbExclamation,
                   name);
    // For an amount or a period date this raises Change, which works the figures out again from
    // the text put back.
    box->setText(checkedText_.value(box, kBlank));
    box->selectAllText();
    return false;
}

// Runs the calculation a second time instead of keeping the message: the same boxes lead to the
// same result, and with tell set CalculatePaycheck speaks and clears the mark it had left.
void frmPayroll::tellCalculation()
{
    // The box is left: what the figures met while it was typed is said now.
    if (taxTableUntold_ || limitUntold_)
        CalculatePaycheck(true);
}

// ---------------------------------------------------------------------------
// The calculation

bool frmPayroll::CalculatePaycheck(bool tell)
{
    // Holds for the whole run and is cleared on both ways out. If it stayed set, amountChange
    // would ignore what the user types into FICA and federal tax.
    Calculating = true;
    // The calculation works on this copy of the texts and touches no control, so a refusal can be
    // decided before anything on the page changes.
    PaycheckBoxes b;
    // The employee is the one the paycheck was made for: its number, not
    // the Pay to text, which the user may edit freely.
    b.employeeNumber = LabelEmployeeNumber->caption();
    b.employee = TextEmployee->text();
    b.dateFrom = TextDateFrom->text();
    b.dateTo = TextDateTo->text();
    b.hourlyRate = TextHourlyRate->text();
    b.hourlyHours = TextHourlyHours->text();
    b.overtimeRate = TextOvertimeRate->text();
    b.overtimeHours = TextOvertimeHours->text();
    b.basePay = TextBasePay->text();
    b.commission = TextCommission->text();
    b.bonus = TextBonus->text();
    b.eicAdvance = TextEICAdvance->text();
    b.stateIncomeTax = TextStateIncomeTax->text();
    b.localIncomeTax = TextLocalIncomeTax->text();
    b.otherDeductions = TextOtherDeductions->text();
    b.k401plan = TextK401plan->text();
    b.childCare = TextChildCare->text();
    b.dental = TextDental->text();
    b.medical = TextMedical->text();
    b.medicalReimb = TextMedicalReimb->text();
    b.otherContrib = TextOtherContrib->text();
    b.fica = TextFICA->text();
    b.fedIncomeTax = TextFedIncomeTax->text();
    b.taxContrib = LabelTaxContrib->caption();
    b.netWages = LabelNetWages->caption();
    const PaycheckFigures f =
        calculatePaycheck(b, app::DefaultArray, app::DefaultArrayCount, readTaxTableLines());
    limitUntold_ = false;
    // Two limits are tested, that of the money arithmetic and that of the table's columns. Both
    // come before the first figure is written, so a refusal does not leave new figures standing
    // beside old ones.
    const std::optional<QString> refusal = f.refused ? std::optional<QString>(paycheckLimitMessage())
                                                     : figureBeyondColumn(f);
    if (refusal) {
        // Figures beyond what money or their columns hold: the paycheck
        // keeps what it shows.
        Calculating = false;
        limitRefusal_ = *refusal;
        // While keys are being typed the message is held back. figuresFit or tellCalculation
        // brings it out when the box is left.
        limitUntold_ = !tell;
        if (tell)
            qm::ui::msgBox(*refusal, qm::ui::vbOKOnly | qm::ui::vbExclamation, QStringLiteral("Amount"));
        return false;
    }
    // From here to the clearing of Calculating the order is free, but the writes to FICA and
    // federal tax must stay inside that stretch, since amountChange relies on the mark.
    TextHourlyAmount->setText(f.hourlyAmount);
    TextOvertimeAmount->setText(f.overtimeAmount);
    TextFICA->setText(f.fica);
    TextFedIncomeTax->setText(f.fedIncomeTax);
    LabelGrossWages->setCaption(f.grossWages);
    LabelTaxContrib->setCaption(f.taxContrib);
    LabelNetWages->setCaption(f.netWages);
    // The check is made out for the net wages, so the amount in the header repeats them.
    TextAmount->setText(f.netWages);
    Calculating = false;
    // Without a table the wages go out untaxed: said once per paycheck.
    taxTableUntold_ = f.noTaxTable && taxTableToldFor_ != LabelstrNumber->caption();
    // Example for a paycheck numbered 12 without a tax table: typing runs with tell off and leaves
    // the mark set; leaving the box runs with tell on, shows the message and notes 12; later runs
    // for 12 find the number noted and stay silent. Only the last number is kept.
    if (taxTableUntold_ && tell) {
        taxTableUntold_ = false;
        taxTableToldFor_ = LabelstrNumber->caption();
        qm::ui::msgBox(noTaxTableMessage(), qm::ui::vbOKOnly | qm::ui::vbExclamation, QStringLiteral("Tax Table"));
    }
    return true;
}

// The paycheck is paid from one of the bank accounts; asks for one when the
// box names none ("Select Account", a typed text).
bool frmPayroll::bankAccountChosen()
{
    // Looks for the account twice: by the text as it stands, then by the text as bankAccountText
    // tidies it. Only when both fail is the user asked.
    const QStringList accounts = ComboBankAccount->listTexts();
    std::optional<QString> account = chosenBankAccount(ComboBankAccount->text(), accounts);
    if (!account)
        account = chosenBankAccount(bankAccountText(ComboBankAccount->text()), accounts);
    if (account) {
        // Stored as the chart writes it; putting it back is no edit.
        const bool was = binding_;
        // Set so that markChanged ignores the rewritten text, then put back to what it was and not
        // simply cleared, in case the caller is filling boxes itself.
        binding_ = true;
        ComboBankAccount->setText(*account);
        binding_ = was;
        return true;
    }
    qm::ui::msgBox(QStringLiteral("Please select a valid Bank Account."), qm::ui::vbOKOnly | qm::ui::vbExclamation,
                   QStringLiteral("Bank Account"));
    // The focus goes only to a box on show.
    if (ComboBankAccount->isVisible())
        ComboBankAccount->setFocus();
    return false;
}

// ---------------------------------------------------------------------------
// Save and delete

void frmPayroll::SavePaycheck()
{
    qm::ui::WaitCursor wait;
    // Cleared at the start, so that showListIfLetGo acts on the outcome of this save and not of an
    // earlier one.
    letGo_ = false;
    // After a refused save the next one stores what is shown, edited since or not.
    if (!PaycheckChanged && !saveRefused_)
        return;
    // No text a box refuses is stored, whichever way its box was left.
    if (!qm::ui::ValidateFilter::validateWindow(this))
        return;
    // Cleared in advance; each refusal below sets it again, so the next way out of the page tries
    // the save once more. Without a current row there is nothing to store and it stays clear.
    PaycheckChanged = false;
    if (!Adodc1->isOpen() || Adodc1->currentRow() < 0)
        return;
    // Never stored without the bank account that pays it: a refused save
    // like any other, the paycheck kept on show until it is stored or
    // discarded.
    if (!bankAccountChosen()) {
        PaycheckChanged = true;
        saveRefused_ = true;
        return;
    }

    // The boxes as a save stores them: cleaned, earnings positive and
    // deductions negative; a box holding the blank keeps what it holds.
    binding_ = true;
    // Reads the box, cleans the copy and hands it to tidy, which passes it to shown_ and not
    // straight to the control.
    auto clean = [this](QWidget* box, void (*cleaner)(QString&)) {
        QString text = controlText(box);
        if (text == kBlank)
            return;
        cleaner(text);
        tidy(box, text);
    };
    for (TextBox* box : {TextEmployee, TextAddress1, TextAddress2, TextCity, TextPostalCode, TextNotes})
        clean(box, app::FilterText);
    clean(TextStateProvince, app::FilterState);
    clean(ComboNumberTrans, app::FilterText);
    for (TextBox* box : {TextDateFrom, TextDateTo, TextDatePaycheck})
        if (box->text() != kBlank)
            tidy(box, savedDate(box->text()));
    // The deduction flag picks the sign for the stored text, so a deduction typed without a minus
    // is still stored as one. This has to come before the calculation, which reads the boxes
    // again.
    for (const AmountBox& a : amounts_)
        if (a.box->text() != kBlank)
            tidy(a.box, savedAmount(a.box->text(), a.deduction));
    // What the calculation writes now is stored with the rest: no edit
    // that would make the next leave save (and say so) once more. Figures
    // it cannot work out are never stored beside the boxes they came from.
    const bool figured = CalculatePaycheck();
    // Cleared before the result is tested, so that a refusal does not leave the window treating
    // the user's typing as its own.
    binding_ = false;
    if (!figured) {
        PaycheckChanged = true;
        saveRefused_ = true;
        return;
    }

    // The texts are collected first and written into the row only after the length check, so a
    // value that is too long leaves the row as it was.
    ColumnValues values;
    for (int i = 0; i < bound_.size(); ++i) {
        const Bound& b = bound_.at(i);
        // The three hidden labels only mirror the row and are not written back. Of the other
        // columns, those mayWrite turns down for the current row are left out as well.
        if (b.control != LabelstrNumber && b.control != LabelBankNumber && b.control != LabelEmployeeNumber
            && shown_.mayWrite(i, *Adodc1))
            values.append({b.column, controlText(b.control)});
    }
    // DateSort has no control of its own. It is worked out here from the paycheck date as just
    // tidied, so the two are written together.
    QString dateSort = TextDatePaycheck->text();
    app::FilterDateSort(dateSort);
    values.append({QStringLiteral("DateSort"), dateSort});

    // A value its column cannot hold would fail the whole batch and every
    // later one: it stays in its box, unsaved.
    QString tooLong;
    int width = 0;
    // The account is tested first against its own limit. The loop then stops looking once a column
    // is found, so the message names one field even when several are too long.
    if (data::storedLength(ComboBankAccount->text()) > kBankAccountWidth) {
        tooLong = QStringLiteral("BankAccount");
        width = kBankAccountWidth;
    }
    // Were City 50 wide and its text 60 in storedLength, tooLong would become City and width 50,
    // and the message would give both. The length is measured as stored, which is why the typing
    // limit of the box does not replace this test.
    for (const auto& [column, value] : values)
        if (tooLong.isEmpty() && data::storedLength(value) > paycheckWidth(column)) {
            tooLong = column;
            width = paycheckWidth(column);
        }
    if (!tooLong.isEmpty()) {
        // Both marks are needed: the text is still an unsaved edit, and the save has been refused,
        // so a change of tab returns to this page.
        PaycheckChanged = true;
        saveRefused_ = true;
        reportSaveFailure(DataError(data::ErrorKind::Constraint,
                                    QStringLiteral("The value is too long for the field %1 (%2 characters at most).")
                                        .arg(tooLong)
                                        .arg(width)));
        return;
    }
    // Writing only what differs keeps an untouched paycheck from becoming a pending change. A null
    // is tested apart, so that it is given its text even where the field reads the same as the
    // box.
    for (const auto& [column, value] : values)
        if (Adodc1->field(column) != value || Adodc1->isNull(column))
            Adodc1->setField(column, value);
    // The save runs first; exchange then stores its result and hands back the mark from before.
    // Both are needed: the fields are unlocked only when a save that had been refused has now gone
    // through.
    const bool wasRefused = std::exchange(saveRefused_, !ADODB_ErrorSave());
    if (!saveRefused_)
        shown_.takeShown();
    // Stored at last: the figures the lock kept read-only are editable again.
    if (wasRefused && !saveRefused_ && detailsSelected())
        UnlockFields();
}

// Looks at each modified or new row of the batch and not just the one shown, since the write
// stores them together. It runs as a rule of the write, and true means that the write must not go
// ahead.
bool frmPayroll::refuseWithoutBankAccount()
{
    const QStringList accounts = ComboBankAccount->listTexts();
    const int amount = Adodc1->fieldIndex(QStringLiteral("Amount"));
    const int account = Adodc1->fieldIndex(QStringLiteral("BankAccount"));
    // The paychecks a write would store, each paid by its bank payment.
    QList<forms::PostingRow> rows;
    // Matches a place in rows to its row in the recordset. With rows 2 and 5 pending, at holds 2
    // and 5, and a refusal of entry 1 points to row 5.
    QList<int> at;
    for (int row = 0; row < Adodc1->recordCount(); ++row) {
        const data::RowStatus status = Adodc1->statusAt(row);
        if (status != data::RowStatus::Modified && status != data::RowStatus::New)
            continue;
        rows.append({Adodc1->valueAt(row, amount).toString(), Adodc1->valueAt(row, account).toString(),
                     QStringLiteral("The paycheck")});
        at.append(row);
    }
    const auto refusal = forms::postingRefusal(
        rows, [&accounts](const QString& text) { return chosenBankAccount(text, accounts).has_value(); });
    if (!refusal)
        return false;
    // In the window's own words, as the save's own check says it.
    qm::ui::msgBox(QStringLiteral("Please select a valid Bank Account."), qm::ui::vbOKOnly | qm::ui::vbExclamation,
                   QStringLiteral("Bank Account"));
    // Brings the refused paycheck on show before the focus goes to the account box. When it is
    // shown already no move is made, because a move would fill the boxes again.
    if (at.at(refusal->row) != Adodc1->currentRow())
        Adodc1->setCurrentRow(at.at(refusal->row));
    if (ComboBankAccount->isVisible())
        ComboBankAccount->setFocus();
    return true;
}

// True means that the caller may go on: nothing was pending, the batch was stored, or the paycheck
// was deleted elsewhere and then stored again or let go. False leaves the changes pending.
bool frmPayroll::ADODB_ErrorSave()
{
    letGo_ = false;
    if (!Adodc1->isOpen() || !Adodc1->hasPendingChanges())
        return true;
    // Taken before the write. After a conflict the row is read again as stored, and what the user
    // had typed could no longer be compared with it.
    const qm::ui::TypedBoxes typed(shown_, *Adodc1);
    // The paycheck, its bank payment and the balances it moves: one write.
    forms::DocumentTransaction write(db_);
    // The paycheck's bank payment posts to the account paying it: never stored without one.
    write.rule([this] { return !refuseWithoutBankAccount(); });
    addPaycheckWrite(write, *Adodc1);
    // Only a change made elsewhere and a plain failure leave the switch by break; the report below
    // is for these two. The other outcomes return, having been settled or told on their own.
    switch (write.commit()) {
    case forms::WriteOutcome::Stored:
        return true;
    case forms::WriteOutcome::Refused:
        return false;
    case forms::WriteOutcome::DeletedElsewhere:
        return paycheckDeletedElsewhere();
    case forms::WriteOutcome::ChangedElsewhere:
    case forms::WriteOutcome::Failed:
        break;
    }
    reportSaveFailure(*write.error(), &typed);
    return false;
}

// Puts the choice to the user when the row to be updated is gone. Yes stores the paycheck again as
// a whole, Cancel keeps it pending and returns false, and No drops it, which counts as settled.
bool frmPayroll::paycheckDeletedElsewhere()
{
    // Asked as every window asks it; nothing of the paycheck is stored over
    // the record that may have taken its number.
    const bool here = Adodc1->currentRow() >= 0 && Adodc1->isRemovedHereAt(Adodc1->currentRow());
    switch (qm::ui::askStoreAgain(QStringLiteral("This paycheck"), here)) {
    case qm::ui::StoreAgain::Yes:
        return storeAgain();
    case qm::ui::StoreAgain::Cancel:
        // Kept on show unsaved: every way out asks this again.
        return false;
    case qm::ui::StoreAgain::No:
        break;
    }
    // Let go: the list as stored now, without it.
    Adodc1->cancelBatch();
    ListPaychecks();
    // The answer is true as after an ordinary save, so this mark is what tells the callers that
    // the paycheck is gone. CommandPrint_Click would otherwise go on to print whichever one the
    // reread list shows.
    letGo_ = true;
    return true;
}

bool frmPayroll::storeAgain()
{
    // Whole, as shown, under its own numbers where they are still free,
    // looked up inside the write: they may be another's by now.
    ColumnValues row;
    // Takes all columns of the row, bound or not, because no stored row is left to supply the
    // rest. Nulls go along as the blank.
    for (int c = 0; c < Adodc1->fieldCount(); ++c) {
        const QVariant v = Adodc1->value(Adodc1->fieldName(c));
        row.append({Adodc1->fieldName(c), v.isNull() ? kBlank : v.toString()});
    }
    CreatedPaycheck made;
    forms::DocumentTransaction write(db_);
    // The step runs inside the commit and fills made through the reference, so made holds a number
    // only after the write has run.
    write.step([&made, &row](data::Connection& c) { made = storePaycheckAgain(c, row); });
    if (write.commit() != forms::WriteOutcome::Stored) {
        // Nothing stored: all of it stays shown and pending, and the next
        // save asks again.
        reportSaveFailure(*write.error());
        return false;
    }
    // The pending change still refers to the deleted row and would be tried again at the next
    // save. It is dropped only now that the paycheck is stored, so a failed attempt loses nothing.
    Adodc1->cancelBatch();
    ListPaychecks();
    // ListPaychecks leaves the last row current, so the search for the number is started from the
    // first.
    Adodc1->moveFirst();
    Adodc1->find(QStringLiteral("strNumber = '%1'").arg(made.strNumber));
    return true;
}

// Finds the control's place in bound_, which is its place in shown_ as well. A control that is not
// bound is passed over.
void frmPayroll::tidy(QWidget* control, const QString& text)
{
    for (int i = 0; i < bound_.size(); ++i)
        if (bound_.at(i).control == control)
            shown_.tidy(i, text);
}

// Lets shown_ follow the row as it now stands. This runs under binding_, so boxes it rewrites are
// not taken for edits, and binding_ returns to its earlier value and not simply to false.
void frmPayroll::followStoredRow()
{
    if (!Adodc1->isOpen() || Adodc1->currentRow() < 0)
        return;
    const bool was = binding_;
    binding_ = true;
    shown_.followRow(*Adodc1);
    binding_ = was;
}

void frmPayroll::reportSaveFailure(const DataError& error, const qm::ui::TypedBoxes* typed)
{
    // The paycheck was read again as stored: the message is read over it.
    if (error.kind() == data::ErrorKind::Conflict)
        followStoredRow();
    // Stays empty unless the caller passed the typed boxes, as ADODB_ErrorSave does, and the
    // failure is a conflict. followStoredRow must run before the comparison, which sets the typed
    // texts against the row as stored now.
    QList<qm::ui::TypedOverTheirs> typedOver;
    if (typed && error.kind() == data::ErrorKind::Conflict)
        typedOver = typed->typedOver(shown_, *Adodc1, [this](int box) {
            // Turns a name written like a caption into plain words: "&Pay to:" becomes "Pay to". A
            // box without a name goes by its column.
            QString name = bound_.at(box).control->accessibleName();
            name.remove(QLatin1Char('&'));
            name.remove(QLatin1Char(':'));
            return name.trimmed().isEmpty() ? bound_.at(box).column : name.trimmed();
        });
    qm::ui::showSaveFailure(error, typedOver);
    // A value the column cannot hold blames nobody: the edits stay editable.
    if (qm::ui::blamesAnotherWorkstation(error))
        LockFields();
}

void frmPayroll::CommandEnterSave_Click()
{
    // The account is asked for before the notice, so the user is not told that changes will be
    // saved when they cannot be.
    if (!bankAccountChosen()) {
        // With no edits there is nothing waiting to be stored, and marking a refusal would hold
        // the user on this page for no reason.
        if (PaycheckChanged)
            saveRefused_ = true;
        return;
    }
    // Remembered for the next paycheck, which NewPaycheck starts with this account while it is
    // still in the list.
    writePaycheckAccount(ComboBankAccount->text());
    qm::ui::msgBox(kEditsText, qm::ui::vbOKOnly | qm::ui::vbExclamation, kEditsTitle);
    SavePaycheck();
    showListIfLetGo();
}

// The exchange reads the mark and clears it in one step, so a paycheck let go leads to the list
// once and later saves stay on their page.
void frmPayroll::showListIfLetGo()
{
    // The paycheck shown was let go: the list shows what is stored now.
    if (!std::exchange(letGo_, false))
        return;
    TabStrip1->selectTab(kListTab);
    bringToFront(FrameList);
}

void frmPayroll::CommandDelete_Click()
{
    if (qm::ui::msgBox(QStringLiteral("WARNING: Paycheck will be Deleted.\r\nDo you want to Delete Paycheck?"),
                       qm::ui::vbOKCancel | qm::ui::vbExclamation, QStringLiteral("Delete Paycheck"))
        != qm::ui::vbOK)
        return;
    qm::ui::WaitCursor wait;
    // The lambda answers true when the paycheck was changed elsewhere in the meantime. By then the
    // window shows it as stored now, and the user is to be asked about that version.
    qm::ui::deleteAsSeen(QStringLiteral("paycheck"),
                         [this] { return deleteShownPaycheck() == forms::WriteOutcome::ChangedElsewhere; });
}

// Deletes the shown paycheck in one write and leaves the window fitting the outcome: on the list
// when the paycheck is gone, whoever deleted it, and on the details with the typed text still
// there when it is not.
forms::WriteOutcome frmPayroll::deleteShownPaycheck()
{
    if (!Adodc1->isOpen() || Adodc1->recordCount() < 1 || Adodc1->currentRow() < 0)
        return forms::WriteOutcome::Refused;
    // Kept to choose the paycheck shown after the delete, when this row no longer exists.
    const int row = Adodc1->currentRow();
    // Edits on show stay on show, and pending, whatever the delete meets.
    const data::Recordset::Bookmark shown = Adodc1->bookmark();
    // If the delete does not go through, cancelBatch below discards the pending changes of the
    // row. The columns that differ from their stored value are noted here so that they can be set
    // again.
    QList<QPair<QString, QVariant>> edits;
    for (int c = 0; c < Adodc1->fieldCount(); ++c) {
        const QString name = Adodc1->fieldName(c);
        if (Adodc1->value(name) != Adodc1->originalValue(name))
            edits.append({name, Adodc1->value(name)});
    }
    // The paycheck, its bank payment and its account's balances go
    // together; one deleted elsewhere meanwhile is said to be so, and one
    // that took its number is not touched.
    forms::WriteOutcome outcome = forms::WriteOutcome::Stored;
    std::optional<DataError> failure;
    {
        // While this holds, showCurrentRow returns at once and row moves leave the boxes alone.
        // The old value comes back at the end of the block, also when an exception leaves it.
        const QScopedValueRollback hold(holdBinding_, true);
        forms::DocumentTransaction write(db_);
        addPaycheckDelete(write, *Adodc1);
        outcome = write.commit();
        failure = write.error();
        // The order matters: the failed delete is cancelled, the row is found again by its
        // bookmark, and only then are the edits set, so they land on the paycheck they belong to.
        if (outcome != forms::WriteOutcome::Stored) {
            Adodc1->cancelBatch();
            Adodc1->moveToBookmark(shown);
            for (const auto& [name, value] : edits)
                Adodc1->setValue(name, value);
        }
    }
    if (outcome == forms::WriteOutcome::DeletedElsewhere) {
        qm::ui::msgBox(qm::ui::deletedAlreadyText(QStringLiteral("paycheck")), qm::ui::vbOKOnly | qm::ui::vbExclamation,
                       qm::ui::kDataEditSaveTitle);
        // The row was deleted by someone else, so the list is read anew; the marks are cleared and
        // the list page shown further down, as after a delete made here.
        ListPaychecks();
    } else if (outcome == forms::WriteOutcome::ChangedElsewhere) {
        // Shown as stored now, what was typed on top, to be asked about again.
        followStoredRow();
        // The position was not renewed while the binding was held, so the caption is brought up to
        // date by hand.
        refreshPosition();
        return outcome;
    } else if (outcome != forms::WriteOutcome::Stored) {
        refreshPosition();
        reportSaveFailure(*failure);
        return outcome;
    } else {
        Adodc1->requery();
        // Rows count from 0. Deleting row 4, the last of five, leaves four rows and min(4, 3)
        // shows row 3, the new last one; deleting row 1 stays at 1, where the following paycheck
        // now stands.
        if (Adodc1->recordCount() > 0)
            Adodc1->setCurrentRow(std::min(row, Adodc1->recordCount() - 1));
        refreshPosition();
    }
    // The edits went with the paycheck. The marks are cleared before the tab changes, so that
    // TabStrip1_Click finds nothing to save.
    PaycheckChanged = saveRefused_ = false;
    TabStrip1->selectTab(kListTab);
    bringToFront(FrameList);
    return outcome;
}

// ---------------------------------------------------------------------------
// Paystub

void frmPayroll::CommandPrint_Click()
{
    // The stub is printed from the row and not from the boxes, so edits have to be stored before
    // it can show them.
    if (PaycheckChanged) {
        qm::ui::msgBox(kEditsText, qm::ui::vbOKOnly | qm::ui::vbExclamation, kEditsTitle);
        SavePaycheck();
        // A refused save (no bank account, a value too long) stored nothing
        // to print, nor one that let the paycheck go.
        if (PaycheckChanged)
            return;
        if (letGo_) {
            showListIfLetGo();
            return;
        }
    }
    PrintPaystub();
}

void frmPayroll::PrintPaystub()
{
    if (!Adodc1->isOpen() || Adodc1->currentRow() < 0)
        return; // no paycheck shown: nothing to print
    // Copies the fields of the row by column name, so the stub's functions need no recordset.
    PaycheckValues paycheck;
    for (int c = 0; c < Adodc1->fieldCount(); ++c)
        paycheck.insert(Adodc1->fieldName(c), Adodc1->field(Adodc1->fieldName(c)));
    ToDateSums sums = toDateSums({});
    try {
        // The payments to date are found by employee number and not by name, as the Pay to text
        // may be edited freely.
        sums = toDateSums(employeePaychecks(db_, paycheck.value(QStringLiteral("EmployeeNumber")).trimmed()));
    } catch (const DataError&) {
        // the sums cannot be read: the stub shows zero to date
    }
    PaystubCompany company;
    company.name1 = app::companyElement(1);
    company.name2 = app::companyElement(2);
    company.address1 = app::companyElement(3);
    company.address2 = app::companyElement(4);
    company.city = app::companyElement(5);
    company.state = app::companyElement(6);
    company.postal = app::companyElement(7);
    print::frmRTF::showRtf(paystubCaption(paycheck.value(QStringLiteral("DatePaycheck")),
                                          paycheck.value(QStringLiteral("Employee"))),
                           paystubRtf(paycheck, company, sums));
}

} // namespace qm::payroll
