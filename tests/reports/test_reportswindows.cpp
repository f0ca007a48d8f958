// The sales and purchase report windows offscreen: opening state, Calculate
// by exact report name, Print into a document window, "List All" and the
// period texts a window keeps.
#include <QDateEdit>
#include <gtest/gtest.h>

#include "app/openers.h"
#include "expected_texts.h"
#include "forms/periods.h"
#include "platform/forms.h"
#include "platform/ui_helpers.h"
#include "print/frmrtf.h"
#include "reports/reportsources.h"
#include "reports/reportswindows.h"
#include "reports_data.h"
#include "platform/savefailure.h"
#include "support/event_loop_watch.h"
#include "support/long_lock.h"
#include "support/scripted_dialogs.h"
#include "support/write_lock.h"
#include "support/whole_books.h"

using namespace qm::reports;
using qm::test::crlfText;
using qm::test::ScriptedDialogs;

namespace {

using qm::test::kToday;
// A report box still equal to this text means that no report was made, and a box that differs from
// it means that one was. The tests below rely on that in both directions, so the text must match
// the window's opening text exactly.
const QString kSalesPrompt = "Select Sales Report, enter dates and click 'Calculate' to create report.";
const QString kPurchasePrompt = "Select Purchase Report, enter dates and click 'Calculate' to create report.";

// C++ builds these members in the order they are declared and destroys them in reverse. The clock
// is therefore already fixed when the company is made, and the scripted dialogs go before the
// company and the clock do.
struct ReportsWindows : ::testing::Test {
    qm::test::FixedToday today{kToday};
    qm::test::ReportsCompany company;
    ScriptedDialogs dialogs;

    void SetUp() override { qm::test::showActive(qm::app::MDIMain::instance()); }
    // The order matters. Windows are closed and their pending deletes carried out before the books
    // are checked, so no report window is still at work on the file. The dialog checks come last
    // so that a message raised while closing counts too: each expected dialog must have been
    // shown, and no other.
    void TearDown() override
    {
        qm::ui::closeAll();
        qm::test::flushDeletes();
        qm::test::expectWholeBooks(company.dbPath);
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
        EXPECT_EQ(dialogs.unexpectedCount(), 0) << dialogs.shown().join('\n').toStdString();
    }

    void addSamples()
    {
        qm::test::addSalesSample(company);
        qm::test::addPurchaseSample(company);
    }

    // Each call makes a new window, even when one of the same type is already open. The reference
    // is not owned by the caller, since TearDown closes whatever is still loaded. The member is
    // public and static because the table in windowCases() calls it from outside any test.
    template <class W>
    static W& open()
    {
        W& w = qm::ui::createNew<W>();
        w.showForm();
        return w;
    }

    // A std::nullopt empties the picker instead of leaving its earlier date, which is how a test
    // asks for a period open at that end.
    static void setPeriod(DocumentReportForm& w, std::optional<QDate> from, std::optional<QDate> to)
    {
        w.DTPicker1->setValue(from);
        w.DTPicker2->setValue(to);
    }

    // The name goes straight into the combo's text, not through its list, so a test can also try
    // names the list does not have. click() runs the connected slots before it returns, so
    // TextReport can be read on the next line. Tests that need real mouse and focus handling use
    // pickFromList and clickThroughWindow instead.
    static void calculate(DocumentReportForm& w, const QString& report)
    {
        w.ComboReports->setText(report);
        w.CommandCalculate->click();
    }

    // Print document windows that are still open. A form that has been unloaded may still be found
    // among the loaded forms, so it is left out here; otherwise a closed document would be
    // counted.
    QList<qm::print::frmRTF*> documents() const
    {
        QList<qm::print::frmRTF*> out;
        for (qm::ui::Form* f : qm::ui::loadedForms())
            if (auto* d = qobject_cast<qm::print::frmRTF*>(f); d && !d->isUnloaded())
                out << d;
        return out;
    }
};

// What one of the two report windows must show on opening. Tests pick a window by its index in
// windowCases(), 0 for sales and 1 for purchases, so the order of that table is part of their
// data.
struct WindowCase {
    const char* name;
    std::function<DocumentReportForm&()> open;
    QString caption;
    QString prompt;
    QStringList reports;
};

const std::vector<WindowCase>& windowCases()
{
    // Built at the first call and kept for the whole run, so references to its elements stay
    // valid. The lambdas spell out their return type because a deduced one would drop the
    // reference and try to return a window by value, which a QObject does not allow.
    static const std::vector<WindowCase> cases = {
        {"frmReportsSales", [] () -> DocumentReportForm& { return ReportsWindows::open<frmReportsSales>(); },
         "Reports - Sales & Accounts Receivable", kSalesPrompt,
         {"Aged Receivables", "Customer Activity", "Sales by Item Category", "Sales by Item",
          "Sales by Salesperson", "Sales by Customer", "Sales by Month", "Sales by Date", "Sales Taxes"}},
        {"frmReportsVendors", [] () -> DocumentReportForm& { return ReportsWindows::open<frmReportsVendors>(); },
         "Reports - Purchases & Accounts Payable", kPurchasePrompt,
         {"Aged Payables", "Vendor Activity", "Purchases by Item Category", "Purchases by Item",
          "Purchases by Vendor", "Purchases by Month", "Purchases by Date"}},
    };
    return cases;
}

// The entries of the drop-down list only, in order. The text shown in the edit field is not among
// them unless the list holds it too, which is how the tests can tell the prompt "Select Report"
// from a report.
QStringList entries(const qm::ui::ComboBox* combo)
{
    QStringList out;
    for (int i = 0; i < combo->listCount(); ++i)
        out << combo->list(i);
    return out;
}

TEST_F(ReportsWindows, OpenWithTheReportListPromptAndThisMonth)
{
    for (const WindowCase& c : windowCases()) {
        DocumentReportForm& w = c.open();
        EXPECT_EQ(w.caption(), c.caption) << c.name;
        EXPECT_EQ(w.ComboReports->text(), "Select Report") << c.name;
        EXPECT_EQ(entries(w.ComboReports), c.reports) << c.name;
        EXPECT_EQ(w.ComboTime->text(), "This Month") << c.name;
        EXPECT_EQ(entries(w.ComboTime), qm::forms::standardPresets()) << c.name;
        EXPECT_EQ(w.DTPicker1->value(), QDate(2006, 4, 1)) << c.name;
        // "This Month" ends today and not on the last day of the month. "Last Month", tested
        // further down, runs to its last day, March 31.
        EXPECT_EQ(w.DTPicker2->value(), kToday) << c.name;
        EXPECT_EQ(w.TextReport->text(), c.prompt) << c.name;
        EXPECT_EQ(w.LabelReport->caption(), "Report") << c.name;
        EXPECT_EQ(w.ComboTime->toolTip(), "Select List Transactions or Time Period") << c.name;
        EXPECT_EQ(w.CommandPrint->toolTip(), "View Print Document") << c.name;
        // The widget must also carry its member's name as object name, since findChild looks
        // children up by that name.
        EXPECT_EQ(w.findChild<QWidget*>("ComboReports"), w.ComboReports) << c.name;
    }
}

// The report list by the keys alone, as it opens showing its prompt: Down
// comes to the first report (the prompt is no report; before, Down went to
// the second and only Up reached the first), Down and Up go through every
// report in turn and stop at the ends, and Up from the prompt comes to the
// first report too. Calculate then runs the report shown.
TEST_F(ReportsWindows, TheArrowsReachEveryReportFromThePrompt)
{
    addSamples();
    for (const WindowCase& c : windowCases()) {
        SCOPED_TRACE(c.name);
        // Each first key gets a newly opened window, because only a new one still shows the
        // prompt. The Up round ends after checking that Calculate runs the report shown; the Down
        // round goes on to walk the whole list.
        for (const Qt::Key first : {Qt::Key_Down, Qt::Key_Up}) {
            DocumentReportForm& w = c.open();
            qm::test::fitMainWindow(w);
            qm::test::clickThroughWindow(w.ComboReports->lineEdit());
            ASSERT_TRUE(qm::test::focusIn(w.ComboReports));
            ASSERT_EQ(w.ComboReports->text(), "Select Report");
            qm::test::keyThroughWindow(first);
            // The key must change the text with the list closed. An open list would take the
            // following keys itself and the walk below would test something else.
            EXPECT_FALSE(w.ComboReports->view()->isVisible());
            EXPECT_EQ(w.ComboReports->text(), c.reports.first()) << (first == Qt::Key_Up ? "Up" : "Down");
            if (first == Qt::Key_Up) {
                qm::test::clickThroughWindow(w.CommandCalculate);
                EXPECT_NE(w.TextReport->text(), c.prompt) << "the first report ran";
                continue;
            }
            // Starts with the report that the first Down reached. The loop then presses Down once
            // for each report in the list: with the nine sales reports, eight presses reach the
            // ninth and the last press must change nothing, which gives ten texts.
            QStringList down{w.ComboReports->text()};
            for (qsizetype i = 1; i <= c.reports.size(); ++i) {
                qm::test::keyThroughWindow(Qt::Key_Down);
                down << w.ComboReports->text();
            }
            // The walk up begins on the last report, where the walk down stopped. That start is
            // not recorded, so for nine reports this list gets nine texts: eight steps to the
            // first report and one press that stays there.
            QStringList up;
            for (qsizetype i = 1; i <= c.reports.size(); ++i) {
                qm::test::keyThroughWindow(Qt::Key_Up);
                up << w.ComboReports->text();
            }
            // Each report once, then no further than the last and the first.
            QStringList back(c.reports.rbegin() + 1, c.reports.rend());
            EXPECT_EQ(down, c.reports + QStringList{c.reports.last()});
            // The reversed list begins one past the last report because the walk started there.
            // For the sales window that is eight names, from the eighth back to the first, and the
            // first once more for the key press that has nowhere to go.
            EXPECT_EQ(up, back + QStringList{c.reports.first()});
        }
    }
}

TEST_F(ReportsWindows, CalculateRunsOnlyAReportNamedExactly)
{
    addSamples();
    // Near misses for the name comparison: the prompt itself, wrong capitals, a trailing blank,
    // and a report that exists but belongs to the other window. All of them must leave the prompt
    // in the box, and no dialog may appear, as TearDown would count it as unexpected.
    struct Case {
        size_t window;
        QString text;
    } cases[] = {{0, "Select Report"}, {0, "sales by customer"}, {0, "Sales by Customer "},
                 {0, "Aged Payables"},  {1, "Sales Taxes"},       {1, "purchases by vendor"}};
    for (const Case& c : cases) {
        DocumentReportForm& w = windowCases()[c.window].open();
        calculate(w, c.text);
        EXPECT_EQ(w.TextReport->text(), windowCases()[c.window].prompt) << c.text.toStdString();
    }
}

TEST_F(ReportsWindows, CalculateUnderALockThatStopsReadsWaitsWithTheWindowAliveAndMakesTheReport)
{
    // Taken before anything else so that it covers the whole test; the checks below compare
    // measured times with the time the lock is held.
    qm::test::RealLockWaits realWaits;
    addSamples();
    auto& w = open<frmReportsSales>();
    qm::test::fitMainWindow(w);
    ASSERT_TRUE(qm::test::pickFromList(w.ComboReports, "Sales by Customer"));
    qm::test::clickThroughWindow(w.CommandCalculate);
    const QString report = w.TextReport->text();
    ASSERT_NE(report, kSalesPrompt);
    // Emptied after the report was copied, so that the comparison at the end can only hold if the
    // second Calculate made the report again. Without this the text of the first run would pass.
    w.TextReport->setText(QString());

    // A restore elsewhere: not even reads go through for a second.
    qm::test::WriteLock lock(company.dir.filePath("DB.mdb"), qm::test::WriteLock::Exclusive);
    // The lock is let go from within the wait, after the given time, because the click below does
    // not return until Calculate is finished. Releasing it on a line after the click would come
    // too late.
    lock.releaseOnceWaited(qm::test::kLockHeldMs);
    qm::test::EventLoopWatch watch;
    qm::test::clickThroughWindow(w.CommandCalculate);
    EXPECT_GE(watch.elapsedMs(), qm::test::kLockHeldMs) << "Calculate waited for the lock";
    // Ticks counted during the wait show that the event loop kept running, and the longest gap
    // between them must stay under the limit. A wait that simply blocked would still pass the
    // check of the elapsed time above.
    EXPECT_GT(watch.ticksInWaits(), 0);
    EXPECT_LT(watch.longestInWaitsMs(), qm::test::kLoopStillMs);
    EXPECT_EQ(w.TextReport->text(), report);
}

// Under a lock that outlasts the program's wait, whether the other
// workstation lets reads through or not: a Calculate the lock refuses waits
// once, showing it, and says "Database Locked" once while the other still
// holds the file; the report box then shows no report rather than the one
// before under the name the report list shows now. One that reads through
// makes its report at once.
class ReportsLongLock : public ReportsWindows, public ::testing::WithParamInterface<qm::test::WriteLock::Kind> {};

TEST_P(ReportsLongLock, CalculateWaitsOnceAndLeavesTheBoxAndTheReportNameSayingTheSame)
{
    qm::test::RealLockWaits realWaits;
    addSamples();
    auto& w = open<frmReportsSales>();
    qm::test::fitMainWindow(w);
    // A failed ASSERT_TRUE returns from the function it stands in, so here it leaves this lambda
    // before the click and not the whole test. It also needs that function to return void.
    const auto calculateByMouse = [&w](const QString& report) {
        ASSERT_TRUE(qm::test::pickFromList(w.ComboReports, report));
        qm::test::clickThroughWindow(w.CommandCalculate);
    };
    calculateByMouse("Sales by Customer");
    const QString byCustomer = w.TextReport->text();
    // A second report is put in the box so that the locked Calculate has three distinct outcomes:
    // the old aged text, the prompt, or the customer report. If the box already held the customer
    // report, a stale text could not be told from a new one.
    calculateByMouse("Aged Receivables");
    ASSERT_NE(w.TextReport->text(), byCustomer);

    // Of the three kinds of lock only Exclusive keeps readers out. Under Reserved and Reading the
    // report is made while the lock is held, so no wait and no message are expected there.
    const bool refused = GetParam() == qm::test::WriteLock::Exclusive;
    qm::test::expectOneWaitSaidWhileHeld(dialogs, company.dbPath, GetParam(), refused,
                                         [&] { calculateByMouse("Sales by Customer"); });
    // The list keeps the name chosen under the lock in both outcomes, so the box must not go on
    // showing the aged report below it: it holds either the prompt or the report of that name.
    EXPECT_EQ(w.ComboReports->text(), "Sales by Customer");
    EXPECT_EQ(w.TextReport->text(), refused ? kSalesPrompt : byCustomer);
    // The same choice must work again afterwards, so a refused Calculate leaves nothing behind in
    // the window that blocks the next one.
    calculateByMouse("Sales by Customer");
    EXPECT_EQ(w.TextReport->text(), byCustomer);
}

// The generator names each test after its lock kind, so a failure tells which lock it was.
INSTANTIATE_TEST_SUITE_P(Locks, ReportsLongLock,
                         ::testing::Values(qm::test::WriteLock::Reserved, qm::test::WriteLock::Exclusive,
                                           qm::test::WriteLock::Reading),
                         [](const auto& info) { return std::string(qm::test::lockKindName(info.param)); });

TEST_F(ReportsWindows, CalculateShowsEachReportInItsFontSize)
{
    addSamples();
    // The expected lists are held by pointer, so the table copies none of the long texts. The two
    // aged reports are the ones shown at 8 points; the others use 10.
    struct Case {
        size_t window;
        QString report;
        const QStringList* expected;
        int size;
    } cases[] = {
        {0, "Aged Receivables", &qm::test::kAgedReceivables, 8},
        {0, "Customer Activity", &qm::test::kCustomerActivity, 10},
        {0, "Sales by Item Category", &qm::test::kSalesByItemCategory, 10},
        {0, "Sales by Item", &qm::test::kSalesByItem, 10},
        {0, "Sales by Salesperson", &qm::test::kSalesBySalesperson, 10},
        {0, "Sales by Customer", &qm::test::kSalesByCustomer, 10},
        {0, "Sales by Month", &qm::test::kSalesByMonth, 10},
        {0, "Sales by Date", &qm::test::kSalesByDate, 10},
        {0, "Sales Taxes", &qm::test::kSalesTaxes, 10},
        {1, "Aged Payables", &qm::test::kAgedPayables, 8},
        {1, "Vendor Activity", &qm::test::kVendorActivity, 10},
        {1, "Purchases by Item Category", &qm::test::kPurchasesByItemCategory, 10},
        {1, "Purchases by Item", &qm::test::kPurchasesByItem, 10},
        {1, "Purchases by Vendor", &qm::test::kPurchasesByVendor, 10},
        {1, "Purchases by Month", &qm::test::kPurchasesByMonth, 10},
        {1, "Purchases by Date", &qm::test::kPurchasesByDate, 10},
    };
    // Each window is opened once and used for all its reports. The size must therefore also change
    // back: in the sales window Aged Receivables sets 8 and Customer Activity, the next case, must
    // return to 10.
    DocumentReportForm* windows[2] = {&windowCases()[0].open(), &windowCases()[1].open()};
    for (DocumentReportForm* w : windows)
        setPeriod(*w, QDate(2006, 1, 1), QDate(2006, 4, 30));
    for (const Case& c : cases) {
        DocumentReportForm& w = *windows[c.window];
        calculate(w, c.report);
        EXPECT_EQ(w.TextReport->text(), crlfText(*c.expected)) << c.report.toStdString();
        EXPECT_EQ(w.TextReport->font().pointSizeF(), c.size) << c.report.toStdString();
        // The family asked for may be found in family() or in the list from families(), so either
        // is accepted.
        EXPECT_TRUE(w.TextReport->font().family().contains("Courier", Qt::CaseInsensitive)
                    || w.TextReport->font().families().join(',').contains("Courier New"));
    }
}

TEST_F(ReportsWindows, PrintFollowsTheReportListAsItStandsNow)
{
    addSamples();
    frmReportsSales& sales = open<frmReportsSales>();
    setPeriod(sales, QDate(2006, 1, 1), QDate(2006, 4, 30));

    // Before any report: the prompt, titled by the list's text.
    qm::print::frmRTF& first = sales.CommandPrint_Click();
    EXPECT_EQ(first.caption(), "Select Report");
    EXPECT_EQ(first.text(), kSalesPrompt);
    EXPECT_EQ(first.ComboFontSize->text(), "10");

    calculate(sales, "Aged Receivables");
    qm::print::frmRTF& aged = sales.CommandPrint_Click();
    EXPECT_EQ(aged.caption(), "Aged Receivables");
    EXPECT_EQ(aged.ComboFontName->text(), "Courier New");
    EXPECT_EQ(aged.ComboFontSize->text(), "8");
    EXPECT_EQ(aged.text(), crlfText(qm::test::kAgedReceivables));

    // Another name chosen, nothing computed: the aged text at size 10.
    sales.ComboReports->setText("Sales by Item");
    // Caption and font size come from the name in the list at this moment, while the body is
    // whatever the report box holds. Here the two disagree: the title says "Sales by Item" and the
    // text is still the aged report.
    qm::print::frmRTF& other = sales.CommandPrint_Click();
    EXPECT_EQ(other.caption(), "Sales by Item");
    EXPECT_EQ(other.ComboFontSize->text(), "10");
    EXPECT_EQ(other.text(), crlfText(qm::test::kAgedReceivables));

    // What the user typed into the report box goes as it is.
    sales.TextReport->setText(QString());
    EXPECT_EQ(sales.CommandPrint_Click().text(), QString());

    frmReportsVendors& vendors = open<frmReportsVendors>();
    vendors.ComboReports->setText("Aged Payables");
    EXPECT_EQ(vendors.CommandPrint_Click().ComboFontSize->text(), "8");
    // The size also depends on the window: "Aged Receivables" gives 8 in the sales window, but it
    // is no report of the purchase window and gets 10 here.
    vendors.ComboReports->setText("Aged Receivables");
    EXPECT_EQ(vendors.CommandPrint_Click().ComboFontSize->text(), "10");

    // Each print opened a window of its own and none was reused: four from the sales window and
    // two from the purchase window.
    EXPECT_EQ(documents().size(), 6);
}

// Goes through the button's own signal, so it fails if the button is no longer connected, which
// the direct calls above would not notice.
TEST_F(ReportsWindows, PrintButtonOpensADocumentWindow)
{
    frmReportsSales& w = open<frmReportsSales>();
    w.CommandPrint->click();
    ASSERT_EQ(documents().size(), 1);
    EXPECT_EQ(documents().first()->caption(), "Select Report");
}

TEST_F(ReportsWindows, ListAllRunsFromTheEarliestDocumentOfTheWindowsTables)
{
    // Each case fills a company and gives the From date that "List All" must find. The earliest
    // date wins over all document tables of the window: with only a credit memo of 20040301, the
    // period starts on March 1, 2004. Without a document of the window's own kind it starts today,
    // as the last case shows for a purchase window over a company that has sales only.
    struct Case {
        const char* what;
        size_t window;
        std::function<void(qm::test::ReportsCompany&)> fill;
        QDate from;
    } cases[] = {
        {"sales sample", 0, [](auto& c) { qm::test::addSalesSample(c); }, QDate(2005, 12, 15)},
        {"a blank DateSort changes nothing", 0,
         [](auto& c) {
             qm::test::addSalesSample(c);
             c.receipt("0000000009", " ", "Late", "Cash Sales Receipt", " ", "1.00", "0.00", "1.00");
         },
         QDate(2005, 12, 15)},
        {"an early credit memo", 0,
         [](auto& c) { c.creditMemo("0000000001", "20040301", "Early", " ", "1.00", "0.00", "1.00"); },
         QDate(2004, 3, 1)},
        {"no sales documents", 0, [](auto& c) { qm::test::addPurchaseSample(c); }, kToday},
        {"purchase sample", 1, [](auto& c) { qm::test::addPurchaseSample(c); }, QDate(2006, 1, 10)},
        {"sales documents do not count", 1,
         [](auto& c) {
             qm::test::addSalesSample(c);
             c.vendorReturn("0000000001", "20050115", "Acme", "1.00");
         },
         QDate(2005, 1, 15)},
        {"no purchase documents", 1, [](auto& c) { qm::test::addSalesSample(c); }, kToday},
    };
    for (const Case& c : cases) {
        // A new company for each case, so no documents of an earlier case can move the earliest
        // date. It is made before the window is opened, and the expected dates come from its rows,
        // not from the fixture's own company.
        qm::test::ReportsCompany fresh;
        c.fill(fresh);
        DocumentReportForm& w = windowCases()[c.window].open();
        // Choosing by index runs the combo's change handling, which fills in the pickers. The
        // index is looked up by text so that the test does not depend on the order of the presets.
        w.ComboTime->setListIndex(w.ComboTime->findText("List All"));
        EXPECT_EQ(w.ComboTime->text(), "List All") << c.what;
        EXPECT_EQ(w.DTPicker1->value(), c.from) << c.what;
        EXPECT_EQ(w.DTPicker2->value(), kToday) << c.what;
        // Choosing computes nothing.
        EXPECT_EQ(w.TextReport->text(), windowCases()[c.window].prompt) << c.what;
    }
}

TEST_F(ReportsWindows, PickerChangedByHandMeansListTransactions)
{
    frmReportsSales& w = open<frmReportsSales>();
    w.ComboTime->setListIndex(w.ComboTime->findText("Last Month"));
    EXPECT_EQ(w.DTPicker1->value(), QDate(2006, 3, 1));
    EXPECT_EQ(w.DTPicker2->value(), QDate(2006, 3, 31));
    // The date is set on the inner edit control to act as a change made by hand. Only From moves,
    // by four days; the preset no longer describes the period, so the list switches to "List
    // Transactions" while To keeps March 31.
    w.DTPicker1->dateEdit()->setDate(QDate(2006, 3, 5));
    EXPECT_EQ(w.ComboTime->text(), "List Transactions");
    EXPECT_EQ(w.DTPicker2->value(), QDate(2006, 3, 31));
}

TEST_F(ReportsWindows, PeriodTextsCarryOverWhileAPickerHoldsNoDate)
{
    addSamples();
    frmReportsSales& w = open<frmReportsSales>();
    // This first run with both dates is what leaves "January 1, 2006" behind in the window's
    // period texts. The run without a From date below depends on it.
    setPeriod(w, QDate(2006, 1, 1), QDate(2006, 4, 30));
    calculate(w, "Sales by Month");
    const QString withDates = w.TextReport->text();

    // No From date: every document up to April 30 counts, the line keeps
    // "January 1, 2006".
    setPeriod(w, std::nullopt, QDate(2006, 4, 30));
    calculate(w, "Sales by Month");
    // The period stands in the third line, index 2. Its 40 characters after 15 blanks are what
    // centering in 70 columns gives: (70 - 40) / 2 = 15.
    const QStringList lines = w.TextReport->text().split("\r\n");
    EXPECT_EQ(lines.value(2), "               January 1, 2006  Through  April 30, 2006");
    EXPECT_NE(w.TextReport->text(), withDates); // December 2005 now counts
    EXPECT_TRUE(lines.contains(
        "December  2005                12.00             0.00            12.00"));
    EXPECT_EQ(w.periodTexts().from, "January 1, 2006");

    // Another window starts with empty texts.
    frmReportsSales& other = open<frmReportsSales>();
    // With both texts empty only the 11 characters of "  Through  " are left, and (70 - 11) / 2
    // rounded down gives the 29 blanks. The first window's texts must not show up here, and the
    // last check makes sure that this run did not clear them either.
    setPeriod(other, std::nullopt, std::nullopt);
    calculate(other, "Sales by Month");
    EXPECT_EQ(other.TextReport->text().split("\r\n").value(2), QString(29, ' ') + "  Through  ");
    EXPECT_EQ(w.periodTexts().from, "January 1, 2006");
}

TEST_F(ReportsWindows, AFailedReadIsToldAndKeepsTheText)
{
    frmReportsSales& w = open<frmReportsSales>();
    const QString missing = "FILEDSN=" + company.dir.filePath("Missing.dsn");
    QString detail;
    // The same failing connection is opened here first to learn the reason it gives. The expected
    // dialog can then be written without fixing that text in the test, and the assertion below
    // makes sure that the connection really failed.
    try {
        openReportConnection(missing);
    } catch (const qm::data::DataError& e) {
        detail = e.message();
    }
    ASSERT_FALSE(detail.isEmpty());
    // Calculate takes its connection from the main window, so changing the string here is enough
    // to make the read fail in a window that is already open.
    qm::app::MDIMain::instance().ConnectString = missing;
    dialogs.expect("The company database could not be read.\r\n" + detail, "Sales by Customer", qm::ui::vbOK);
    calculate(w, "Sales by Customer");
    EXPECT_EQ(w.TextReport->text(), kSalesPrompt);
    // The pointer must be back to normal after a failure too, not only after a finished report.
    EXPECT_EQ(qm::ui::mousePointer(), qm::ui::MousePointer::Default);
}

// Another workstation holding the file: Calculate says so in the program's
// own words, not the file's path and SQLite's, and keeps the text.
TEST_F(ReportsWindows, CalculateUnderALockSaysTheDatabaseIsLocked)
{
    addSamples();
    frmReportsSales& w = open<frmReportsSales>();
    // Held until release() below. The second Calculate then shows that the window needs no
    // reopening to make its report.
    qm::test::WriteLock lock(company.dir.filePath("DB.mdb"), qm::test::WriteLock::Exclusive);
    dialogs.expect(qm::ui::kLockedMessage, "Database Locked", qm::ui::vbOK, qm::ui::vbOKOnly + qm::ui::vbInformation);
    calculate(w, "Sales by Customer");
    EXPECT_EQ(w.TextReport->text(), kSalesPrompt);
    lock.release();
    calculate(w, "Sales by Customer");
    EXPECT_NE(w.TextReport->text(), kSalesPrompt);
}

TEST_F(ReportsWindows, MenuNamesOpenANewWindowEveryTime)
{
    // Must come before the windows are opened by name, since this is what makes the two names
    // known to openWindow.
    registerReportWindows();
    for (const char* name : {"frmReportsSales", "frmReportsVendors"}) {
        ASSERT_TRUE(qm::app::openWindow(name, qm::app::OpenKind::NewCascade));
        ASSERT_TRUE(qm::app::openWindow(name, qm::app::OpenKind::NewCascade));
    }
    int sales = 0, vendors = 0;
    for (qm::ui::Form* f : qm::ui::loadedForms()) {
        // The condition adds 1 when it holds and 0 otherwise. The cast sorts the forms by type,
        // and forms already unloaded are not counted. Two of each are expected because the second
        // call must open another window and not bring back the first.
        sales += qobject_cast<frmReportsSales*>(f) && !f->isUnloaded();
        vendors += qobject_cast<frmReportsVendors*>(f) && !f->isUnloaded();
    }
    EXPECT_EQ(sales, 2);
    EXPECT_EQ(vendors, 2);
}

TEST_F(ReportsWindows, ReportOperationsRunTheirOwnReport)
{
    addSamples();
    frmReportsSales& sales = open<frmReportsSales>();
    setPeriod(sales, QDate(2006, 1, 1), QDate(2006, 4, 30));
    // The list still shows "Select Report" at this point. Called by name, the operation makes its
    // own report whatever the list says, and only the period is taken from the window.
    sales.CalculateSalesTaxes();
    EXPECT_EQ(sales.TextReport->text(), crlfText(qm::test::kSalesTaxes));
    frmReportsVendors& vendors = open<frmReportsVendors>();
    setPeriod(vendors, QDate(2006, 1, 1), QDate(2006, 4, 30));
    vendors.CalculatePurchasesByVendor();
    EXPECT_EQ(vendors.TextReport->text(), crlfText(qm::test::kPurchasesByVendor));
}

} // namespace
