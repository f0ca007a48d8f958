/*
 * Checks the path from a journal file to the text of its reports. Lines of fields split by bars
 * are parsed, or read back from a scrambled file, summed by day and account, and turned into
 * report texts that are compared down to the column. The loading tests also pin when kept sums
 * still belong to the file on disk and when they must be made again. One small set of books feeds
 * the fixture tests and those that hold the reports against each other; further tests use little
 * journals of their own for cut texts, odd accounts and period limits.
 */
#include "app/scramble.h"
#include "ledger/journalfile.h"
#include "ledger/report_journal.h"
#include "ledger/report_layout.h"
#include "ledger/report_ledger.h"
#include "ledger/statements.h"
#include "platform/sealedfile.h"
#include "platform/textfile.h"

#include <QDataStream>
#include <QFile>
#include <QtEndian>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

#include <sys/resource.h>
#include <unistd.h>

#include "inplace_edit.h"
#include "worked_examples.h"

using namespace qm::ledger;
using qm::Money;

namespace {

// Expected lines are built from counts, so their columns can be added up: six blanks, "101 Cash"
// (8), 36 blanks and "4,000.00" (8) end in column 58, where the trial balance ends its debits. Its
// credits end in column 69.
QString sp(int n) { return QString(n, QLatin1Char(' ')); }
QString us(int n) { return QString(n, QLatin1Char('_')); }
QString q(const char* s) { return QString::fromUtf8(s); }

// Every line followed by CR LF.
QString text(const QStringList& lines)
{
    QString s;
    for (const QString& l : lines) s += l + QStringLiteral("\r\n");
    return s;
}

// Names the first differing line, which a plain string compare would bury.
void expectText(const QString& actual, const QString& expected)
{
    if (actual == expected) return;
    const QStringList a = actual.split(QStringLiteral("\r\n"));
    const QStringList e = expected.split(QStringLiteral("\r\n"));
    for (qsizetype i = 0; i < std::max(a.size(), e.size()); ++i) {
        const QString al = i < a.size() ? a[i] : QStringLiteral("<none>");
        const QString el = i < e.size() ? e[i] : QStringLiteral("<none>");
        if (al != el) {
            ADD_FAILURE() << "line " << i + 1 << "\n  actual   [" << al.toStdString() << "] (" << al.size()
                          << ")\n  expected [" << el.toStdString() << "] (" << el.size() << ")";
            return;
        }
    }
    ADD_FAILURE() << "texts differ outside the lines (line ends?)";
}

// Parses plain lines, with no file and no scrambling involved. Lines that don't parse are dropped,
// so the result can be shorter than the input.
QVector<JournalEntryLine> journal(const QStringList& lines) { return parseJournalLines(lines); }

// Report headings print only the part ahead of the dash, which is why the expected texts show
// "Sample Company" alone.
const QString kCaption = QStringLiteral("Sample Company  -  System Administration");

// A small company's January and early February: the owner's investment, a
// sale on account and its receipt, equipment bought on account, rent, draws.
const QStringList kFixtureLines = {
    q("20060102|01/02/06|GJ-1|101 Cash|Owner investment|5000"),
    q("20060102|01/02/06|GJ-1|301 Owner`s Capital|Owner investment|5,000.00"),
    q("20060110|01/10/06|I-1|122 Accounts Receivable|Invoice for January|1080"),
    q("20060110|01/10/06|I-1|231 Sales Tax Payable|Invoice for January|80"),
    q("20060110|01/10/06|I-1|401 Sales Income|Invoice for January|1000"),
    q("20060115|01/15/06|VI-1|181 Office Equipment|Desk|1200"),
    q("20060115|01/15/06|VI-1|202 Accounts Payable|Desk|1200"),
    q("20060120|01/20/06|R-1|103 Undeposited Funds||1080"),
    q("20060120|01/20/06|R-1|122 Accounts Receivable||-1080"),
    q("20060125|01/25/06|Bt-1|101 Cash|Rent January|-600"),
    q("20060125|01/25/06|Bt-1|530 Rent Expense|Rent January|-600"),
    q("20060131|01/31/06|GJ-2|312 Owner`s Draw|Owner draw|(400.00)"),
    q("20060131|01/31/06|GJ-2|101 Cash|Owner draw|(400.00)"),
    q("20060205|02/05/06|I-2|122 Accounts Receivable|Invoice for February|540"),
    q("20060205|02/05/06|I-2|231 Sales Tax Payable|Invoice for February|40"),
    q("20060205|02/05/06|I-2|401 Sales Income|Invoice for February|500"),
    q("20060210|02/10/06|GJ-3|312 Owner`s Draw|Owner draw|(100.00)"),
    q("20060210|02/10/06|GJ-3|101 Cash|Owner draw|(100.00)"),
};

// The sign of an amount depends on its account. Assets are positive for a debit; liabilities,
// capital and revenues are positive for a credit; expenses and draws are negative for a debit. So
// Bt-1 holds -600 twice: cash is credited and rent is debited, both with 600. New fixture lines
// have to follow this, or the debit and credit totals of the reports part ways.
QVector<JournalEntryLine> fixture() { return journal(kFixtureLines); }

// Draws reach the equity report as rows of their own, apart from the journal. The first two rows
// repeat the draws of GJ-2 and GJ-3, which keeps the printed draw in step with the capital worked
// out from the journal.
const QVector<ReportDrawRow> kDrawRows = {
    {q("20060131"), q("312 Owner`s Draw"), q("(400.00)")},
    {q("20060210"), q("312 Owner`s Draw"), q("(100.00)")},
    {q("20060131"), q("101 Cash"), q("(400.00)")}, // not a draw
};

// Deliberately out of number order: the reports sort it.
const QVector<ReportChartRow> kChart = {
    {q("401"), q("REVENUES"), q("400s - Operating Revenues"), q("Sales")},
    {q("101"), q("ASSETS"), q("100s - Cash Related Accounts"), q("Cash")},
    {q("103"), q("ASSETS"), q("100s - Cash Related Accounts"), q("Undeposited Funds")},
    {q("122"), q("ASSETS"), q("120s - Receivables"), q("Accounts Receivable")},
    {q("131"), q("ASSETS"), q("130s - Inventories"), q("Merchandise Inventory")},
    {q("181"), q("ASSETS"), q("180s - Equipment"), q("Office Equipment")},
    {q("202"), q("LIABILITIES"), q("200s - Short-term Payables"), q("Accounts Payable")},
    {q("231"), q("LIABILITIES"), q("230s - Sales Tax"), q("Sales Tax Payable")},
    {q("301"), q("OWNER`S EQUITY"), q("Owner`s Equity"), q("Owner`s Capital")},
    {q("312"), q("OWNER`S EQUITY"), q("Owner`s Equity"), q("Owner`s Draw")},
    {q("401.1"), q("REVENUES"), q("400s - Operating Revenues"), q("Sales Returns and Allowances")},
    {q("530"), q("EXPENSES"), q("520s-40s General and Administrative Expenses"), q("Rent Expense")},
};

// January's last day and February's first are neighbours, so the closing capital of one period has
// to be the opening equity of the next.
const QDate kJan1(2006, 1, 1), kJan31(2006, 1, 31), kFeb1(2006, 2, 1), kFeb28(2006, 2, 28);

// The blanks are passed in as worked-out numbers instead of being asked of the layout code, so a
// shift in the centring shows up as a difference. The rule that closes the header is 69 wide.
QStringList headerLines(int companyBlanks, const QString& title, int titleBlanks, const QString& period,
                        int periodBlanks)
{
    return {sp(companyBlanks) + q("Sample Company"), sp(titleBlanks) + title, sp(periodBlanks) + period, us(69)};
}

// The money text at the end of the first line that contains the marker.
std::optional<Money> amountAfter(const QString& report, const QString& marker)
{
    // The first match wins, so a marker has to be narrow enough to miss earlier lines: "Total
    // Assets   " with three blanks passes over "Total Assets - Current". Only the last word of the
    // line is parsed, so whatever stands between marker and amount doesn't matter. Without a match
    // the result is nullopt.
    for (const QString& l : report.split(QStringLiteral("\r\n"))) {
        if (!l.contains(marker)) continue;
        return Money::parse(l.split(QLatin1Char(' '), Qt::SkipEmptyParts).last());
    }
    return std::nullopt;
}

// ---------------------------------------------------------------- loading

struct LoadCase {
    const char* name;
    const char* line;
    // A line loads once it has six fields, even when its amount is no number.
    bool loaded;
    // The fourth field, which holds the account's number and name.
    const char* description;
    // The amount as written, kept beside the number because the general ledger prints it
    // unchanged.
    const char* amountText;
    // False keeps "no number given" apart from an amount of zero; the amount itself then reads 0.
    bool hasAmount;
    // Counted in ten-thousandths: -76.5427 is -765427 and (1,234.56) is -12345600.
    std::int64_t raw;
};

// The whole line is trimmed before it is split. A blank amount at the very end therefore becomes
// an empty text, while the same blank followed by a further field survives as " ". Three bars make
// only four fields, which is too few.
const LoadCase kLoad[] = {
    {"plain amount", "20060102|01/02/06|GJ-1|101 Cash|x|-76.5427", true, "101 Cash", "-76.5427", true, -765427},
    {"money text", "20060102|01/02/06|GJ-1|101 Cash|x|(1,234.56)", true, "101 Cash", "(1,234.56)", true, -12345600},
    {"blank amount", "20060102|01/02/06|GJ-1|101 Cash|x| |more", true, "101 Cash", " ", false, 0},
    {"blank at the end is trimmed", "20060102|01/02/06|GJ-1|101 Cash|x| ", true, "101 Cash", "", false, 0},
    {"empty amount", "20060102|01/02/06|GJ-1|101 Cash|x|", true, "101 Cash", "", false, 0},
    {"word amount", "20060102|01/02/06|GJ-1|101 Cash|x|abc", true, "101 Cash", "abc", false, 0},
    {"seventh field ignored", "20060102|01/02/06|GJ-1|101 Cash|x|5|99", true, "101 Cash", "5", true, 50000},
    {"blanks around the line", "   20060102|01/02/06|GJ-1|101 Cash|x|5   ", true, "101 Cash", "5", true, 50000},
    {"five fields", "20060102|01/02/06|GJ-1|101 Cash|5", false, "", "", false, 0},
    {"one field", "garbage", false, "", "", false, 0},
    {"empty", "", false, "", "", false, 0},
    {"blank", "    ", false, "", "", false, 0},
    {"bars only", "|||", false, "", "", false, 0},
};

TEST(JournalLoading, LinesParseOrAreSkipped)
{
    for (const auto& c : kLoad) {
        SCOPED_TRACE(c.name);
        const auto r = parseJournalLine(q(c.line));
        ASSERT_EQ(r.has_value(), c.loaded);
        // A line that was rightly rejected has no fields to compare.
        if (!r) continue;
        EXPECT_EQ(r->description, q(c.description));
        EXPECT_EQ(r->amountText, q(c.amountText));
        EXPECT_EQ(r->hasAmount, c.hasAmount);
        EXPECT_EQ(r->amount.raw(), c.raw);
    }
}

TEST(JournalLoading, FieldsAreCutToTheirWidths)
{
    // Each field is longer than its limit: 12 characters against 10, 9 against 8, 30 against 24,
    // then 80 and 184 against 72.
    const QString line = QString(12, 'D') + '|' + QString(9, 'T') + '|' + QString(30, 'R') + '|' + QString(80, 'A')
                         + '|' + QString(184, 'E') + '|' + QStringLiteral("-1234567890.123456");
    const auto r = parseJournalLine(line);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->dateSort.size(), 10);
    EXPECT_EQ(r->dateTrans.size(), 8);
    EXPECT_EQ(r->docRef.size(), 24);
    EXPECT_EQ(r->description.size(), 72);
    EXPECT_EQ(r->explanation.size(), 72);
    // The text is cut to 16 characters before it is read as money, so the last two digits vanish.
    // Rounding the full .123456 to four places would have given .1235 instead of .1234.
    EXPECT_EQ(r->amountText, q("-1234567890.1234"));
    EXPECT_EQ(r->amount.raw(), -12345678901234);
}

TEST(JournalLoading, DamagedLinesDoNotDisturbTheReports)
{
    // The positions count in the growing list. An empty line, one with four fields and a lone bar
    // land among the first entries, and a date on its own ends the list.
    QStringList lines = kFixtureLines;
    lines.insert(3, q(""));
    lines.insert(5, q("20060110|01/10/06|I-1|122 Accounts"));
    lines.insert(7, q("|"));
    lines.append(q("20060111"));
    const auto loaded = journal(lines);
    EXPECT_EQ(loaded.size(), kFixtureLines.size());
    // The line count alone would not show a field carried over from a damaged line into its
    // neighbour; the finished report text would.
    EXPECT_EQ(trialBalanceReport(loaded, kCaption, kJan31), trialBalanceReport(fixture(), kCaption, kJan31));
}

TEST(JournalLoading, ReadsAndUnscramblesTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("GJ.txt"));
    QStringList scrambledLines;
    for (const QString& l : kFixtureLines) scrambledLines << qm::app::scrambled(l);
    // Two lines that must drop out without disturbing their neighbours: an empty one, stored
    // unscrambled, and one that has just two fields once it is unscrambled.
    scrambledLines.insert(2, QString());
    scrambledLines.insert(4, qm::app::scrambled(q("20060110|01/10/06")));
    ASSERT_TRUE(qm::files::writeLines(path, scrambledLines));

    const auto viaApp = readJournalFile(path);
    ASSERT_TRUE(viaApp);
    // Unscrambling handed in as a function must lead to the same lines as the reader's default.
    const auto viaFunction = readJournalFile(path, [](QString l) { return qm::app::unscrambled(std::move(l)); });
    ASSERT_TRUE(viaFunction);
    ASSERT_EQ(viaApp->size(), kFixtureLines.size());
    ASSERT_EQ(viaFunction->size(), kFixtureLines.size());
    const auto plain = fixture();
    for (qsizetype i = 0; i < plain.size(); ++i) {
        EXPECT_EQ((*viaApp)[i].description, plain[i].description);
        EXPECT_EQ((*viaApp)[i].amountText, plain[i].amountText);
        EXPECT_EQ((*viaFunction)[i].explanation, plain[i].explanation);
    }
    // A missing file gives nullopt, while the empty file below gives an empty list, so a caller
    // can tell the two apart.
    EXPECT_FALSE(readJournalFile(dir.filePath(QStringLiteral("missing.txt"))));

    const QString empty = dir.filePath(QStringLiteral("empty.txt"));
    ASSERT_TRUE(qm::files::writeBytes(empty, QByteArray()));
    const auto none = readJournalFile(empty);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->isEmpty());
}

TEST(JournalLoading, KeptSumsAreMadeAgainOnceTheFileChanges)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("GJ.txt"));
    const auto write = [&](const QStringList& plain) {
        QStringList lines;
        for (const QString& l : plain) lines << qm::app::scrambled(l);
        return qm::files::writeLines(path, lines);
    };
    // Reads the lines and then the sums and puts the sum last, so one comparison shows if either
    // of them still came from an older file. The journals written here hold a single day and
    // account, hence first() is the full sum: 10.00 and 5.00 give 15.00.
    const auto amounts = [&] {
        QStringList out;
        for (const auto& l : readJournalFile(path).value_or(QVector<JournalEntryLine>{})) out << l.amountText;
        const auto sums = readJournalSummary(path);
        out << (sums && !sums->isEmpty() ? sums->first().amount.toMoneyText() : QStringLiteral("-"));
        return out;
    };
    ASSERT_TRUE(write({q("20060105|01/05/06|GJ-1|101 Cash|Sale|10.00"), q("20060105|01/05/06|GJ-1|101 Cash|Sale|5.00")}));
    EXPECT_EQ(amounts(), (QStringList{q("10.00"), q("5.00"), q("15.00")}));
    EXPECT_EQ(amounts(), (QStringList{q("10.00"), q("5.00"), q("15.00")})) << "kept while unchanged";

    // Same size through the program's file layer, within the clock's step.
    ASSERT_TRUE(write({q("20060105|01/05/06|GJ-1|101 Cash|Sale|20.00"), q("20060105|01/05/06|GJ-1|101 Cash|Sale|7.00")}));
    EXPECT_EQ(amounts(), (QStringList{q("20.00"), q("7.00"), q("27.00")}));

    // Another size, written by someone else.
    {
        // Writing with QFile goes around the program's file layer, so the change has to be noticed
        // from the file itself.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(qm::app::scrambled(q("20060105|01/05/06|GJ-1|101 Cash|Sale|1.50")).toLatin1() + "\r\n");
    }
    EXPECT_EQ(amounts(), (QStringList{q("1.50"), q("1.50")}));

    // With the file gone, neither lines nor sums from the earlier reads may be handed out.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_FALSE(readJournalFile(path));
    EXPECT_FALSE(readJournalSummary(path));
}

// The sums are kept beside the journal for the next session, and taken only
// while the journal is the file they were made from.
TEST(JournalLoading, SumsKeptBesideTheJournalServeOnlyThatFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("GJ.txt"));
    const auto write = [&](const QStringList& plain) {
        QStringList lines;
        for (const QString& l : plain) lines << qm::app::scrambled(l);
        return qm::files::writeLines(path, lines);
    };
    // Flattens a summary to one text for each day and account, so a failure prints readably. The
    // trailing + or - is hasAmount, which keeps a sum of 0.00 apart from lines that gave no
    // number.
    const auto texts = [](const std::optional<JournalSummary>& sums) {
        QStringList out;
        if (!sums) return QStringList{q("none")};
        for (const JournalDaySum& d : *sums)
            out << d.dateSort + u'|' + d.description + u'|' + d.amount.toMoneyText() + (d.hasAmount ? u'+' : u'-');
        return out;
    };
    ASSERT_TRUE(write(kFixtureLines));
    // This read makes the sums from the journal and also writes the file beside it that the next
    // checks rely on.
    const auto read = readJournalSummary(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(texts(read), texts(summarizeJournal(journal(kFixtureLines))));
    ASSERT_TRUE(QFile::exists(journalSumsPath(path)));
    EXPECT_EQ(texts(loadJournalSums(path)), texts(read));

    // Sums kept for this very file are what a new session takes.
    JournalSummary other = *read;
    // A sum the journal doesn't yield, 123, marks the kept copy. Wherever it turns up, the result
    // came from kept sums and not from the journal's lines.
    other.first().amount = qm::Money::fromUnits(123);
    ASSERT_TRUE(saveJournalSums(path, other));
    EXPECT_EQ(texts(readJournalSummary(path)), texts(other));
    // Drops the sums held in memory, as at the start of a new session. Getting 123 even now shows
    // that the file beside the journal was used.
    forgetJournalSummary();
    EXPECT_EQ(texts(readJournalSummary(path)), texts(other));

    // A journal written again, even of the same size, is read afresh.
    ASSERT_TRUE(write(kFixtureLines));
    // The journal holds the same lines as before, so it is the new write, not a change of content,
    // that parts the kept sums from it.
    EXPECT_EQ(texts(loadJournalSums(path)), QStringList{q("none")});
    EXPECT_EQ(texts(readJournalSummary(path)), texts(read));

    // A cut or foreign sums file is never taken.
    const QByteArray whole = qm::files::readBytes(journalSumsPath(path)).value_or(QByteArray());
    ASSERT_GT(whole.size(), 40);
    // Three bytes short, one byte too long, four bytes in all, and empty. Each has to count as no
    // sums at all, not as a shorter summary.
    for (const QByteArray& bad : {whole.left(whole.size() - 3), whole + "x", QByteArray("QMJS"), QByteArray()}) {
        QFile f(journalSumsPath(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bad);
        f.close();
        EXPECT_EQ(texts(loadJournalSums(path)), QStringList{q("none")}) << bad.size();
    }
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(texts(loadJournalSums(path)), QStringList{q("none")});
}

// ---- Which file kept sums belong to -------------------------------------------

QStringList sumTexts(const std::optional<JournalSummary>& sums)
{
    // A list holding just "none" stands for nullopt, so it can't be taken for a summary without
    // entries.
    if (!sums) return {q("none")};
    QStringList out;
    for (const JournalDaySum& d : *sums)
        out << d.dateSort + u'|' + d.description + u'|' + d.amount.toMoneyText() + (d.hasAmount ? u'+' : u'-');
    return out;
}

// Gives each test a directory and journal path of its own. write() puts lines on disk, and
// sumsOf() works out the expected sums from the same plain lines without touching a file, so the
// two routes can be compared.
struct KeptSums : ::testing::Test {
    QTemporaryDir dir;
    // Built from dir, so dir has to be declared first: members are initialized in the order of
    // their declaration.
    QString path = dir.filePath(QStringLiteral("GJ.txt"));

    // The bytes of a journal of these plain lines, as the file layer writes them.
    QByteArray journalBytes(const QStringList& plain)
    {
        // The bytes go by way of a second file, so the journal at path and the sums kept for it
        // stay untouched.
        const QString scratch = dir.filePath(QStringLiteral("scratch.txt"));
        QStringList lines;
        for (const QString& l : plain) lines << qm::app::scrambled(l);
        // EXPECT rather than ASSERT, since a fatal assertion needs a function that returns void.
        EXPECT_TRUE(qm::files::writeLines(scratch, lines));
        return qm::files::readBytes(scratch).value_or(QByteArray());
    }
    bool write(const QStringList& plain) { return qm::files::writeBytes(path, journalBytes(plain)); }
    static QStringList sumsOf(const QStringList& plain) { return sumTexts(summarizeJournal(journal(plain))); }
};

// The fixture's first line with another amount of the same length.
QStringList otherAmounts()
{
    QStringList lines = kFixtureLines;
    // The bar in the search text ties the change to the amount field. Both amounts have four
    // digits, so the line keeps its length.
    lines.first().replace(q("|5000"), q("|6000"));
    return lines;
}

// Neither size nor modification time tells the edited journal from the first one, so what ties
// sums to a file must rest on more than these two.
TEST_F(KeptSums, AJournalEditedInPlaceWithItsSizeAndTimePutBackIsReadAgain)
{
    ASSERT_TRUE(write(kFixtureLines));
    ASSERT_EQ(sumTexts(readJournalSummary(path)), sumsOf(kFixtureLines));
    ASSERT_EQ(sumTexts(loadJournalSums(path)), sumsOf(kFixtureLines));

    const QByteArray edited = journalBytes(otherAmounts());
    // Guards the premise: if both journals had the same bytes, the checks below would prove
    // nothing.
    ASSERT_NE(edited, qm::files::readBytes(path).value_or(QByteArray()));
    ASSERT_TRUE(qm::test::editInPlaceKeepingSizeAndTime(path, edited));
    // Neither the sums beside the file nor those in memory stand for it now.
    EXPECT_EQ(sumTexts(loadJournalSums(path)), QStringList{q("none")});
    // This read makes the sums from the edited file and keeps them anew, which is why the last
    // check finds them on disk.
    EXPECT_EQ(sumTexts(readJournalSummary(path)), sumsOf(otherAmounts()));
    EXPECT_EQ(sumTexts(loadJournalSums(path)), sumsOf(otherAmounts()));
}

TEST_F(KeptSums, WritesBesideTheJournalLeaveTheSumsInMemoryStanding)
{
    ASSERT_TRUE(write(kFixtureLines));
    // Sums marked so that a read of the file would show.
    JournalSummary marked = summarizeJournal(journal(kFixtureLines));
    // No fixture line or sum comes to 777, so a summary that shows it can only be the one
    // remembered here.
    marked.first().amount = Money::fromUnits(777);
    rememberJournalSummary(path, marked, journalFileId(path));

    // What the sealing thread writes after a rebuild: the stamp, the sums.
    ASSERT_TRUE(qm::files::writeText(path + q(".stamp"), q("stamp")));
    // Four bytes that don't load as a summary. With the file beside the journal useless, the
    // marked sums can come from memory alone.
    ASSERT_TRUE(qm::files::writeBytes(journalSumsPath(path), QByteArray("sums")));
    EXPECT_EQ(sumTexts(readJournalSummary(path)), sumTexts(marked)) << "not read again";

    // A write to the journal itself is one, even of the same bytes.
    ASSERT_TRUE(write(kFixtureLines));
    // The 777 is gone, so the journal was read again and its true sums are back.
    EXPECT_EQ(sumTexts(readJournalSummary(path)), sumsOf(kFixtureLines));
}

// Summing takes time, and the journal may be replaced meanwhile. The identity travels with the
// sums, and both ways of keeping them compare it with the file that path names at that moment.
TEST_F(KeptSums, SumsOfAFileThePathNoLongerNamesAreNeitherKeptNorRemembered)
{
    ASSERT_TRUE(write(kFixtureLines));
    // Taken while the first journal is still in place. An identity taken after the replacement
    // would credit the old sums to the new file.
    const JournalFileId first = journalFileId(path);
    const JournalSummary firstSums = summarizeJournal(journal(kFixtureLines));
    // Another journal renamed into place before the first one's sums are kept.
    ASSERT_TRUE(write(otherAmounts()));
    // The rest of the test depends on the replacement having an identity of its own.
    ASSERT_FALSE(journalFileId(path) == first);

    // The identity handed in is no longer that of path, so nothing loadable may be left beside the
    // new journal.
    keepJournalSummary(path, firstSums, first);
    EXPECT_EQ(sumTexts(loadJournalSums(path)), QStringList{q("none")});
    // The same goes for memory: the next read has to give the 6000 of the journal now in place,
    // not the 5000 of the one before.
    rememberJournalSummary(path, firstSums, first);
    EXPECT_EQ(sumTexts(readJournalSummary(path)), sumsOf(otherAmounts()));
}

// The address space may grow by `room` bytes at most while it lives, so a
// reservation of gigabytes fails at once.
class AddressSpaceLimit {
public:
    // The room is counted on top of what the process has mapped already, so the limit doesn't
    // depend on how large the test program has grown.
    explicit AddressSpaceLimit(rlim_t room)
    {
        // Read before anything is changed, because the destructor puts exactly these values back.
        getrlimit(RLIMIT_AS, &old_);
        QFile statm(q("/proc/self/statm"));
        rlim_t used = 0;
        // The first number in statm is the size of the address space in pages, so it is multiplied
        // by the page size to get bytes.
        if (statm.open(QIODevice::ReadOnly))
            used = rlim_t(statm.readAll().split(' ').value(0).toULongLong()) * rlim_t(sysconf(_SC_PAGESIZE));
        // Only the soft limit is lowered. The hard limit keeps its value, as an ordinary process
        // that lowers it can't raise it again and the destructor could not restore it.
        const rlimit limit{used + room, old_.rlim_max};
        setrlimit(RLIMIT_AS, &limit);
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &old_); }
    // Not copyable: a copy would set the limit back at the end of its own life, perhaps while the
    // first object should still hold it.
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

private:
    // The limits in force before the constructor ran.
    rlimit old_{};
};

// A count read from a file has to be held against the bytes really there before memory is set
// aside for it. Each case plants one huge value in otherwise intact sums and loads them under a
// tight limit on the address space.
TEST_F(KeptSums, ADamagedCountIsRefusedBeforeAnythingIsReserved)
{
    ASSERT_TRUE(write(kFixtureLines));
    // Needed for its side effect: it writes the sums file that the rest of the test takes apart.
    ASSERT_TRUE(readJournalSummary(path));
    // Damage that the checksum would catch is sealed again, to reach the
    // counts' own checks.
    const QByteArray whole = qm::files::readSealed(journalSumsPath(path)).value_or(QByteArray());
    // Where each count stands, read from the file as written: after the
    // magic, the version and the journal's identity (48 bytes).
    QDataStream in(whole);
    // The format has to be the one the sums were written in, or the positions found below would be
    // off.
    in.setVersion(QDataStream::Qt_6_0);
    ASSERT_EQ(in.skipRawData(48), 48);
    const qint64 datesAt = in.device()->pos();
    // Filled twice just to move the stream past the two lists; the texts are not looked at.
    QStringList texts;
    in >> texts;
    const qint64 accountsAt = in.device()->pos();
    in >> texts;
    const qint64 countAt = in.device()->pos();
    // The positions hold only if everything up to this point was read without an error.
    ASSERT_EQ(in.status(), QDataStream::Ok);

    // QDataStream writes big-endian unless told otherwise, so the planted values must be
    // big-endian too. The argument's type sets the width: 4 bytes for quint32 and 8 for qint64.
    const auto bigEndian = [](auto value) {
        QByteArray b(sizeof value, '\0');
        qToBigEndian(value, b.data());
        return b;
    };
    // One damaged field: its name for the failure text, its offset in the unsealed bytes and the
    // bytes to put there.
    struct Case {
        const char* field;
        qint64 at;
        QByteArray value;
    };
    // A QStringList is stored as a 32-bit count, followed for each string by a 32-bit length in
    // bytes and the characters. The first date's length therefore stands 4 bytes after the count.
    // The number of sums takes 8 bytes, which puts the length behind it at countAt + 8. A count of
    // 0xFFFFFFF0 claims 4,294,967,280 entries.
    const Case cases[] = {
        {"count of dates", datesAt, bigEndian(quint32(0xFFFFFFF0))},
        {"length of the first date", datesAt + 4, bigEndian(quint32(0x7FFFFFF0))},
        {"count of accounts", accountsAt, bigEndian(quint32(0xFFFFFFF0))},
        {"count of sums", countAt, bigEndian(qint64(0x7FFFFFFFFFFFFFF0))},
        {"length of the sums", countAt + 8, bigEndian(quint32(0xFFFFFFF0))},
    };
    const auto put = [&](const QByteArray& bytes) {
        QFile f(journalSumsPath(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(qm::files::sealed(bytes));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // Each case starts from the intact bytes, so exactly one field is wrong at a time.
        QByteArray damaged = whole;
        // As many bytes go out as come in, so the fields behind this one keep their places.
        damaged.replace(c.at, c.value.size(), c.value);
        put(damaged);
        // Declared outside the inner block, so the result outlives the limit and is checked once
        // the address space is free again.
        std::optional<JournalSummary> loaded;
        {
            // 256 << 20 bytes are 256 MiB, far below what each planted value asks for; the
            // smallest, 0x7FFFFFF0, claims almost 2 GiB. A reservation made on the file's word
            // would throw and fail the expectation.
            AddressSpaceLimit limit(rlim_t(256) << 20);
            EXPECT_NO_THROW(loaded = loadJournalSums(path));
        }
        EXPECT_FALSE(loaded.has_value());
    }
    // The intact bytes pass through the same sealing and load, so the refusals above come from the
    // damage and not from the way the file was rewritten.
    put(whole);
    EXPECT_EQ(sumTexts(loadJournalSums(path)), sumsOf(kFixtureLines)) << "the places were right";
}

TEST(JournalLoading, SumsMadeAlongAPieceAtATimeEqualTheWholeFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("GJ.txt"));
    // An escaped account text, one escaped in hex that reads as another
    // written plainly, and a day written twice, apart.
    const QStringList plain = kFixtureLines + QStringList{q("20060105|01/05/06|GJ-8|101 Cash\x1F Bar|Escaped|2.50"),
                                                         q("20060105|01/05/06|GJ-8|101 Cash| Again |1.25"),
                                                         q("20060105|01/05/06|GJ-8|101 C\x1E") + q("0061sh|Hex|0.75"),
                                                         q("20060105|01/05/06|GJ-8|101 Cash|Text|n/a")};
    // In the hex line, \x1E and 0061 stand for the letter a, so it reads as 101 Cash too. Its 0.75
    // joins the 1.25 of the plain line to make 2.00 for January 5, and the n/a line adds nothing.
    // The literal is split after \x1E because C++ would otherwise take the digits that follow into
    // the escape.
    QStringList lines;
    for (const QString& l : plain) lines << qm::app::scrambled(l);
    ASSERT_TRUE(qm::files::writeLines(path, lines));
    const QByteArray bytes = qm::files::readBytes(path).value_or(QByteArray());
    ASSERT_FALSE(bytes.isEmpty());

    const auto texts = [](const JournalSummary& sums) {
        QStringList out;
        for (const JournalDaySum& d : sums)
            out << d.dateSort + u'|' + d.description + u'|' + d.amount.toMoneyText() + (d.hasAmount ? u'+' : u'-');
        return out;
    };
    // The yardstick comes from the plain lines by way of the parser, so it shares neither the file
    // nor the summer's piecewise reading.
    const QStringList whole = texts(summarizeJournal(journal(plain)));
    // One piece, and a piece per line: the pieces' bytes are gone after each.
    JournalSummer once;
    once.add(QByteArrayView(bytes));
    EXPECT_EQ(texts(once.result()), whole);
    JournalSummer pieces;
    for (qsizetype at = 0; at < bytes.size();) {
        // The 2 takes in the CR LF itself. Every line, the last one included, has to end in it for
        // the loop to move on and finish.
        const qsizetype end = bytes.indexOf("\r\n", at) + 2;
        QByteArray piece = bytes.mid(at, end - at);
        pieces.add(QByteArrayView(piece));
        // Overwritten so that a view kept into this piece would now read zeros. Whatever the
        // summer needs after add() returns, it must have copied.
        piece.fill('\0');
        at = end;
    }
    EXPECT_EQ(texts(pieces.result()), whole);
}

TEST(JournalLoading, OneAccountsLinesAreThoseOfTheWholeJournal)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("GJ.txt"));
    // The ledger picks lines whose account contains the number and the blank after it. "1101
    // Other" contains "101 ", so it belongs to the lines of 101 Cash as well as to its own. The
    // last line has no account and fits none of the three asked for.
    const QStringList plain = kFixtureLines + QStringList{q("20060120|01/20/06|GJ-9|1101 Other|Not cash|3.00"),
                                                         q("20060121|01/21/06|GJ-9||No account|4.00")};
    QStringList lines;
    for (const QString& l : plain) lines << qm::app::scrambled(l);
    ASSERT_TRUE(qm::files::writeLines(path, lines));
    // What the report itself takes of the whole journal.
    const auto summary = [](const QVector<JournalEntryLine>& ls) {
        QStringList out;
        for (const auto& l : ls) out << l.dateSort + l.docRef + l.description + l.explanation + l.amountText;
        return out;
    };
    for (const char* account : {"101 Cash", "1101 Other", "999 None"}) {
        SCOPED_TRACE(account);
        const auto wanted = ledgerLineFilter(q(account));
        // Picked from the parsed lines in journal order, as the yardstick for both reads.
        QVector<JournalEntryLine> expected;
        for (const auto& l : journal(plain)) {
            if (wanted(l.description)) expected.push_back(l);
        }
        // Twice, once after an unrelated write: both straight from the file.
        qm::files::writeText(dir.filePath(QStringLiteral("other.txt")), QStringLiteral("x"));
        const auto fromFile = readJournalLinesOf(path, wanted);
        ASSERT_TRUE(readJournalFile(path));
        const auto fromKept = readJournalLinesOf(path, wanted);
        // No line fits 999 None, yet its reads must give an empty list. A result of nullopt is
        // reserved for a file that can't be read, as the last check shows.
        ASSERT_TRUE(fromFile && fromKept);
        EXPECT_EQ(summary(*fromFile), summary(expected));
        EXPECT_EQ(summary(*fromKept), summary(expected));
        // A ledger made from the picked lines alone has to match one made from the whole journal,
        // so the filter may not drop a line that the report would count.
        EXPECT_EQ(generalLedgerReport(*fromFile, q(account), q("Co"), QDate(2006, 1, 1), QDate(2006, 12, 31)),
                  generalLedgerReport(readJournalFile(path).value(), q(account), q("Co"), QDate(2006, 1, 1),
                                      QDate(2006, 12, 31)));
    }
    EXPECT_FALSE(readJournalLinesOf(dir.filePath(QStringLiteral("missing.txt")), ledgerLineFilter(q("101 Cash"))));
}

// Reading a file may reuse the texts of the line before when a field repeats. The third line
// changes only the sort date, the fourth the shown date, then follow reference, account,
// explanation and amount, one at a time. A field reused once too often would show in the very next
// line. The ninth line returns to the values of the first.
TEST(JournalLoading, LinesOfOneDocumentShareTextsButKeepTheirOwn)
{
    // Neighbouring lines with equal fields, then ones that differ in a field
    // each, in every position.
    const QStringList plain = {
        q("20060105|01/05/06|GJ-1|101 Cash|Sale|10.00"),   q("20060105|01/05/06|GJ-1|101 Cash|Sale|10.00"),
        q("20060106|01/05/06|GJ-1|101 Cash|Sale|10.00"),   q("20060106|01/06/06|GJ-1|101 Cash|Sale|10.00"),
        q("20060106|01/06/06|GJ-2|101 Cash|Sale|10.00"),   q("20060106|01/06/06|GJ-2|401 Sales|Sale|10.00"),
        q("20060106|01/06/06|GJ-2|401 Sales|Rent|10.00"), q("20060106|01/06/06|GJ-2|401 Sales|Rent|(3.00)"),
        q("20060105|01/05/06|GJ-1|101 Cash|Sale|10.00"),   q("20060105|01/05/06|GJ-1|101 Cash|Sa\x1f|e|10.00"),
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("GJ.txt"));
    QStringList lines;
    for (const QString& l : plain) lines << qm::app::scrambled(l);
    ASSERT_TRUE(qm::files::writeLines(path, lines));
    const auto read = readJournalFile(path);
    ASSERT_TRUE(read);
    const auto expected = parseJournalLines(plain);
    ASSERT_EQ(read->size(), expected.size());
    // The reference lines were parsed from plain text without a file, so they show what each line
    // holds by itself.
    for (qsizetype i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const JournalEntryLine& a = (*read)[i];
        const JournalEntryLine& e = expected[i];
        EXPECT_EQ(QStringList({a.dateSort, a.dateTrans, a.docRef, a.description, a.explanation, a.amountText}),
                  QStringList({e.dateSort, e.dateTrans, e.docRef, e.description, e.explanation, e.amountText}));
        EXPECT_EQ(a.amount, e.amount);
    }
}

// Byte order is not number order. A blank sorts before a point and a point before a digit, so 401
// comes before 401.1 and that before 4010, but 1000 comes before 101 because their third
// characters are 0 and 1. The two 401.1 lines must keep their order in the file, "a" before "g",
// so the sort has to be stable.
TEST(JournalLoading, SortsInByteOrderAndKeepsFileOrderForTies)
{
    auto lines = journal({q("1|a|A|401.1 X|first|1"), q("1|b|B|4010 Y|x|1"), q("1|c|C|401 Z|x|1"),
                          q("1|d|D|100 X|x|1"), q("1|e|E|1000 Y|x|1"), q("1|f|F|101 Z|x|1"),
                          q("1|g|G|401.1 X|second|1")});
    sortByDescription(lines);
    QStringList order;
    for (const auto& l : lines) order << l.description + QLatin1Char('/') + l.dateTrans;
    EXPECT_EQ(order, (QStringList{q("100 X/d"), q("1000 Y/e"), q("101 Z/f"), q("401 Z/c"), q("401.1 X/a"),
                                  q("401.1 X/g"), q("4010 Y/b")}));
}

// ----------------------------------------------------------------- layout

TEST(ReportLayout, CompanyNameIsCutAndCentred)
{
    // The length is that of the name after trimming and cutting; the blanks are those the centring
    // puts before it.
    struct Case {
        QString caption;
        int width;
        int blanks;
        int length;
    };
    // The blanks are 35 less half the length, and a half goes to the even number. 13 characters
    // give 6.5, taken as 6, so 29 blanks; 11 give 5.5, taken as 6, so 29 as well. A name of 75 is
    // cut to the width first: 70 characters leave no blanks, and 69 give 34.5, taken as 34, so 1.
    const Case cases[] = {
        {q("Sample Company"), 70, 28, 14},
        {q("Sample Co Ltd"), 70, 29, 13},
        {q("Sample Corp"), 70, 29, 11},
        {q("Sample Company!"), 70, 27, 15},
        {QString(37, 'N'), 70, 17, 37},
        {QString(39, 'N'), 70, 15, 39},
        {QString(75, 'N'), 70, 0, 70},
        {QString(75, 'N'), 69, 1, 69},
        {q("  Sample Company  -  Jane Q Doe  -  x"), 70, 28, 14},
        {q("   Sample Company   "), 70, 28, 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        // Keeps what stands before the first dash that has blanks around it, trims it and only
        // then cuts it to the width.
        const QString name = layout::reportCompanyName(c.caption, c.width);
        EXPECT_EQ(name.size(), c.length);
        const QString line = layout::centreLine(name);
        EXPECT_EQ(line, sp(c.blanks) + name + q("\r\n"));
    }
    // Three titles centre one column further left.
    EXPECT_EQ(layout::centreLine(q("Trail Balance"), 34), sp(28) + q("Trail Balance\r\n"));
    // With 34 as the centre, 23 characters give 11.5, taken as 12, and leave 22 blanks. The title
    // after it uses the usual 35: 27 characters give 13.5, taken as 14, and leave 21.
    EXPECT_EQ(layout::centreLine(q("Statement of Cash Flows"), 34), sp(22) + q("Statement of Cash Flows\r\n"));
    EXPECT_EQ(layout::centreLine(q("Statement of Owner`s Equity")), sp(21) + q("Statement of Owner`s Equity\r\n"));
}

TEST(ReportLayout, MoneyTextsAndAccountNumbers)
{
    // Raw values are ten-thousandths, so 12345000 is 1,234.50. A negative amount loses its minus
    // sign and gains parentheses, even below one: -5000 becomes (0.50).
    EXPECT_EQ(layout::moneyText(Money::fromRaw(12345000)), q("1,234.50"));
    EXPECT_EQ(layout::moneyText(Money::fromRaw(-12345000)), q("(1,234.50)"));
    EXPECT_EQ(layout::moneyText(Money{}), q("0.00"));
    EXPECT_EQ(layout::moneyText(Money::fromRaw(-5000)), q("(0.50)"));

    // The number has to start the text, so a leading blank or word gives 0. Reading stops at the
    // first character that is no part of a number, which keeps the decimal in 401.1 and drops the
    // leading zero of 050.
    struct Case {
        const char* text;
        double number;
    };
    const Case cases[] = {
        {"401.1 Sales Returns and Allowances", 401.1}, {"101 Cash", 101}, {"101", 101},
        {"Cash 101", 0}, {"", 0}, {" 101 Cash", 0}, {"4010 Big", 4010}, {"050 Odd", 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(layout::accountNumberOf(q(c.text)), c.number);
    }
}

TEST(ReportLayout, AppendedTextsAreTheTextsOfTheirOwn)
{
    // 49 and 50 lie on either side of half a cent. 9999949 and 9999950 are 999.9949 and 999.9950,
    // where rounding up also brings in a fourth digit and a comma.
    const std::int64_t raws[] = {0,        49,          50,         -49,        -50,       12345000,
                                 -12345000, 9999949,    9999950,    -9999950,   1234567891234,
                                 -1234567891234, 999999999999999, -999999999999999};
    for (const std::int64_t raw : raws) {
        SCOPED_TRACE(raw);
        // Not empty at the start, to show that the amount is added to the text and doesn't replace
        // it.
        QString out = q("x");
        layout::appendMoneyText(out, Money::fromRaw(raw));
        EXPECT_EQ(out, q("x") + Money::fromRaw(raw).toMoneyText());
    }
    struct Cell {
        const char* text;
        // The limit is how many characters are kept after trimming; the width is what the cell is
        // then filled up to with blanks.
        int limit, width;
        const char* left;
        const char* right;
    };
    // Trimming comes before cutting, so blanks at the edges use up none of the limit, and a tab or
    // CR goes the same way as a blank. A limit below the width leaves at least one blank between
    // neighbouring cells.
    const Cell cells[] = {
        {"  abc ", 5, 6, "abc   ", "   abc"},
        {"abcdefgh", 5, 6, "abcde ", " abcde"},
        {"", 3, 4, "    ", "    "},
        {"\tab\r", 2, 3, "ab ", " ab"},
    };
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.text);
        QString left, right;
        layout::appendLeftCell(left, q(c.text), c.limit, c.width);
        layout::appendRightCell(right, q(c.text), c.limit, c.width);
        EXPECT_EQ(left, q(c.left));
        EXPECT_EQ(right, q(c.right));
        EXPECT_EQ(left, q(c.text).trimmed().left(c.limit).leftJustified(c.width, QLatin1Char(' ')));
    }
}

TEST(ReportLayout, ItemAndTotalLinesEndInTheirColumn)
{
    EXPECT_EQ(layout::itemLine(sp(6) + q("101 Cash"), q("1,000.00"), 58), sp(6) + q("101 Cash") + sp(36) + q("1,000.00\r\n"));
    // Too long: one blank stays before the amount.
    const QString cut = layout::itemLine(sp(6) + QString(60, 'X'), q("1,234.56"), 58);
    // The line must end in column 58. Six blanks and the nine characters of " 1,234.56" leave 43
    // for the text, so the name gives way and the amount stays whole.
    EXPECT_EQ(cut, sp(6) + QString(43, 'X') + q(" 1,234.56\r\n"));
    // The rule is as long as the text below it: 5 + 4 + 8 = 17 characters, starting after 58 - 17
    // = 41 blanks.
    EXPECT_EQ(layout::totalLines(q("Total    "), q("1,000.00"), 58),
              sp(41) + us(17) + q("\r\n") + sp(41) + q("Total    1,000.00\r\n"));
}

// ------------------------------------------------------- the fixture's books

TEST(FixtureReports, TrialBalance)
{
    // Account 122 has come back to zero, so it gets no line, but its group still prints with a
    // total of 0.00. Debits are 5,080 + 1,200 of assets, the 400 draw and 600 of rent, 7,280 in
    // all; credits are 5,000 + 1,200 + 80 + 1,000, also 7,280. The draw and the rent print in
    // parentheses in the debit column, yet add to its total as positive amounts.
    const QStringList expected = headerLines(28, q("Trail Balance"), 28, q("January 31, 2006"), 27) + QStringList{
        q(""), q("Assets"),
        q(""), q("   Cash Related Accounts"),
        sp(6) + q("101 Cash") + sp(36) + q("4,000.00"),
        sp(6) + q("103 Undeposited Funds") + sp(23) + q("1,080.00"),
        sp(41) + us(17), sp(41) + q("Total    5,080.00"),
        q(""), q("   Receivables"),
        sp(45) + us(13), sp(45) + q("Total    0.00"),
        q(""), q("   Equipment"),
        sp(6) + q("181 Office Equipment") + sp(24) + q("1,200.00"),
        sp(41) + us(17), sp(41) + q("Total    1,200.00"),
        sp(34) + us(24), sp(34) + q("Total Assets    6,280.00"),
        q(""), q("Liabilities"),
        q(""), q("   Short-term Payables"),
        sp(6) + q("202 Accounts Payable") + sp(35) + q("1,200.00"),
        sp(52) + us(17), sp(52) + q("Total    1,200.00"),
        q(""), q("   Sales Tax"),
        sp(6) + q("231 Sales Tax Payable") + sp(37) + q("80.00"),
        sp(55) + us(14), sp(55) + q("Total    80.00"),
        sp(40) + us(29), sp(40) + q("Total Liabilities    1,280.00"),
        q(""), q("Owner`s Equity"),
        q(""), q("   Owner`s Equity"),
        sp(6) + q("301 Owner`s Capital") + sp(36) + q("5,000.00"),
        sp(6) + q("312 Owner`s Draw") + sp(28) + q("(400.00)"),
        sp(52) + us(17), sp(52) + q("Total    4,600.00"),
        sp(37) + us(32), sp(37) + q("Total Owner`s Equity    4,600.00"),
        q(""), q("Revenues"),
        q(""), q("   Operating Revenues"),
        sp(6) + q("401 Sales Income") + sp(39) + q("1,000.00"),
        sp(52) + us(17), sp(52) + q("Total    1,000.00"),
        sp(43) + us(26), sp(43) + q("Total Revenues    1,000.00"),
        q(""), q("Operating Expenses"),
        q(""), q("   General and Administrative Expenses"),
        sp(6) + q("530 Rent Expense") + sp(28) + q("(600.00)"),
        sp(41) + us(17), sp(41) + q("Total    (600.00)"),
        sp(22) + us(36), sp(22) + q("Total Operating Expenses    (600.00)"),
        q(""), q(""),
        sp(30) + us(28), sp(30) + q("Total Debit Column  7,280.00"),
        q(""),
        sp(40) + us(29), sp(40) + q("Total Credit Column  7,280.00"),
        q(""),
    };
    expectText(trialBalanceReport(fixture(), kCaption, kJan31), text(expected));
}

TEST(FixtureReports, BalanceSheet)
{
    // Unlike the trial balance, this report lists account 122 with its 0.00. The capital is not
    // the 5,000 of account 301 alone but that plus 400 of income less 400 of draws, which happens
    // to be 5,000 again. With 1,280 of liabilities it makes the 6,280 of the assets.
    const QStringList expected = headerLines(28, q("Balance Sheet"), 28, q("January 31, 2006"), 27) + QStringList{
        q(""), q("Assets - Current"),
        q(""), q("   Cash Related Accounts"),
        sp(6) + q("101 Cash") + sp(36) + q("4,000.00"),
        sp(6) + q("103 Undeposited Funds") + sp(23) + q("1,080.00"),
        sp(41) + us(17), sp(41) + q("Total    5,080.00"),
        q(""), q("   Receivables"),
        sp(6) + q("122 Accounts Receivable") + sp(25) + q("0.00"),
        sp(45) + us(13), sp(45) + q("Total    0.00"),
        sp(35) + us(34), sp(35) + q("Total Assets - Current    5,080.00"),
        q(""), q("Assets - Property, Plant and Equipment"),
        q(""), q("   Equipment"),
        sp(6) + q("181 Office Equipment") + sp(24) + q("1,200.00"),
        sp(41) + us(17), sp(41) + q("Total    1,200.00"),
        sp(13) + us(56), sp(13) + q("Total Assets - Property, Plant and Equipment    1,200.00"),
        sp(46) + us(23), sp(46) + q("Total Assets   6,280.00"),
        q(""),
        q(""), q("Liabilities"),
        q(""), q("   Short-term Payables"),
        sp(6) + q("202 Accounts Payable") + sp(24) + q("1,200.00"),
        sp(41) + us(17), sp(41) + q("Total    1,200.00"),
        q(""), q("   Sales Tax"),
        sp(6) + q("231 Sales Tax Payable") + sp(26) + q("80.00"),
        sp(44) + us(14), sp(44) + q("Total    80.00"),
        sp(40) + us(29), sp(40) + q("Total Liabilities    1,280.00"),
        q(""), q(""),
        q(""), sp(3),
        q("Owner's Equity"), q(""),
        sp(41) + us(17),
        q("   Owner`s Capital   01/31/06   ") + sp(9) + q("Total    5,000.00"),
        q(""),
        sp(24) + us(45), sp(24) + q("Total Liability and Owner`s Equity   6,280.00"),
        q(""),
    };
    expectText(balanceSheetReport(fixture(), kCaption, kJan31), text(expected));
}

TEST(FixtureReports, IncomeStatement)
{
    // Only accounts from 400 up take part. Expenses are negative in the journal and stay so here,
    // so the net income is a plain sum: 1,000 - 600 = 400.
    const QStringList expected =
        headerLines(28, q("Income Statement"), 27, q("January 1, 2006  To  January 31, 2006"), 17) + QStringList{
        q(""), q("Revenues"),
        q(""), q("   Operating Revenues"),
        sp(6) + q("401 Sales Income") + sp(28) + q("1,000.00"),
        sp(41) + us(17), sp(41) + q("Total    1,000.00"),
        sp(43) + us(26), sp(43) + q("Total Revenues    1,000.00"),
        q(""), q("Operating Expenses"),
        q(""), q("   General and Administrative Expenses"),
        sp(6) + q("530 Rent Expense") + sp(28) + q("(600.00)"),
        sp(41) + us(17), sp(41) + q("Total    (600.00)"),
        sp(33) + us(36), sp(33) + q("Total Operating Expenses    (600.00)"),
        q(""),
        sp(49) + us(20), sp(49) + q("Net Income    400.00"),
    };
    expectText(incomeStatementReport(fixture(), kCaption, kJan1, kJan31), text(expected));
}

TEST(FixtureReports, StatementOfOwnersEquity)
{
    // The increase is the closing capital less the opening one, not the money paid in. For January
    // that is 400 of income, less 400 drawn, plus 5,000 invested. February shows it more clearly:
    // 500 - 100 = 400, and 5,000 + 400 = 5,400.
    const QStringList expected = headerLines(28, q("Statement of Owner`s Equity"), 21,
                                             q("January 1, 2006  To  January 31, 2006"), 17) + QStringList{
        q(""), q("Owner`s Equity   January 1, 2006") + sp(33) + q("0.00"),
        q(""), q("Net Income   01/01/06 To 01/31/06") + sp(19) + q("400.00"),
        q(""), q("Owner`s Draw 01/01/06 To 01/31/06") + sp(17) + q("(400.00)"),
        q(""), q("Increase in capital") + sp(42) + q("5,000.00"),
        sp(32) + us(37), sp(32) + q("Owner`s Capital   01/31/06   5,000.00"),
        q(""),
    };
    expectText(ownersEquityReport(fixture(), kDrawRows, kCaption, kJan1, kJan31), text(expected));

    // February opens with January's closing capital.
    const QStringList february = headerLines(28, q("Statement of Owner`s Equity"), 21,
                                             q("February 1, 2006  To  February 28, 2006"), 15) + QStringList{
        q(""), q("Owner`s Equity   February 1, 2006") + sp(28) + q("5,000.00"),
        q(""), q("Net Income   02/01/06 To 02/28/06") + sp(19) + q("500.00"),
        q(""), q("Owner`s Draw 02/01/06 To 02/28/06") + sp(17) + q("(100.00)"),
        q(""), q("Increase in capital") + sp(44) + q("400.00"),
        sp(32) + us(37), sp(32) + q("Owner`s Capital   02/28/06   5,400.00"),
        q(""),
    };
    expectText(ownersEquityReport(fixture(), kDrawRows, kCaption, kFeb1, kFeb28), text(february));
}

TEST(FixtureReports, GeneralLedger)
{
    // The amount column repeats the journal's text, so 5000 has no comma there, while the balance
    // is worked out and formatted: 5,000, less 600 is 4,400, less 400 is 4,000.
    const QStringList expected =
        headerLines(28, q("General Ledger"), 28, q("January 1, 2006  Through  January 31, 2006"), 14) + QStringList{
        q(""), q("ACCOUNT: 101 Cash"), q(""),
        q("Date     Explanation             Post Ref          Amount     Balance"), q(""),
        q("01/02/06 Owner investment") + sp(8) + q("GJ-1") + sp(16) + q("5000") + sp(4) + q("5,000.00"),
        q("01/25/06 Rent January") + sp(12) + q("Bt-1") + sp(16) + q("-600") + sp(4) + q("4,400.00"),
        q("01/31/06 Owner draw") + sp(14) + q("GJ-2") + sp(12) + q("(400.00)") + sp(4) + q("4,000.00"),
    };
    // The account is passed with blanks around it, as an indented choice in a list would have
    // them; they must neither print nor hinder the match.
    expectText(generalLedgerReport(fixture(), q("  101 Cash  "), kCaption, kJan1, kJan31), text(expected));

    // February: January's lines make the balance but are not shown.
    const QString feb = generalLedgerReport(fixture(), q("101 Cash"), kCaption, kFeb1, kFeb28);
    // January's closing 4,000 less the 100 drawn gives 3,900. A balance built from February's
    // lines alone would be (100.00).
    EXPECT_TRUE(feb.endsWith(q("\r\n02/10/06 Owner draw") + sp(14) + q("GJ-3") + sp(12) + q("(100.00)") + sp(4) + q("3,900.00\r\n")));
}

TEST(FixtureReports, GeneralJournal)
{
    // The sign and the account together choose the column. In GJ-2 both amounts are -400: for the
    // draw that is a debit and for cash a credit. Debits print ahead of credits, only an entry's
    // first line carries the date, and the explanation follows once for the entry, as 15 blanks
    // when it is empty. The debits are 5,000 + 1,080 + 1,200 + 1,080 + 600 + 400 = 9,360.
    const QStringList expected =
        headerLines(28, q("General Journal"), 27, q("January 1, 2006  Through  January 31, 2006"), 14) + QStringList{
        q(""), q("Date     Description               Post Ref        Debit       Credit"), q(""),
        q("01/02/06 Cash") + sp(22) + q("101") + sp(10) + q("5,000.00"),
        sp(12) + q("Owner`s Capital") + sp(8) + q("301") + sp(23) + q("5,000.00"),
        sp(15) + q("Owner investment"), q(""),
        q("01/10/06 Accounts Receivable") + sp(7) + q("122") + sp(10) + q("1,080.00"),
        sp(12) + q("Sales Tax Payable") + sp(6) + q("231") + sp(26) + q("80.00"),
        sp(12) + q("Sales Income") + sp(11) + q("401") + sp(23) + q("1,000.00"),
        sp(15) + q("Invoice for January"), q(""),
        q("01/15/06 Office Equipment") + sp(10) + q("181") + sp(10) + q("1,200.00"),
        sp(12) + q("Accounts Payable") + sp(7) + q("202") + sp(23) + q("1,200.00"),
        sp(15) + q("Desk"), q(""),
        q("01/20/06 Undeposited Funds") + sp(9) + q("103") + sp(10) + q("1,080.00"),
        sp(12) + q("Accounts Receivable") + sp(4) + q("122") + sp(23) + q("1,080.00"),
        sp(15), q(""),
        q("01/25/06 Rent Expense") + sp(14) + q("530") + sp(12) + q("600.00"),
        sp(12) + q("Cash") + sp(19) + q("101") + sp(25) + q("600.00"),
        sp(15) + q("Rent January"), q(""),
        q("01/31/06 Owner`s Draw") + sp(14) + q("312") + sp(12) + q("400.00"),
        sp(12) + q("Cash") + sp(19) + q("101") + sp(25) + q("400.00"),
        sp(15) + q("Owner draw"), q(""),
        sp(33) + us(23), sp(33) + q("Total Debits   9,360.00"),
        sp(45) + us(24), sp(45) + q("Total Credits   9,360.00"),
    };
    expectText(generalJournalReport(fixture(), kCaption, kJan1, kJan31), text(expected));
}

TEST(FixtureReports, StatementOfCashFlows)
{
    // Names come from the chart and not from the journal, so account 401 prints as "Sales"
    // although its lines say "Sales Income". Accounts 122 and 131 have nothing to show and leave
    // no group heading behind. Operations give 1,000 - 600 = 400, and financing gives 1,200 + 80 +
    // 5,000 - 400 = 5,880.
    const QStringList expected =
        QStringList{sp(28) + q("Sample Company"), sp(22) + q("Statement of Cash Flows"),
                    sp(17) + q("January 1, 2006  To  January 31, 2006"), us(69)} + QStringList{
        q(""), q("Cash Flows from Operating activites:"),
        q(""), q("   Assets"),
        q(""), q("   Revenues"),
        q(""), q("      Operating Revenues"),
        sp(9) + q("401 Sales") + sp(32) + q("1,000.00"),
        q(""), q("   Operating Expenses"),
        q(""), q("      General and Administrative Expenses"),
        sp(9) + q("530 Rent Expense") + sp(25) + q("(600.00)"),
        sp(30) + us(39), sp(30) + q("Total cash paid for operations   400.00"),
        q(""), q("Cash Flows from Investing Activies:"),
        q(""), q("   Assets"),
        q(""), q("      Equipment"),
        sp(9) + q("181 Office Equipment") + sp(21) + q("1,200.00"),
        sp(34) + us(35), sp(34) + q("Net investing activities   1,200.00"),
        q(""), q("Cash Flows from Financing Activies:"),
        q(""), q("   Assets"),
        q(""), q("   Liabilities"),
        q(""), q("      Short-Term Payables"),
        sp(9) + q("202 Accounts Payable") + sp(21) + q("1,200.00"),
        q(""), q("      Sales Tax"),
        sp(9) + q("231 Sales Tax Payable") + sp(23) + q("80.00"),
        q(""), q("   Owner`s Equity"),
        sp(9) + q("301 Owner`s Capital") + sp(22) + q("5,000.00"),
        sp(9) + q("312 Owner`s Draw") + sp(25) + q("(400.00)"),
        sp(34) + us(35), sp(34) + q("Net financing activities   5,880.00"),
        q(""), q("Cash Related Accounts activites:"),
        q(""), q("   Assets"),
        q(""), q("      Cash Related Accounts"),
        sp(9) + q("101 Cash") + sp(33) + q("4,000.00"),
        sp(9) + q("103 Undeposited Funds") + sp(20) + q("1,080.00"),
        sp(21) + us(48), sp(21) + q("Total Cash Related Accounts activites   5,080.00"),
    };
    expectText(cashFlowReport(fixture(), kChart, kCaption, kJan1, kJan31), text(expected));
}

// ------------------------------------------------------ the books agree

TEST(BooksAgree, StatementsAndTrialBalanceMatchForEveryPeriod)
{
    // Both days belong to the period. The trial balance and the balance sheet use only the second
    // of them.
    struct Case {
        QDate from, to;
    };
    // Besides whole months, the periods start and end on days with entries, begin just after one,
    // cross the month's end and run on past the last entry of the books.
    const Case cases[] = {
        {kJan1, QDate(2006, 1, 10)}, {kJan1, kJan31}, {QDate(2006, 1, 11), kJan31},
        {kFeb1, kFeb28}, {QDate(2006, 1, 15), QDate(2006, 2, 10)}, {kJan1, QDate(2006, 12, 31)},
    };
    const auto books = fixture();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from.toString(Qt::ISODate).toStdString() + " .. " + c.to.toString(Qt::ISODate).toStdString());
        // As this report has no first day, it is compared with the others as of the period's last
        // day.
        const QString tb = trialBalanceReport(books, kCaption, c.to);
        const auto debits = amountAfter(tb, q("Total Debit Column"));
        const auto credits = amountAfter(tb, q("Total Credit Column"));
        ASSERT_TRUE(debits && credits);
        EXPECT_EQ(*debits, *credits);

        const QString bs = balanceSheetReport(books, kCaption, c.to);
        // The three blanks matter: without them the marker would first meet "Total Assets -
        // Current".
        const auto assets = amountAfter(bs, q("Total Assets   "));
        const auto both = amountAfter(bs, q("Total Liability and Owner`s Equity"));
        const auto capital = amountAfter(bs, q("Owner`s Capital"));
        ASSERT_TRUE(assets && both && capital);
        EXPECT_EQ(*assets, *both);

        // The draw rows must agree with the draws in the journal, which holds here because they
        // repeat the fixture's two.
        const QString eq = ownersEquityReport(books, kDrawRows, kCaption, c.from, c.to);
        const auto closing = amountAfter(eq, q("Owner`s Capital"));
        ASSERT_TRUE(closing);
        EXPECT_EQ(*closing, *capital);

        // The statement's net income is the income statement's.
        const QString is = incomeStatementReport(books, kCaption, c.from, c.to);
        // The income statement sets four blanks after the words and the equity statement three, so
        // each marker follows its own report.
        const auto net = amountAfter(is, q("Net Income    "));
        const auto eqNet = amountAfter(eq, q("Net Income   "));
        ASSERT_TRUE(net && eqNet);
        EXPECT_EQ(*net, *eqNet);

        // Every entry of the period balances.
        const QString gj = generalJournalReport(books, kCaption, c.from, c.to);
        EXPECT_EQ(amountAfter(gj, q("Total Debits")), amountAfter(gj, q("Total Credits")));
    }
}

TEST(BooksAgree, DrawsEnteredSinceTheRebuildShowButDoNotMoveTheCapital)
{
    auto rows = kDrawRows;
    // These rows have no counterpart in the journal, as when draws are entered after it was last
    // rebuilt.
    rows.push_back({q("20060220"), q("312 Owner`s Draw"), q("(50.00)")});
    rows.push_back({q("20060221"), q("3120 Other Draw"), q("25")});
    rows.push_back({q("20060222"), q("312 Owner`s Draw"), q(" ")});
    const QString eq = ownersEquityReport(fixture(), rows, kCaption, kFeb1, kFeb28);
    // The draw line adds up the rows: -100 and -50, plus 25 from account 3120, which counts
    // because its text begins with 312 as well. The blank amount adds nothing and January's 400
    // lies outside the period, so -125 remains.
    EXPECT_EQ(amountAfter(eq, q("Owner`s Draw")), Money::fromUnits(-125));
    // The capital is worked out from the journal alone, so it stays at February's 5,400.
    EXPECT_EQ(amountAfter(eq, q("Owner`s Capital")), Money::fromUnits(5400));
}

// ------------------------------------------------------ period boundaries

TEST(PeriodBoundaries, TheFromAndToDaysAreInside)
{
    struct Case {
        const char* dateSort;
        // Whether reports with a first and a last day count the line. Reports as of a day count
        // the earlier lines too.
        bool inside;
    };
    // The period is January 10 to January 20.
    const Case cases[] = {{"20060109", false}, {"20060110", true}, {"20060115", true},
                          {"20060120", true},  {"20060121", false}};
    const QDate from(2006, 1, 10), to(2006, 1, 20);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dateSort);
        // The shown date is January 15 in every case, inside the period. Only the sort date moves,
        // so the results show that this one alone decides.
        const auto books = journal({q(c.dateSort) + q("|01/15/06|I-9|401 Sales Income|x|123.45"),
                                    q(c.dateSort) + q("|01/15/06|I-9|122 Accounts Receivable|x|123.45")});
        const bool ledger = generalLedgerReport(books, q("401 Sales Income"), kCaption, from, to).contains(q("123.45"));
        const bool income = incomeStatementReport(books, kCaption, from, to).contains(q("123.45"));
        // Looks for the whole net income line and not just the amount. Income from before the
        // period is part of the opening equity, so on January 9 the text 123.45 appears in the
        // report all the same.
        const bool equity = ownersEquityReport(books, {}, kCaption, from, to).contains(q("Net Income   01/10/06 To 01/20/06") + sp(19) + q("123.45"));
        const bool gj = generalJournalReport(books, kCaption, from, to).contains(q("123.45"));
        const bool flows = cashFlowReport(books, kChart, kCaption, from, to).contains(q("123.45"));
        // The two reports as of a day get only the last day. A line from January 9 counts in them,
        // while one from January 21 is still left out.
        const bool trial = trialBalanceReport(books, kCaption, to).contains(q("123.45"));
        const bool sheet = balanceSheetReport(books, kCaption, to).contains(q("123.45"));
        EXPECT_EQ(ledger, c.inside);
        EXPECT_EQ(income, c.inside);
        EXPECT_EQ(equity, c.inside);
        EXPECT_EQ(gj, c.inside);
        EXPECT_EQ(flows, c.inside);
        // As-of reports have no lower bound.
        EXPECT_EQ(trial, c.inside || QString::compare(q(c.dateSort), q("20060110")) < 0);
        EXPECT_EQ(sheet, c.inside || QString::compare(q(c.dateSort), q("20060110")) < 0);
    }
}

TEST(PeriodBoundaries, OpeningEquityStopsTheDayBeforeFrom)
{
    // One line on the day before, two on the day itself and one on the day after, with amounts
    // whose sums show at once which lines went in.
    const auto books = journal({q("20060109|01/09/06|GJ-1|301 Owner`s Capital|x|100"),
                                q("20060110|01/10/06|GJ-2|301 Owner`s Capital|x|20"),
                                q("20060110|01/10/06|GJ-2|401 Sales|x|3"),
                                q("20060111|01/11/06|GJ-3|301 Owner`s Capital|x|7000")});
    const QString eq = ownersEquityReport(books, {}, kCaption, QDate(2006, 1, 10), QDate(2006, 1, 10));
    EXPECT_EQ(amountAfter(eq, q("Owner`s Equity   January 10, 2006")), Money::fromUnits(100));
    EXPECT_EQ(amountAfter(eq, q("Net Income")), Money::fromUnits(3));
    // The day's 20 of capital and 3 of income make 23, and with the opening 100 the capital closes
    // at 123. The 7,000 of the next day must not show in either.
    EXPECT_EQ(amountAfter(eq, q("Increase in capital")), Money::fromUnits(23));
    EXPECT_EQ(amountAfter(eq, q("Owner`s Capital")), Money::fromUnits(123));
}

// ------------------------------------------- messages and empty results

TEST(ReportMessages, MissingDatesAndEmptyResults)
{
    // The general ledger and the general journal say "Through" in the example, the statements say
    // "To", so there are two wordings of one message.
    const QString through = q("A Starting Date (From) and Ending Date (To) must be entered.\r\n"
                              "Example: From: 01/01/04 Through: 03/01/04");
    const QString toExample = q("A Starting Date (From) and Ending Date (To) must be entered.\r\n"
                                "Example: From: 01/01/04 To: 03/01/04");
    const auto books = fixture();
    // A default QDate is null, which is what a period without a chosen date hands over.
    const QDate none;
    // One missing day is enough for the message, and it takes the place of the whole report; no
    // header is printed.
    EXPECT_EQ(generalLedgerReport(books, q("101 Cash"), kCaption, none, kJan31), through);
    EXPECT_EQ(generalJournalReport(books, kCaption, kJan1, none), through);
    EXPECT_EQ(incomeStatementReport(books, kCaption, none, none), toExample);
    EXPECT_EQ(ownersEquityReport(books, kDrawRows, kCaption, none, kJan31), toExample);

    const QDate y2004a(2004, 1, 1), y2004b(2004, 3, 31);
    EXPECT_EQ(incomeStatementReport(books, kCaption, y2004a, y2004b),
              q("No records were found.\r\nJanuary 1, 2004  To  March 31, 2004."));
    EXPECT_EQ(generalJournalReport(books, kCaption, y2004a, y2004b), q("No records were found."));
    EXPECT_EQ(generalLedgerReport(books, q("999 Nothing"), kCaption, y2004a, y2004b), q("No records were found."));
    // The first entry is dated January 2, so a report as of January 1 finds nothing. The message
    // says "before" although the day asked for is itself included.
    EXPECT_EQ(trialBalanceReport(books, kCaption, QDate(2006, 1, 1)),
              q("No records were found before January 1, 2006."));
    EXPECT_EQ(balanceSheetReport(books, kCaption, QDate(2006, 1, 1)),
              q("No records were found before January 1, 2006."));
    EXPECT_EQ(cashFlowReport(QVector<JournalEntryLine>{}, kChart, kCaption, kJan1, kJan31), q("No records were found."));

    // An empty journal still gives the whole statement of owner's equity.
    const QString eq = ownersEquityReport(QVector<JournalEntryLine>{}, {}, kCaption, kJan1, kJan31);
    // Four header lines and eleven of the statement: five pairs for opening equity, income, draws,
    // increase and closing capital, and one empty line at the end.
    EXPECT_EQ(eq.count(q("\r\n")), 15);
    EXPECT_EQ(amountAfter(eq, q("Owner`s Capital")), Money{});
}

// --------------------------------------------------- the Part's examples

TEST(WorkedExamples, BalanceSheet)
{
    const auto books = journal(qm::test::kBalanceSheetExample);
    // The capital follows from the other figures: 6,200 of current assets and 2,500 of equipment
    // make 8,700, and taking off 1,000 + 96 of liabilities leaves 7,604.
    const QStringList expected = {
        sp(28) + q("Sample Company"), sp(28) + q("Balance Sheet"), sp(28) + q("April 19, 2006"), us(69),
        q(""), q("Assets - Current"), q(""), q("   Cash Related Accounts"),
        sp(6) + q("103 Undeposited Funds") + sp(23) + q("5,000.00"),
        sp(41) + us(17), sp(41) + q("Total    5,000.00"),
        q(""), q("   Receivables"),
        sp(6) + q("122 Accounts Receivable") + sp(21) + q("1,200.00"),
        sp(41) + us(17), sp(41) + q("Total    1,200.00"),
        sp(35) + us(34), sp(35) + q("Total Assets - Current    6,200.00"),
        q(""), q("Assets - Property, Plant and Equipment"), q(""), q("   Equipment"),
        sp(6) + q("181 Office Equipment") + sp(24) + q("2,500.00"),
        sp(41) + us(17), sp(41) + q("Total    2,500.00"),
        sp(13) + us(56), sp(13) + q("Total Assets - Property, Plant and Equipment    2,500.00"),
        sp(46) + us(23), sp(46) + q("Total Assets   8,700.00"),
        q(""), q(""), q("Liabilities"), q(""), q("   Short-term Payables"),
        sp(6) + q("202 Accounts Payable") + sp(24) + q("1,000.00"),
        sp(41) + us(17), sp(41) + q("Total    1,000.00"),
        q(""), q("   Sales Tax"),
        sp(6) + q("231 Sales Tax Payable") + sp(26) + q("96.00"),
        sp(44) + us(14), sp(44) + q("Total    96.00"),
        sp(40) + us(29), sp(40) + q("Total Liabilities    1,096.00"),
        q(""), q(""), q(""), sp(3),
        q("Owner's Equity"), q(""),
        sp(41) + us(17), q("   Owner`s Capital   04/19/06") + sp(12) + q("Total    7,604.00"),
        q(""),
        sp(24) + us(45), sp(24) + q("Total Liability and Owner`s Equity   8,700.00"),
        q(""),
    };
    // Catches a line lost or doubled in the list above before the long comparison starts.
    ASSERT_EQ(expected.size(), 56);
    expectText(balanceSheetReport(books, q("Sample Company"), QDate(2006, 4, 19)), text(expected));
}

TEST(WorkedExamples, IncomeStatement)
{
    const auto books = journal(qm::test::kIncomeStatementExample);
    // Returns carry a minus, so they lower the revenue: 12,345 - 100 = 12,245, and with 55.25 of
    // interest it is 12,300.25. Expenses of 4,000, 2,500.50 and 1,200 bring that down to 4,599.75.
    // An amount in parentheses is longer, so the rule above such a total starts further left to
    // end in the same column.
    const QStringList expected = {
        sp(28) + q("Sample Company"), sp(27) + q("Income Statement"), sp(17) + q("January 1, 2004  To  March 31, 2004"),
        us(69),
        q(""), q("Revenues"), q(""), q("   Operating Revenues"),
        sp(6) + q("401 Sales Income") + sp(27) + q("12,345.00"),
        sp(6) + q("401.1 Sales Returns and Allowances") + sp(10) + q("(100.00)"),
        sp(40) + us(18), sp(40) + q("Total    12,245.00"),
        q(""), q("   Other Revenues"),
        sp(6) + q("420 Interest Income") + sp(28) + q("55.25"),
        sp(44) + us(14), sp(44) + q("Total    55.25"),
        sp(42) + us(27), sp(42) + q("Total Revenues    12,300.25"),
        q(""), q("Operating Expenses"),
        q(""), q("   Cost of Goods Sold"),
        sp(6) + q("501 Cost of Goods Sold") + sp(20) + q("(4,000.00)"),
        sp(39) + us(19), sp(39) + q("Total    (4,000.00)"),
        q(""), q("   Selling Expenses"),
        sp(6) + q("511 Wages and Salaries Expense") + sp(12) + q("(2,500.50)"),
        sp(39) + us(19), sp(39) + q("Total    (2,500.50)"),
        q(""), q("   General and Administrative Expenses"),
        sp(6) + q("530 Rent Expense") + sp(26) + q("(1,200.00)"),
        sp(39) + us(19), sp(39) + q("Total    (1,200.00)"),
        sp(31) + us(38), sp(31) + q("Total Operating Expenses    (7,700.50)"),
        q(""), sp(47) + us(22), sp(47) + q("Net Income    4,599.75"),
    };
    expectText(incomeStatementReport(books, kCaption, QDate(2004, 1, 1), QDate(2004, 3, 31)), text(expected));
}

TEST(WorkedExamples, GeneralJournal)
{
    const auto books = journal(qm::test::kGeneralJournalExample);
    const QString report = generalJournalReport(books, kCaption, QDate(2006, 4, 1), QDate(2006, 4, 30));
    // Written out with its blanks instead of with counts, so it reads as the page does. The debit
    // total is 108 + 40 = 148, matched by 8 + 100 + 40 of credits.
    const QStringList body = {
        q("Date     Description               Post Ref        Debit       Credit"), q(""),
        q("04/03/06 Accounts Receivable       122            108.00"),
        q("            Sales Tax Payable      231                           8.00"),
        q("            Sales Income           401                         100.00"),
        q("               Invoice for April"), q(""),
        q("04/07/06 Undeposited Funds         103             40.00"),
        q("            Accounts Receivable    122                          40.00"),
        q("               "), q(""),
        q("                                   _____________________"),
        q("                                   Total Debits   148.00"),
        q("                                               ______________________"),
        q("                                               Total Credits   148.00"),
    };
    // The report is checked from both ends: the first two lines here, then everything from the
    // rule under the period on.
    ASSERT_TRUE(report.startsWith(sp(28) + q("Sample Company\r\n") + sp(27) + q("General Journal\r\n")));
    EXPECT_TRUE(report.endsWith(us(69) + q("\r\n\r\n") + text(body))) << report.toStdString();
}

// ------------------------------------------------- general journal report

TEST(GeneralJournalReport, EntriesFollowTheirFirstDateAndGroupAcrossDays)
{
    // Lines with one reference form one entry even when they lie days apart. The entries are
    // ordered by their earliest sort date, X on the 2nd, Y on the 3rd, and keep the order of the
    // file within a day: Z, W, V. The line without a reference joins no entry, so its 99 is
    // missing from the totals.
    const auto books = journal({
        q("20060105|01/05/06|X|101 Cash|late cash|10"),
        q("20060103|01/03/06|Y|101 Cash||7"),
        q("20060103|01/03/06|Y|401 Sales|sale y|7"),
        q("20060102|01/02/06|X|401 Sales|sale x|10"),
        q("20060104|bad date|Z|401 Sales|z|5"),
        q("20060104|01/04/06||401 Sales|no docref|99"),
        q("20060104|01/04/06|W|050 Odd|odd|3"),
        q("20060104|01/04/06|W|Misc Text|odd|3"),
        q("20060104|01/04/06|W|650 High|high|-3"),
        q("20060104|01/04/06|V|401 Sales||1,234.56"),
    });
    const QString report = generalJournalReport(books, kCaption, kJan1, kJan31);
    // The explanation is the first one that isn't empty in account order: X takes "late cash" from
    // its cash line, and Y, whose cash line has none, takes "sale y". The printed debits are 10 +
    // 7 + 3 = 20, and the credits 10 + 7 + 5 + 1,234.56 = 1,256.56.
    const QStringList body = {
        // X opened on the 2nd, dated by its first line in account order.
        q("01/05/06 Cash") + sp(22) + q("101") + sp(13) + q("10.00"),
        sp(12) + q("Sales") + sp(18) + q("401") + sp(26) + q("10.00"),
        sp(15) + q("late cash"), q(""),
        q("01/03/06 Cash") + sp(22) + q("101") + sp(14) + q("7.00"),
        sp(12) + q("Sales") + sp(18) + q("401") + sp(27) + q("7.00"),
        sp(15) + q("sale y"), q(""),
        // No valid date: the line moves 8 columns left.
        sp(4) + q("Sales") + sp(18) + q("401") + sp(27) + q("5.00"),
        sp(15) + q("z"), q(""),
        // Only the 600s line prints (as a debit), 050 and text accounts do
        // not; the date still comes from the first line by account text.
        q("01/04/06 High") + sp(22) + q("650") + sp(14) + q("3.00"),
        sp(15) + q("odd"), q(""),
        // A credit-only entry keeps three of its blanks.
        q("01/04/06") + sp(4) + q("Sales") + sp(18) + q("401") + sp(23) + q("1,234.56"),
        sp(15), q(""),
        sp(36) + us(20), sp(36) + q("Total Debits   20.00"),
        sp(45) + us(24), sp(45) + q("Total Credits   1,256.56"),
    };
    EXPECT_TRUE(report.endsWith(q("Credit\r\n\r\n") + text(body))) << report.toStdString();
}

TEST(GeneralJournalReport, LongEntriesAndAmountsAreNotLimited)
{
    QStringList lines;
    lines << q("20060110|01/10/06|BIG|101 Cash|big|10000000");
    // The amounts run from 1 to 700, so a dropped line would show in the total as well as in the
    // line count.
    for (int i = 0; i < 700; ++i) lines << q("20060110|01/10/06|BIG|401 Sales|big|%1").arg(i + 1);
    lines << q("20060110|01/10/06|BIG|122 Accounts Receivable|big|9999999.99");
    const QString report = generalJournalReport(journal(lines), kCaption, kJan1, kJan31);
    // 12 characters at most: 10,000,000.00 loses its last digit.
    EXPECT_TRUE(report.contains(q("\r\n01/10/06 Cash") + sp(22) + q("101") + sp(6) + q("10,000,000.0\r\n")));
    EXPECT_TRUE(report.contains(q("\r\n") + sp(9) + q("Accounts Receivable") + sp(7) + q("122") + sp(6)
                                + q("9,999,999.99\r\n")));
    // One entry of some 50,000 characters, every line kept.
    EXPECT_EQ(report.count(q("\r\n") + sp(12) + q("Sales") + sp(18) + q("401")), 700);
    // Totals are added from the amounts and not from the cut texts: 10,000,000 + 9,999,999.99
    // gives 19,999,999.99 although the first of them printed without its last digit.
    EXPECT_EQ(amountAfter(report, q("Total Debits")), Money::parse(q("19999999.99")));
    EXPECT_EQ(amountAfter(report, q("Total Credits")), Money::fromUnits(245350)); // 1 + ... + 700
}

TEST(GeneralJournalReport, StraightFromTheFileAsFromItsLines)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("GJ.txt"));
    // DocRefs that read alike from different bytes: an apostrophe written by
    // hand, a character escaped in hex, one cut to its width, and one with
    // an escaped bar that no plain byte can stand for; each pair is one entry.
    const QStringList plain = {
        q("20060102|01/02/06|O`Brien-1|101 Cash|first|10"),
        q("20060102|01/02/06|O`Brien-1|401 Sales|second|-10"),
        q("20060103|01/03/06|GJ-\x1E") + q("0041|101 Cash|hex|5"),
        q("20060110|01/10/06|I-9|122 Accounts Receivable|between|7"),
        q("20060104|01/04/06|GJ-A|401 Sales|plain|-5"),
        q("20060105|01/05/06|ABCDEFGHIJKLMNOPQRSTUVWXYZ1|101 Cash|long|2"),
        q("20060105|01/05/06|ABCDEFGHIJKLMNOPQRSTUVWX|401 Sales|cut|-2"),
        q("20060106|01/06/06|Bar\x1FRef|101 Cash|bar|1"),
        q("20060107|01/07/06|Bar\x1FRef|401 Sales|bar again|-1"),
        q("20060108|01/08/06||101 Cash|no ref|4"),
        q("20060108|01/08/06|NA|401 Sales|text amount|abc"),
        q("20060109|01/09/06|NA||no account|3"),
        q("20060201|02/01/06|LATE|101 Cash|after the period|9"),
    };
    // In the hex line, \x1E and 0041 stand for the letter A, which makes its reference GJ-A. The
    // long reference loses its last three characters at the width of 24 and then ends in X like
    // the one on the next line.
    QStringList lines;
    for (const QString& l : plain) lines << qm::app::scrambled(l);
    // The first line's apostrophe as a hand-edited file would have it.
    lines[0].replace(u'`', u'\'');
    ASSERT_TRUE(qm::files::writeLines(path, lines));

    // The report made from lines already read is the yardstick for the one made straight from the
    // file, so both have to group and leave out the same lines.
    const auto fromLines = readJournalFile(path);
    ASSERT_TRUE(fromLines);
    const QString expected = generalJournalReport(*fromLines, kCaption, kJan1, kJan31);
    // Each of these belongs to the line that comes first in its entry by account, so its
    // explanation is the one printed. "between" is an entry of its own that lies among the others
    // in the file.
    for (const char* shown : {"first", "hex", "long", "bar", "between"})
        EXPECT_TRUE(expected.contains(q("\r\n") + sp(15) + q(shown) + q("\r\n"))) << shown;
    // An entry prints a single explanation, so the first four are missing only if their lines were
    // joined to the entries above. The last two lines are left out altogether, one for its empty
    // reference and one for its date in February.
    for (const char* merged : {"second", "plain", "cut", "bar again", "no ref", "after the period"})
        EXPECT_FALSE(expected.contains(q(merged))) << merged;
    EXPECT_EQ(generalJournalReportOf(path, kCaption, kJan1, kJan31), expected);
    // Without a last day the result is the message about dates, whereas a missing file below gives
    // nullopt, which leaves the wording to the caller.
    EXPECT_EQ(generalJournalReportOf(path, kCaption, kJan1, QDate()), layout::dateCheckMessage(true));
    EXPECT_EQ(generalJournalReportOf(dir.filePath(QStringLiteral("missing.txt")), kCaption, kJan1, kJan31),
              std::nullopt);
}

// ---------------------------------------------------------- general ledger

TEST(GeneralLedger, KeyRunningBalanceAndCells)
{
    // The key for 101 Cash is the number with the blank after it, "101 ", and it may stand
    // anywhere in the account. So "1101 Other Cash" is taken in, while "101.1 Petty Cash" is not,
    // and its 999 must not reach the balance.
    const auto books = journal({
        q("20060102|01/02/06|GJ-1|101 Cash|opening|100"),
        q("20060110|01/10/06|GJ-2|101 Cash|more|50"),
        q("20060205|02/05/06|GJ-3|101 Cash|An explanation that runs on and on|-30"),
        q("20060206|02/06/06|A-very-long-docref|1101 Other Cash|contains the key| "),
        q("20060207|02/07/06|GJ-5|101.1 Petty Cash|not this one|999"),
        q("20060301|03/01/06|GJ-6|101 Cash|after|-12345678.9"),
    });
    const QString report = generalLedgerReport(books, q("101 Cash"), kCaption, kFeb1, kFeb28);
    // The explanation is cut to 23 characters and the reference to 11. The January lines give 100
    // + 50, less 30 is 120; the blank amount of the next line prints as blanks and leaves the
    // balance at 120.
    const QStringList tail = {
        q("Date     Explanation             Post Ref          Amount     Balance"), q(""),
        q("02/05/06 An explanation that run GJ-3") + sp(17) + q("-30") + sp(6) + q("120.00"),
        q("02/06/06 contains the key") + sp(8) + q("A-very-long") + sp(19) + q("120.00"),
    };
    EXPECT_TRUE(report.endsWith(text(tail))) << report.toStdString();

    // The balance column keeps the first 11 characters.
    const QString march = generalLedgerReport(books, q("101 Cash"), kCaption, QDate(2006, 3, 1), QDate(2006, 3, 31));
    // 120 less 12,345,678.90 is (12,345,558.90). Its first 11 characters are "(12,345,558", so the
    // cents and the closing parenthesis are lost, while the amount beside it prints in full.
    EXPECT_TRUE(march.endsWith(q("03/01/06 after") + sp(19) + q("GJ-6") + sp(9) + q("-12345678.9 (12,345,558\r\n")))
        << march.toStdString();

    // An account with lines only outside the period: header and block only.
    const QString empty = generalLedgerReport(books, q("101.1 Petty Cash"), kCaption, kJan1, kJan31);
    // The account's one line, dated February 7, is enough for the report to print its headings;
    // the text then ends right after them.
    EXPECT_TRUE(empty.endsWith(q("Balance\r\n\r\n")));
}

TEST(GeneralLedger, AccountLineIsCutByTheKeyLength)
{
    const QString account = q("123 ") + QString(56, 'A'); // 60 characters, key of 4
    const auto books = journal({q("20060102|01/02/06|GJ-1|") + account + q("|x|1")});
    const QString report = generalLedgerReport(books, account, kCaption, kJan1, kJan31);
    // The text is cut to its own length less that of the key: 60 - 4 = 56 characters, so the last
    // four letters are missing. In a short account such a cut goes unnoticed, as the reports of
    // 101 Cash print it whole.
    EXPECT_TRUE(report.contains(q("\r\nACCOUNT: ") + account.left(56) + q("\r\n")));
}

TEST(GeneralLedger, SelectorAndAccountCheck)
{
    // Out of order and with a row that has no number. Sorting has to bring the types and groups
    // together, and the numberless row must not become a choice.
    const QVector<ReportChartRow> chart = {
        {q("401"), q("REVENUES"), q("Sales"), q("Sales")},
        {q("101"), q("ASSETS"), q("Cash"), q("Cash")},
        {q("103"), q("ASSETS"), q("Cash"), q("Undeposited Funds")},
        {q(""), q("ASSETS"), q("Cash"), q("no number")},
    };
    // Blanks show the level: none for a type, 6 for a group and 12 for an account. The account
    // lines are the ones that can be chosen, which is why their blanks have to be trimmed later.
    EXPECT_EQ(ledgerAccountEntries(chart),
              (QStringList{q("ASSETS"), sp(6) + q("Cash"), sp(12) + q("101 Cash"), sp(12) + q("103 Undeposited Funds"),
                           q("REVENUES"), sp(6) + q("Sales"), sp(12) + q("401 Sales")}));
    const QString list = ledgerAccountList(chart);
    // Accounts only, each followed by a bar. The check below searches this text, so type and group
    // headings are refused by not being in it.
    EXPECT_EQ(list, q("101 Cash|103 Undeposited Funds|401 Sales|"));

    struct Case {
        const char* text;
        bool valid;
    };
    // The trimmed text needs to occur somewhere in the list, with upper and lower case told apart.
    // Part of a name such as "Cash" or a bare number passes, and so does an empty text, while
    // "cash" and "ASSETS" don't occur and fail.
    const Case cases[] = {{"            101 Cash", true}, {"Cash", true}, {"103", true}, {"", true},
                          {"Chart of Accounts", false},   {"ASSETS", false}, {"cash", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(isValidLedgerAccount(list, q(c.text)), c.valid);
    }
    // An empty list refuses everything, even the empty text that a filled list lets through.
    EXPECT_FALSE(isValidLedgerAccount(QString(), QString()));
}

// ----------------------------------------------------------- statements

TEST(IncomeStatement, OnlyBelow400AndSharedAccountNumbers)
{
    // The period has lines, so this is not a case for the "No records" message. Neither account
    // belongs in the statement, so the header is followed directly by a net income of 0.00.
    const auto low = journal({q("20060105|01/05/06|A|101 Cash||5"), q("20060105|01/05/06|A|301 Capital||5")});
    expectText(incomeStatementReport(low, kCaption, kJan1, kJan31),
               text(headerLines(28, q("Income Statement"), 27, q("January 1, 2006  To  January 31, 2006"), 17)
                    + QStringList{q(""), sp(51) + us(18), sp(51) + q("Net Income    0.00")}));

    // Two texts of one number form one account under the last text.
    const auto shared = journal({q("20060105|01/05/06|A|401 Sales||5"), q("20060106|01/06/06|B|401 Sales Income||7"),
                                 q("20060107|01/07/06|C|410 Other|| ")});
    const QString report = incomeStatementReport(shared, kCaption, kJan1, kJan31);
    // The two lines share the number 401 and are summed as one account: 5 + 7 = 12. The second
    // text, "401 Sales Income", is the one that prints.
    EXPECT_TRUE(report.contains(sp(6) + q("401 Sales Income") + sp(31) + q("12.00\r\n")));
    EXPECT_EQ(report.count(sp(6) + q("401 ")), 1);
    // An account without a numeric amount prints no line of its own.
    EXPECT_FALSE(report.contains(q("410 Other")));
    EXPECT_EQ(report.count(q("401 Sales Income")), 1);
}

TEST(TrialBalance, OppositeBalancesAndOddAccounts)
{
    // Both -250 amounts run against the usual side of their accounts: cash becomes a credit and
    // the payable a debit. Accounts 50 and 650 lie outside the numbers of the five account types,
    // so they need a place of their own.
    const auto books = journal({
        q("20060105|01/05/06|A|101 Cash||-250"),
        q("20060105|01/05/06|A|202 Accounts Payable||-250"),
        q("20060105|01/05/06|A|401 Sales||100"),
        q("20060105|01/05/06|A|50 Odd||7"),
        q("20060105|01/05/06|A|510 Sales Commissions||-30"),
        q("20060105|01/05/06|A|650 High||100"),
    });
    const QString report = trialBalanceReport(books, kCaption, kJan31);
    // Asset with a credit balance: in parentheses in the credit column.
    EXPECT_TRUE(report.contains(q("\r\n") + sp(6) + q("101 Cash") + sp(47) + q("(250.00)\r\n")));
    // Liability with a debit balance: in parentheses in the debit column.
    EXPECT_TRUE(report.contains(q("\r\n") + sp(6) + q("202 Accounts Payable") + sp(24) + q("(250.00)\r\n")));
    // Texts outside the chart's numbers ("50 Odd", "650 High") join no
    // account type: each has a line of its own, in quotes, after the types,
    // in the column its sign gives, and counts in the column totals.
    EXPECT_TRUE(report.contains(q("\r\n") + sp(45) + q("Total Revenues    100.00\r\n")));
    EXPECT_TRUE(report.contains(q("\r\n") + sp(6) + q("510 Sales Commissions") + sp(24) + q("(30.00)\r\n")));
    EXPECT_TRUE(report.contains(q("\r\n") + sp(23) + q("Total Operating Expenses    (30.00)\r\n")));
    const qsizetype odd = report.indexOf(q("\r\nNot in the Chart of Accounts\r\n"));
    ASSERT_GT(odd, report.indexOf(q("Total Operating Expenses")));
    // The heading has 28 characters and a CR LF before it, so the next line's text, which begins
    // with the CR LF ending the heading, must be found exactly 30 further on. That rules out
    // anything in between.
    EXPECT_EQ(report.indexOf(q("\r\n") + sp(6) + q("\"50 Odd\"") + sp(51) + q("7.00\r\n")), odd + 30);
    EXPECT_TRUE(report.contains(q("\r\n") + sp(6) + q("\"650 High\"") + sp(47) + q("100.00\r\n")));
    EXPECT_TRUE(report.contains(q("\r\n") + sp(54) + q("Total    107.00\r\n")));
    // The payable's 250 and the commissions' 30 count as debits without their parentheses: 280.
    EXPECT_EQ(amountAfter(report, q("Total Debit Column")), Money::fromUnits(280));
    // Cash with 250, sales with 100 and the two accounts outside the types with 7 and 100 make
    // 457. The books of this test don't balance, and the report shows both totals as they are.
    EXPECT_EQ(amountAfter(report, q("Total Credit Column")), Money::fromUnits(457));
}

TEST(BalanceSheet, ZeroBalancesListedAndNoBorrowedAccountText)
{
    // Account 102 has only a blank amount, while 104 has two amounts that cancel out. The report
    // has to tell no number at all from a sum of zero.
    const auto books = journal({
        q("20060105|01/05/06|A|101 Cash||5"),
        q("20060105|01/05/06|A|102 Petty Cash|| "),
        q("20060105|01/05/06|A|104 Savings||5"),
        q("20060105|01/05/06|A|104 Savings||-5"),
        q("20060105|01/05/06|A|301 Capital||5"),
    });
    const QString report = balanceSheetReport(books, kCaption, kJan31);
    EXPECT_EQ(report.count(q("101 Cash")), 1);
    // Without a numeric amount the account gets no line, and the line of 101 Cash printed before
    // it must not appear a second time in its place.
    EXPECT_FALSE(report.contains(q("102 Petty Cash")));
    // The sum 5 - 5 is a real balance, so this account is listed with 0.00.
    EXPECT_TRUE(report.contains(q("\r\n") + sp(6) + q("104 Savings") + sp(37) + q("0.00\r\n")));
    // No liabilities: no total of assets, and the owner's part follows.
    EXPECT_FALSE(report.contains(q("Total Assets   ")));
    EXPECT_TRUE(report.contains(q("Total Assets - Current    5.00\r\n\r\n\r\n\r\n   \r\nOwner's Equity\r\n")));
}

TEST(CashFlows, ExactNumbersDuplicatesAndOpenPeriods)
{
    // One account written as 401.10 and one as 401.1, one that the chart lacks, and cash in three
    // periods: 11 before, 22 within and 100 after January.
    const auto books = journal({
        q("20060105|01/05/06|A|401.10 Sales Ten||70"),
        q("20060105|01/05/06|A|401.1 Returns||-5"),
        q("20060105|01/05/06|A|999 Unknown||1"),
        q("20050105|01/05/05|A|101 Cash||11"),
        q("20060105|01/05/06|A|101 Cash||22"),
        q("20060205|02/05/06|A|101 Cash||100"),
    });
    const QVector<ReportChartRow> chart = {
        {q("401.1"), {}, {}, q("Sales Returns and Allowances")},
        {q("101"), {}, {}, q("Cash")},
        {q("101"), {}, {}, q("Cash again")},
    };
    const QString report = cashFlowReport(books, chart, kCaption, kJan1, kJan31);
    // Numbers are matched as text. As values, 401.10 and 401.1 would be equal, and the 70 would
    // have turned the -5 into 65.
    EXPECT_TRUE(report.contains(sp(9) + q("401.1 Sales Returns and Allowances") + sp(9) + q("(5.00)\r\n")));
    EXPECT_FALSE(report.contains(q("70.00")));
    // Two chart rows have the number 101; the line prints once, under the name of the later row.
    EXPECT_TRUE(report.contains(sp(9) + q("101 Cash again") + sp(30) + q("22.00\r\n")));
    // The sum is added for each chart row with that number, so the doubled 101 counts twice: 2 x
    // 22 = 44.
    EXPECT_TRUE(report.endsWith(q("Total Cash Related Accounts activites   44.00\r\n")));

    // A picker without a date: every line counts, after To as well, and the
    // period line is trimmed.
    const QString open = cashFlowReport(books, chart, kCaption, QDate(), kJan31);
    // What is left of the period line has 20 characters once trimmed, so centring gives 35 - 10 =
    // 25 blanks.
    EXPECT_TRUE(open.contains(q("\r\n") + sp(25) + q("To  January 31, 2006\r\n")));
    // With no first day the last one is ignored too: 11 + 22 + 100 = 133, and twice that for the
    // doubled chart row is 266.
    EXPECT_TRUE(open.endsWith(q("Total Cash Related Accounts activites   266.00\r\n")));

    // No chart at all: four sections with their group headings and 0.00.
    const QString bare = cashFlowReport(books, {}, kCaption, kJan1, kJan31);
    // The accounts to print come from the chart, so without one even lines inside the period leave
    // no trace, and each section closes with a zero total.
    EXPECT_EQ(bare.count(q("0.00\r\n")), 4);
    EXPECT_EQ(bare.count(q("   Assets\r\n")), 4);
}

} // namespace
