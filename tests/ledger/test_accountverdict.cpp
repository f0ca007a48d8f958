// One verdict of which account a text names, from the books to the reports:
// the worked examples stored in a company whose chart words some accounts
// otherwise, rebuilt and shown by the report windows; each text judged alike
// by the reports, the log-in's notice and the journal window; the notice
// naming every text the chart lacks, the bank accounts too.
#include <QApplication>
#include <QDialog>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "app/accountentry.h"
#include "forms/periodspicker.h"
#include "ledger/frmgeneraljournal.h"
#include "ledger/frmloadgjtxt.h"
#include "ledger/generaljournal.h"
#include "ledger/journalbuilder.h"
#include "ledger/journalfile.h"
#include "ledger/report_journal.h"
#include "ledger/reportwindows.h"
#include "ledger/statements.h"
#include "platform/ui_helpers.h"
#include "platform/usformat.h"
#include "reportwindows_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/whole_books.h"
#include "worked_examples.h"

using namespace qm::ledger;
using qm::test::kReportCaption;
using qm::test::ScriptedDialogs;

namespace {

QString sp(int n) { return QString(n, QLatin1Char(' ')); }
QString us(int n) { return QString(n, QLatin1Char('_')); }

QString text(const QStringList& lines)
{
    QString s;
    for (const QString& l : lines)
        s += l + QStringLiteral("\r\n");
    return s;
}

// Names the first line that differs.
void expectText(const QString& actual, const QString& expected)
{
    if (actual == expected)
        return;
    const QStringList a = actual.split(QStringLiteral("\r\n"));
    const QStringList e = expected.split(QStringLiteral("\r\n"));
    for (qsizetype i = 0; i < std::max(a.size(), e.size()); ++i) {
        const QString al = a.value(i, QStringLiteral("<none>")), el = e.value(i, QStringLiteral("<none>"));
        if (al != el) {
            ADD_FAILURE() << "line " << i + 1 << "\n  actual   [" << al.toStdString() << "]\n  expected ["
                          << el.toStdString() << "]";
            return;
        }
    }
    ADD_FAILURE() << "texts differ outside the lines";
}

// The first dialog that comes on show while it lives: its name and the
// text of its scrolling message, when it has one.
class BoxShown : public QObject {
public:
    BoxShown() { qApp->installEventFilter(this); }
    ~BoxShown() override { qApp->removeEventFilter(this); }
    QString name, text;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QDialog*>(watched);
        if (event->type() == QEvent::Show && box && name.isEmpty()) {
            name = box->objectName();
            if (auto* view = box->findChild<QPlainTextEdit*>(QStringLiteral("MessageText")))
                text = view->toPlainText();
        }
        return false;
    }
};

struct VerdictCompany : ::testing::Test {
    qm::test::FixedToday today{QDate(2026, 3, 15)};
    qm::test::LedgerCompany company;
    qm::test::DefaultsWindowSpy defaults;
    ScriptedDialogs dialogs;

    void SetUp() override { qm::test::showActive(qm::app::MDIMain::instance()); }
    void TearDown() override
    {
        qm::ui::closeAll();
        qm::test::flushDeletes();
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
        EXPECT_EQ(defaults.shown, 0);
    }

    // Each journal line stored as a line of a general journal entry, its
    // texts and amount as the line holds them.
    void storeAsJournalEntries(const QStringList& lines)
    {
        int row = 0;
        for (const QString& line : lines) {
            const QStringList f = line.split(u'|');
            company.addJournalRow(QStringLiteral("%1").arg(++row, 10, 10, QLatin1Char('0')), f.at(0), f.at(2),
                                  f.at(3), f.at(4), f.at(5));
        }
    }

    // The log-in's rebuild and its notice, in the builder's window.
    void logInRebuild()
    {
        frmLoadGJtxt& w = qm::ui::instance<frmLoadGJtxt>();
        w.showForm();
        w.tmrTimer_Timer();
        EXPECT_TRUE(w.isUnloaded());
        qm::test::flushDeletes();
    }

    template <class W>
    QString reportOf(const QDate& from, const QDate& to)
    {
        W& w = qm::ui::createNew<W>();
        w.showForm();
        qm::test::fitMainWindow(w);
        if (w.periodPicker())
            w.periodPicker()->setDates({from, to});
        else
            w.DTPicker1->setValue(to);
        qm::test::clickThroughWindow(w.CommandCalculate);
        return w.TextReport->text();
    }
};

// The example's accounts in the chart, the default chart's words kept
// where it has the account already (401 "Sales", 501 "Purchases", 530
// "Payroll Taxes Expense").
struct WorkedExamplesInTheBooks : VerdictCompany {
    void SetUp() override
    {
        VerdictCompany::SetUp();
        auto c = company.open();
        c.execute("INSERT INTO ChartofAccounts (AccountNumber, AccountType, AccountCategory, AccountDescription) "
                  "VALUES ('301', 'OWNER`S EQUITY', 'OWNER`S EQUITY', 'Owner`s Capital'), "
                  "('420', 'REVENUES', 'OTHER REVENUES', 'Interest Income')");
    }
};

// The trial balance of the balance sheet's example: every account under the
// text its lines carry (401 under "401 Sales Income", though the chart
// calls it "Sales"), a negative expense in the debit column, the columns'
// totals equal.
TEST_F(WorkedExamplesInTheBooks, TheTrialBalanceLabelsEachAccountByItsLinesText)
{
    storeAsJournalEntries(qm::test::kBalanceSheetExample);
    logInRebuild();
    const QStringList expected = {
        sp(28) + "Sample Company", sp(28) + "Trail Balance", sp(28) + "April 19, 2006", us(69),
        "", "Assets", "", "   Cash Related Accounts",
        sp(6) + "103 Undeposited Funds" + sp(23) + "5,000.00",
        sp(41) + us(17), sp(41) + "Total    5,000.00",
        "", "   Receivables",
        sp(6) + "122 Accounts Receivable" + sp(21) + "1,200.00",
        sp(41) + us(17), sp(41) + "Total    1,200.00",
        "", "   Equipment",
        sp(6) + "181 Office Equipment" + sp(24) + "2,500.00",
        sp(41) + us(17), sp(41) + "Total    2,500.00",
        sp(34) + us(24), sp(34) + "Total Assets    8,700.00",
        "", "Liabilities", "", "   Short-term Payables",
        sp(6) + "202 Accounts Payable" + sp(35) + "1,000.00",
        sp(52) + us(17), sp(52) + "Total    1,000.00",
        "", "   Sales Tax",
        sp(6) + "231 Sales Tax Payable" + sp(37) + "96.00",
        sp(55) + us(14), sp(55) + "Total    96.00",
        sp(40) + us(29), sp(40) + "Total Liabilities    1,096.00",
        "", "Owner`s Equity", "", "   Owner`s Equity",
        sp(6) + "301 Owner`s Capital" + sp(36) + "6,000.00",
        sp(52) + us(17), sp(52) + "Total    6,000.00",
        sp(37) + us(32), sp(37) + "Total Owner`s Equity    6,000.00",
        "", "Revenues", "", "   Operating Revenues",
        sp(6) + "401 Sales Income" + sp(39) + "3,000.00",
        sp(52) + us(17), sp(52) + "Total    3,000.00",
        sp(43) + us(26), sp(43) + "Total Revenues    3,000.00",
        "", "Operating Expenses", "", "   Selling Expenses",
        sp(6) + "511 Wages and Salaries Expense" + sp(12) + "(1,396.00)",
        sp(39) + us(19), sp(39) + "Total    (1,396.00)",
        sp(20) + us(38), sp(20) + "Total Operating Expenses    (1,396.00)",
        "", "",
        sp(29) + us(29), sp(29) + "Total Debit Column  10,096.00",
        "",
        sp(39) + us(30), sp(39) + "Total Credit Column  10,096.00",
        "",
    };
    expectText(reportOf<frmTrialBalance>({}, QDate(2006, 4, 19)), text(expected));
}

// The other worked examples, stored likewise: each window shows over the
// company what its report makes of the example's lines as they stand (the
// Part's text, which the report tests hold it to). The chart calls 401
// "Sales", 501 "Purchases" and 530 "Payroll Taxes Expense": the lines keep
// their own words.
TEST_F(WorkedExamplesInTheBooks, TheStatementsShowEachAccountUnderItsLinesText)
{
    const QString caption = kReportCaption;
    {
        SCOPED_TRACE("income statement");
        storeAsJournalEntries(qm::test::kIncomeStatementExample);
        logInRebuild();
        const QDate from(2004, 1, 1), to(2004, 3, 31);
        const QString shown = reportOf<frmIncomeStatement>(from, to);
        expectText(shown, incomeStatementReport(parseJournalLines(qm::test::kIncomeStatementExample), caption, from, to));
        EXPECT_TRUE(shown.contains(sp(6) + "501 Cost of Goods Sold" + sp(20) + "(4,000.00)\r\n"));
    }
    company.open().execute("DELETE FROM GeneralJournal");
    {
        SCOPED_TRACE("general journal report");
        storeAsJournalEntries(qm::test::kGeneralJournalExample);
        logInRebuild();
        const QDate from(2006, 4, 1), to(2006, 4, 30);
        const QString shown = reportOf<frmGeneralJournalReport>(from, to);
        expectText(shown, generalJournalReport(parseJournalLines(qm::test::kGeneralJournalExample), caption, from, to));
        EXPECT_TRUE(shown.contains("            Sales Income           401                         100.00\r\n"));
    }
    company.open().execute("DELETE FROM GeneralJournal");
    {
        SCOPED_TRACE("balance sheet");
        storeAsJournalEntries(qm::test::kBalanceSheetExample);
        logInRebuild();
        const QDate asOf(2006, 4, 19);
        expectText(reportOf<frmBalanceSheet>({}, asOf),
                   balanceSheetReport(parseJournalLines(qm::test::kBalanceSheetExample), caption, asOf));
    }
}

// ---- Each text judged alike by the reports, the notice and the journal ----

struct TextCase {
    const char* name;
    const char* stored;  // line 2 of GJ-1, as another program or an older window left it
    const char* account; // the chart's account it names; nullptr: none
    const char* label;   // the trial balance's line of it
};

void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.name;
}

const TextCase kTextCases[] = {
    {"ChartsOwnText", "401 Sales", "401 Sales", "401 Sales"},
    {"OtherWordsAfterItsNumber", "401 Sales Income", "401 Sales", "401 Sales Income"},
    {"ItsNumberAlone", "401", "401 Sales", "401 Sales"},
    {"ItsNameAlone", "sales", "401 Sales", "401 Sales"},
    {"BlanksAround", " 401 Sales Income ", "401 Sales", "401 Sales"},
    {"ItsNumberWrittenOtherwise", "401.10 Returns", "401.1 Sales Returns and Allowances", "401.10 Returns"},
    {"ANumberTheChartLacks", "108 Gone Bank", nullptr, "108 Gone Bank"},
    {"ANumberAlone", "9", nullptr, "\"9\""},
    {"AWordNamingNothing", "Gone", nullptr, "\"Gone\""},
};

struct OneVerdict : VerdictCompany, ::testing::WithParamInterface<TextCase> {};

// The text is line 2 of GJ-1 (101 Cash 10.00 / the text 10.00). The log-in's
// notice names it when it names no account; the trial balance puts its
// amount on the line of that account by number, or on one of no account of
// the chart; the journal window, an explanation edited and left, stores the
// entry, its text unchanged, or refuses it naming that text.
TEST_P(OneVerdict, TheReportsTheNoticeAndTheJournalWindowSayTheSame)
{
    const TextCase& c = GetParam();
    const QString stored = QString::fromUtf8(c.stored);
    const std::optional<QString> account =
        c.account ? std::optional<QString>(QString::fromUtf8(c.account)) : std::nullopt;
    company.addJournalRow("0000000001", "20260310", "GJ-1", "101 Cash", "March sales", "10.00");
    company.addJournalRow("0000000002", "20260310", "GJ-1", stored, "March sales", "10.00");

    // The notice.
    if (!account)
        dialogs.expect("These entries name no account of the Chart of Accounts; they are posted under the text they "
                       "hold until it is corrected:\r\nGJ-1: \"" + stored + "\" 10.00",
                       "Accounting Data", qm::ui::vbOK);
    logInRebuild();
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();

    // The reports: the line holding the 10.00 that is not 101's.
    const QString report = reportOf<frmTrialBalance>({}, QDate(2026, 3, 31));
    const QRegularExpression item(QStringLiteral("^      (\\S.*\\S) +(\\S+)$"));
    QStringList lines;
    for (const QString& line : report.split(QStringLiteral("\r\n")))
        if (const auto m = item.match(line); m.hasMatch() && m.captured(1) != "101 Cash" && m.captured(2) == "10.00")
            lines << m.captured(1);
    ASSERT_EQ(lines.size(), 1) << report.toStdString();
    EXPECT_EQ(lines.first(), QString::fromUtf8(c.label));
    const QString number = lines.first().section(u' ', 0, 0);
    bool charted = false;
    for (const auto& row : company.open().query("SELECT AccountNumber FROM ChartofAccounts").rows)
        if (qm::us::isNumeric(number) && qm::us::toDouble(row.first().toString()) == qm::us::toDouble(number))
            charted = true;
    EXPECT_EQ(charted, account.has_value()) << "the trial balance's verdict";
    if (account) {
        EXPECT_EQ(qm::us::toDouble(number), qm::us::toDouble(account->section(u' ', 0, 0)));
        EXPECT_TRUE(report.contains("Total Debit Column  10.00\r\n")) << report.toStdString();
    }

    // The journal window.
    auto& gj = qm::ui::instance<frmGeneralJournal>();
    gj.showForm();
    qm::test::fitMainWindow(gj);
    ASSERT_TRUE(qm::test::pickFromList(gj.ComboTime, "This Month"));
    qm::test::clickTab(gj.TabStrip1, 1);
    ASSERT_EQ(gj.LabelDocRef->caption(), "GJ-1");
    qm::test::Typist typist;
    typist.answering([&] { qm::test::clickThroughWindow(gj.TextExplanation); });
    typist.press({QKeyCombination(Qt::Key_End)});
    typist.type(" banked");
    if (!account)
        dialogs.expect(qm::app::rowWithoutAccountMessage("Line 2", stored), qm::ledger::GeneralJournalTitle, qm::ui::vbOK);
    typist.press({QKeyCombination(Qt::Key_Tab)});
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
    auto c2 = company.open();
    const auto explanations = c2.query("SELECT Explanation, Description FROM GeneralJournal ORDER BY strNumber");
    ASSERT_EQ(explanations.rows.size(), 2);
    EXPECT_EQ(explanations.text(0, "Explanation"), account ? "March sales banked" : "March sales");
    EXPECT_EQ(explanations.text(1, "Description"), stored) << "a box passed through keeps the line's words";
    if (!account) {
        // The line mended from the chart stores the entry whole.
        EXPECT_TRUE(qm::test::focusIn(gj.ComboChartofAccounts));
        ASSERT_TRUE(qm::test::pickFromList(gj.ComboChartofAccounts, "401 Sales"));
        EXPECT_EQ(c2.query("SELECT Explanation FROM GeneralJournal WHERE strNumber = '0000000001'").rows.first().first(),
                  "March sales banked");
    }
    // Back to the list: the entry balances, whatever words its lines hold.
    qm::test::clickTab(gj.TabStrip1, 0);
    EXPECT_EQ(gj.TabStrip1->selectedIndex(), 0);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
    qm::test::expectWholeBooks(company.dbPath);
}

INSTANTIATE_TEST_SUITE_P(Texts, OneVerdict, ::testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The notice ------------------------------------------------------------

// A bank account that left the chart names no account wherever it stands: a
// payment's, a deposit's and a paycheck's own bank account are named as the
// accounts they post to are. With many such entries the notice still names
// each one: it comes in a box that scrolls, holding them all.
TEST_F(VerdictCompany, TheNoticeNamesEveryTextTheChartLacksBankAccountsIncluded)
{
    auto c = company.open();
    const QString gone = "108 Gone Bank";
    c.execute("INSERT INTO BankTrans (strNumber, BankTrans, BankAccount, Type, DateSort, DateTrans, Payee, "
              "NumberTrans, Account, Payment) VALUES ('0000000001', 'Bt-1', ?, 'P', '20260302', '03/02/26', "
              "'Landlord', '1001', '521 Rent Expense', '40.00')",
              {gone});
    c.execute("INSERT INTO BankTrans (strNumber, BankTrans, BankAccount, Type, DateSort, DateTrans) "
              "VALUES ('0000000002', 'Bt-2', ?, 'D', '20260303', '03/03/26')",
              {gone});
    c.execute("INSERT INTO BankDeposits (strNumber, BankTrans, BankAccount, DateSort, DateTrans, DocRef, Payee, "
              "Account, Amount) VALUES ('0001', '0000000002', ?, '20260303', '03/03/26', ' ', 'Acme', "
              "'401 Sales', '25.00')",
              {gone});
    c.execute("INSERT INTO Paychecks (strNumber, DateSort, DatePaycheck, Employee, BankAccount, BankNumber, "
              "GrossWages, EICAdvance, FICA, FedIncomeTax, StateIncomeTax, LocalIncomeTax, Dental, Medical, "
              "K401plan, MedicalReimb, ChildCare, OtherDeductions, OtherContrib, NetWages) VALUES ('0000000001', "
              "'20260304', '03/04/26', 'Lee', ?, '3', '150.00', '0.00', '0.00', '0.00', '0.00', '0.00', '0.00', "
              "'0.00', '0.00', '0.00', '0.00', '0.00', '0.00', '150.00')",
              {gone});
    QStringList notes = {"Bt-2: \"108 Gone Bank\" 25.00", "Bt-1: \"108 Gone Bank\" 40.00",
                         "Pc-1: \"108 Gone Bank\" 150.00"};
    // Seventy lines of entries naming no account, older than the bank rows.
    QStringList entries;
    for (int i = 1; i <= 70; ++i) {
        const QString docRef = QStringLiteral("GJ-%1").arg(i);
        company.addJournalRow(QStringLiteral("%1").arg(i, 10, 10, QLatin1Char('0')), "20260301", docRef,
                              QStringLiteral("99%1 Nowhere").arg(i), " ", "1.00");
        entries << QStringLiteral("%1: \"99%2 Nowhere\" 1.00").arg(docRef).arg(i);
    }
    notes = entries + notes;
    const QString notice = "These entries name no account of the Chart of Accounts; they are posted under the text "
                           "they hold until it is corrected:\r\n"
                           + notes.join("\r\n");

    // The platform's own box, answered by a key: what it shows is looked at
    // as it comes on show.
    BoxShown shown;
    dialogs.answerByKeys();
    dialogs.expect(notice, "Accounting Data", qm::ui::vbOK, qm::ui::vbOKOnly + qm::ui::vbExclamation);
    qm::test::Typist typist;
    typist.answering([&] { logInRebuild(); });
    dialogs.answerByKeys(false);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
    EXPECT_EQ(shown.name, "ScrollingMessage");
    for (const QString& note : notes)
        EXPECT_TRUE(shown.text.contains(note)) << note.toStdString();
    EXPECT_FALSE(shown.text.contains("more.")) << shown.text.right(200).toStdString();
}

} // namespace
