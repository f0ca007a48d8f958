/*
 * Pins down how tax table text becomes figures, from a single number up to a whole file. Lines
 * split by bars are found by key, read by position into a Bracket, and scanned in file order,
 * where a later numeric value replaces an earlier one. The paycheck scan ends at the bracket that
 * holds the wage, whereas readFicaRates() goes on to the last line. The file tests add line
 * endings, the year on the first line and the check a download has to pass.
 */
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/textfile.h"
#include "platform/usformat.h"
#include "setup/taxtable.h"

using namespace qm;
using namespace qm::setup;

namespace {

Money m(const char* text)
{
    return *Money::parse(QString::fromLatin1(text));
}

// The odd lines are traps for a loose match: the lower case fica line would turn the Medicare rate
// into 0.5, the BiWeekly lines contain the word Weekly and come first, and the Married line would
// leave a base tax of 999.00 in a Single scan.
const QStringList kSample = {
    QStringLiteral("01/01/2026"),
    QStringLiteral("FICA|SSTax|0.062"),
    QStringLiteral("FICA|SSTaxBase|100"),
    QStringLiteral("FICA|MedTax|0.0145"),
    QStringLiteral("fica|medtax|0.5"),
    QStringLiteral("FedWith|BiWeekly|500.00"),
    QStringLiteral("FedWith|Single|BiWeekly|0|99999|500.00|0"),
    QStringLiteral("FedWith|Weekly|60.00"),
    QStringLiteral("FedWith|Single|Weekly|0|51|0|0"),
    QStringLiteral("FedWith|Single|Weekly|51|198|0|0.10"),
    QStringLiteral("FedWith|Single|Weekly|198|653|14.70|0.15"),
    QStringLiteral("FedWith|Single|Weekly|653|1533|82.95|0.25"),
    QStringLiteral("FedWith|Married|Weekly|0|99999|999.00|0"),
};

} // namespace

TEST(TaxTableValues, ReadThroughSinglePrecision)
{
    // Values pass through a 32-bit float. Near 80000 such floats lie 0.0078125 apart, so 80000.01
    // lands on 80000.0078125 and is held with four decimals as 80000.0078. Commas, outer spaces
    // and parentheses for negatives are read, but a carriage return at the end makes the text no
    // number, so line ends have to be stripped before fields are read.
    struct Case {
        const char* text;
        std::optional<const char*> value;
    } cases[] = {
        {"0.0145", "0.0145"},
        {"82.95", "82.95"},
        {"80000.01", "80000.0078"},  // float32 keeps about seven digits
        {"1,234.5", "1234.5"},
        {"(5)", "-5"},
        {"-0.25", "-0.25"},
        {" 60.00 ", "60"},
        {"abc", std::nullopt},
        {" ", std::nullopt},
        {"", std::nullopt},
        {"0.15\r", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<Money> v = taxValue(QString::fromLatin1(c.text));
        if (!c.value) {
            EXPECT_FALSE(v.has_value()) << c.text;
            continue;
        }
        ASSERT_TRUE(v.has_value()) << c.text;
        EXPECT_EQ(*v, m(*c.value)) << c.text << " -> " << v->toPlainText().toStdString();
    }
    EXPECT_EQ(*taxSingle(QStringLiteral("0.15")), 0.15f);
}

TEST(TaxTableKeys, SubstringMatchIsExactAboutCaseAndBars)
{
    // Keys are found anywhere in the line, so the bars around the words do the separating.
    // FICA|SSTaxBase| does not hold the SSTax key, BiWeekly does not pass for Weekly since no bar
    // stands before its last part, and a bracket line is no allowance line because Single follows
    // FedWith.
    struct Case {
        const char* line;
        QString key;
        bool match;
    } cases[] = {
        {"FICA|SSTax|0.062", QString::fromLatin1(kSSTaxKey), true},
        {"FICA|SSTaxBase|100", QString::fromLatin1(kSSTaxKey), false},
        {"FICA|SSTaxBase|100", QString::fromLatin1(kSSTaxBaseKey), true},
        {"fica|medtax|0.5", QString::fromLatin1(kMedTaxKey), false},
        {"FedWith|Single|BiWeekly|0|99999|500.00|0", bracketKey("Single", "Weekly"), false},
        {"FedWith|Single|Weekly|0|51|0|0", bracketKey("Single", "Weekly"), true},
        {"FedWith|SemiMonthly|90", allowanceKey("Monthly"), false},
        {"FedWith|Monthly|90", allowanceKey("Monthly"), true},
        {"FedWith|Single|Weekly|0|51|0|0", allowanceKey("Weekly"), false},
        {"x FedWith|Weekly|60", allowanceKey("Weekly"), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lineHasKey(QString::fromLatin1(c.line), c.key), c.match) << c.line << " / " << c.key.toStdString();
}

TEST(TaxTableBrackets, FieldsByPositionKeepEarlierValues)
{
    Bracket b;
    // Split at the bars and counted from 0, over is field 3, butNotOver 4, baseTax 5 and rate 6.
    readBracketLine(QStringLiteral("FedWith|Single|Weekly|51|198|0|0.10"), b);
    EXPECT_EQ(b.over, m("51"));
    EXPECT_EQ(b.butNotOver, m("198"));
    EXPECT_EQ(b.baseTax, m("0"));
    EXPECT_EQ(b.rate, 0.10f);

    // A field that is not numeric, or a trailing bar, keeps the previous line's value.
    readBracketLine(QStringLiteral("FedWith|Single|Weekly|x||14.70|"), b);
    EXPECT_EQ(b.over, m("51"));
    EXPECT_EQ(b.butNotOver, m("198"));
    EXPECT_EQ(b.baseTax, m("14.70"));
    EXPECT_EQ(b.rate, 0.10f);

    // Fields count from the start of the line, whatever stands before the key.
    Bracket c;
    readBracketLine(QStringLiteral("xFedWith|Single|Weekly|1|2|3|0.5"), c);
    EXPECT_EQ(c.over, m("1"));
    EXPECT_EQ(c.rate, 0.5f);

    // The lower bound is excluded and the upper one included, so neighbouring brackets share a
    // limit without both holding it: a wage of 198 belongs to the bracket that ends there,
    // 198.0001 to this one.
    const Bracket holds{m("198"), m("653"), m("14.70"), 0.15f};
    EXPECT_FALSE(bracketHolds(holds, m("198")));
    EXPECT_TRUE(bracketHolds(holds, m("198.0001")));
    EXPECT_TRUE(bracketHolds(holds, m("653")));
    EXPECT_FALSE(bracketHolds(holds, m("653.0001")));
}

TEST(TaxTableScan, PaycheckPassStopsAtTheHoldingBracket)
{
    // The search wage is the gross less the period's amount for each allowance: 400 - 1 x 60 = 340
    // and 400 - 2 x 60 = 280, both over 198 and not over 653. For single in lower case the
    // allowance is still found, as its key names no status, but the bracket stays at its zero
    // defaults. 5000 - 60 = 4940 is beyond the last Single bracket's 1533, which leaves that
    // bracket's figures and stopped false.
    struct Case {
        const char* status;
        const char* period;
        const char* gross;
        int allowances;
        const char* search;
        const char* over;
        const char* baseTax;
        float rate;
        bool stopped;
    } cases[] = {
        {"Single", "Weekly", "400", 1, "340", "198", "14.70", 0.15f, true},
        {"Single", "Weekly", "400", 2, "280", "198", "14.70", 0.15f, true},
        {"Married", "Weekly", "400", 1, "340", "0", "999", 0.0f, true},
        {"Single", "BiWeekly", "400", 1, "400", "0", "500", 0.0f, true}, // gross below the allowance: search keeps gross
        {"single", "Weekly", "400", 1, "340", "0", "0", 0.0f, false},     // lower case status finds no bracket
        {"Single", "Weekly", "5000", 1, "4940", "653", "82.95", 0.25f, false}, // above every bracket: the last read
    };
    for (const Case& c : cases) {
        const PaycheckScan s = scanForPaycheck(kSample, QString::fromLatin1(c.status), QString::fromLatin1(c.period),
                                               m(c.gross), c.allowances);
        const std::string what = std::string(c.status) + "/" + c.period + "/" + c.gross;
        EXPECT_EQ(s.ssTax, m("0.062")) << what;
        EXPECT_EQ(s.medTax, m("0.0145")) << what;
        EXPECT_EQ(s.ssTaxBase, m("100")) << what;
        EXPECT_EQ(s.searchWage, m(c.search)) << what;
        EXPECT_EQ(s.bracket.over, m(c.over)) << what;
        EXPECT_EQ(s.bracket.baseTax, m(c.baseTax)) << what;
        EXPECT_EQ(s.bracket.rate, c.rate) << what;
        EXPECT_EQ(s.stopped, c.stopped) << what;
    }
}

TEST(TaxTableScan, LinesBelowTheStopReachOnlyTheFullReading)
{
    QStringList lines = kSample;
    // The added line stands after the 198 to 653 bracket that ends the scan for a search wage of
    // 340, so only readFicaRates() reaches it and lets 0.02 replace 0.0145.
    lines << QStringLiteral("FICA|MedTax|0.02");
    const PaycheckScan s = scanForPaycheck(lines, QStringLiteral("Single"), QStringLiteral("Weekly"), m("400"), 1);
    EXPECT_EQ(s.medTax, m("0.0145"));
    const FicaRates all = readFicaRates(lines);
    EXPECT_EQ(all.medTax, m("0.02"));
    EXPECT_EQ(all.ssTax, m("0.062"));
    EXPECT_EQ(all.ssTaxBase, m("100"));
    // A non-numeric later value keeps the earlier one.
    EXPECT_EQ(readFicaRates({QStringLiteral("FICA|SSTax|0.062"), QStringLiteral("FICA|SSTax|n/a")}).ssTax, m("0.062"));
    EXPECT_EQ(readFicaRates({}).ssTax, Money());
}

TEST(TaxTableFile, LinesEndingInCrLfOrLfReadAlike)
{
    QTemporaryDir dir;
    const QString crlf = dir.filePath(QStringLiteral("a.txt"));
    const QString lf = dir.filePath(QStringLiteral("b.txt"));
    // The rate is the last field, next to the line end. A carriage return left on it would make
    // the field non-numeric, and the rate would keep the bracket's starting value instead of 0.15.
    ASSERT_TRUE(files::writeBytes(crlf, QByteArray("01/01/2026\r\nFedWith|Single|Weekly|0|51|0|0.15\r\n")));
    ASSERT_TRUE(files::writeBytes(lf, QByteArray("01/01/2026\nFedWith|Single|Weekly|0|51|0|0.15\n")));
    for (const QString& p : {crlf, lf}) {
        const QStringList lines = readTaxTableLines(p);
        ASSERT_EQ(lines.size(), 2);
        Bracket b;
        readBracketLine(lines[1], b);
        EXPECT_EQ(b.rate, 0.15f);
    }
    EXPECT_TRUE(readTaxTableLines(dir.filePath(QStringLiteral("none.txt"))).isEmpty());
}

TEST(TaxTableStatus, CurrentStaleAndMissing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TaxTable.txt"));
    // A fixed date keeps the outcome from changing with the calendar. A table dated 01/01/2026 is
    // current on 15 June, so the years are compared and not the days.
    const QDate today(2026, 6, 15);
    struct Case {
        std::optional<QByteArray> content; // nullopt: no file
        TaxTableState state;
        const char* firstLine;
    } cases[] = {
        {std::nullopt, TaxTableState::Missing, ""},
        {QByteArray(), TaxTableState::NotCurrent, ""},
        {QByteArray("01/01/2026\r\nFICA|SSTax|0.062\r\n"), TaxTableState::Current, "01/01/2026"},
        {QByteArray("1/1/26\n"), TaxTableState::Current, "1/1/26"},
        {QByteArray("01/01/2025\r\n"), TaxTableState::NotCurrent, "01/01/2025"},
        {QByteArray("Tax table\r\n"), TaxTableState::NotCurrent, "Tax table"},
    };
    for (const Case& c : cases) {
        QFile::remove(path);
        if (c.content) {
            ASSERT_TRUE(files::writeBytes(path, *c.content));
        }
        const qm::setup::TaxTableStatus st = taxTableStatus(path, today);
        EXPECT_EQ(st.state, c.state) << c.firstLine;
        EXPECT_EQ(st.firstLine, QString::fromLatin1(c.firstLine));
        EXPECT_EQ(isTaxTableCurrent(path, today), c.state == TaxTableState::Current);
    }
    EXPECT_EQ(taxTableStatusText(TaxTableState::Missing, 2026),
              QStringLiteral("Tax Table does not exist. To download current tax table Click 'Download Update'."));
    EXPECT_EQ(taxTableStatusText(TaxTableState::NotCurrent, 2026),
              QStringLiteral("Tax Table is not current with this year 2026. To download current tax table Click "
                             "'Download Update'."));
    EXPECT_EQ(taxTableStatusText(TaxTableState::Current, 2026), QStringLiteral("Tax Table is current with this year 2026"));
}

TEST(TaxTableContent, CheckedBeforeADownloadIsAccepted)
{
    const QByteArray good = kSample.join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
    // Each altered case works on a copy, since replace() changes the bytes in place. Blanking the
    // Medicare figure is refused although the fica|medtax line is still there, because keys keep
    // their case, and the last case has all three FICA figures but no withholding line.
    struct Case {
        QByteArray bytes;
        bool accepted;
    } cases[] = {
        {good, true},
        {QByteArray(good).replace("\r\n", "\n"), true},
        {QByteArray(), false},
        {QByteArray("<html><body>Sign in to the network</body></html>"), false},
        {QByteArray(good).replace("01/01/2026", "Tax year"), false},
        {QByteArray(good).replace("FICA|MedTax|0.0145", "FICA|MedTax|"), false},
        {QByteArray("01/01/2026\r\nFICA|SSTax|0.062\r\nFICA|SSTaxBase|100\r\nFICA|MedTax|0.0145\r\n"), false},
    };
    for (const Case& c : cases) {
        const std::optional<QString> problem = downloadProblem(c.bytes);
        EXPECT_EQ(!problem.has_value(), c.accepted) << c.bytes.left(40).toStdString();
        if (problem) {
            EXPECT_FALSE(problem->isEmpty());
        }
    }
}

// A table that withholds nothing is no table: the paycheck must say so.
TEST(TaxTableContent, HoldsTaxFiguresOnlyWithARateOrAWithholdingLine)
{
    struct Case {
        const char* what;
        QStringList lines;
        bool holds;
    };
    // One Medicare rate other than zero or one withholding line is enough, and the date line is
    // not asked for. Figures that are zero, non-numeric or under a lower case key do not count.
    const Case cases[] = {
        {"the example table", kSample, true},
        {"no file", {}, false},
        {"only the date", {"01/01/2026"}, false},
        {"FICA lines of 0 and lines of no key", {"01/01/2026", "FICA|SSTax|0", "FICA|MedTax|x", "hello"}, false},
        {"keys in other letters", {"01/01/2026", "fica|sstax|0.062", "fedwith|weekly|60"}, false},
        {"one Medicare rate", {"FICA|MedTax|0.0145"}, true},
        {"withholding lines only", {"FedWith|Weekly|60.00"}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(holdsTaxFigures(c.lines), c.holds) << c.what;
}
