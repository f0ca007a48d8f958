/*
 * Reads the bar-separated tax table and answers questions about it: the FICA rates, the
 * withholding bracket for a paycheck, whether the table is of this year, and whether downloaded
 * bytes may replace it. Lines are found by key text and their values go through single precision
 * before becoming Money. The paycheck scan is one pass that carries state from line to line, so
 * the order of lines in the file affects its result. The functions keep no state between calls.
 */
#include "setup/taxtable.h"

#include "platform/numscan.h"
#include "platform/textfile.h"
#include "platform/usformat.h"

#include <charconv>
#include <cmath>
#include <string>

namespace qm::setup {

// The period follows "FedWith|" directly, so the key "FedWith|Weekly|" does not occur in the
// bracket line "FedWith|Single|Weekly|...", where the status stands between.
QString allowanceKey(const QString& period)
{
    return QStringLiteral("FedWith|") + period + QLatin1Char('|');
}

QString bracketKey(const QString& status, const QString& period)
{
    return QStringLiteral("FedWith|") + status + QLatin1Char('|') + period + QLatin1Char('|');
}

bool lineHasKey(const QString& line, const QString& key)
{
    // Every line contains the empty text, so an empty key is ruled out first. The closing bar in
    // the keys matters: without it "FICA|SSTax" would also match the SSTaxBase line.
    return !key.isEmpty() && line.contains(key, Qt::CaseSensitive);
}

std::optional<float> taxSingle(const QString& text)
{
    const std::optional<numscan::Number> n = numscan::scan(text);
    if (!n)
        return std::nullopt;
    // A number without digits is a zero; its sign is kept.
    if (n->digits.isEmpty())
        return n->negative ? -0.0f : 0.0f;
    // 0.<digits>e<pointPos>, read straight into a float so the rounding to
    // single precision happens once, as the conversion of the text does.
    const std::string s = "0." + n->digits.toStdString() + "e" + std::to_string(n->pointPos);
    float f = 0.0f;
    // For "82.95" the text built is "0.8295e2". It must be consumed to the end and give a finite
    // float, otherwise the value counts as not numeric.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), f, std::chars_format::general);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(f))
        return std::nullopt;
    return n->negative ? -f : f;
}

std::optional<Money> taxValue(const QString& text)
{
    const std::optional<float> f = taxSingle(text);
    if (!f)
        return std::nullopt;
    // Widening a float to double is exact, so the one further rounding is the step to Money's
    // decimals.
    return Money::fromDouble(double(*f), Money::Rounding::HalfToEven);
}

QString afterLastBar(const QString& line)
{
    const qsizetype bar = line.lastIndexOf(QLatin1Char('|'));
    return bar < 0 ? line : line.mid(bar + 1);
}

std::optional<Money> lineValue(const QString& line)
{
    return taxValue(afterLastBar(line));
}

// Each bar closes a field. In "FedWith|Single|Weekly|100|500|10|0.15" the fourth to sixth fields
// give over 100, butNotOver 500 and baseTax 10; the text left after the last bar gives the rate
// 0.15.
void readBracketLine(const QString& line, Bracket& b)
{
    QString field;
    int number = 0;
    for (const QChar c : line) {
        if (c != QLatin1Char('|')) {
            field += c;
            continue;
        }
        ++number;
        if (field.isEmpty())
            field = QStringLiteral(" ");
        const std::optional<Money> v = taxValue(field);
        if (v) {
            if (number == 4)
                b.over = *v;
            else if (number == 5)
                b.butNotOver = *v;
            else if (number == 6)
                b.baseTax = *v;
        }
        field.clear();
    }
    // Without a bar, `field` would hold the whole line, which is not a rate.
    if (number > 0) {
        if (const std::optional<float> r = taxSingle(field))
            b.rate = *r;
    }
}

bool bracketHolds(const Bracket& b, Money wage)
{
    // For a bracket from 100 to 500, a wage of 100 fails and 500 holds. Where one bracket ends at
    // the figure the next starts from, a wage on that figure falls in the lower one alone.
    return b.over < wage && wage <= b.butNotOver;
}

QString taxTablePath()
{
    return files::inProgramFolder(QStringLiteral("TaxTable.txt"));
}

QStringList readTaxTableLines(const QString& path)
{
    if (!files::exists(path))
        return {};
    return files::readLines(path).value_or(QStringList{});
}

namespace {

// A value that is not numeric leaves the earlier one standing, so callers can pass the same
// variables for line after line.
void readFica(const QString& line, Money& ss, Money& base, Money& med)
{
    if (lineHasKey(line, QLatin1String(kSSTaxKey)))
        if (const auto v = lineValue(line))
            ss = *v;
    if (lineHasKey(line, QLatin1String(kSSTaxBaseKey)))
        if (const auto v = lineValue(line))
            base = *v;
    if (lineHasKey(line, QLatin1String(kMedTaxKey)))
        if (const auto v = lineValue(line))
            med = *v;
}

} // namespace

FicaRates readFicaRates(const QStringList& lines)
{
    FicaRates r;
    for (const QString& line : lines)
        readFica(line, r.ssTax, r.ssTaxBase, r.medTax);
    return r;
}

bool holdsTaxFigures(const QStringList& lines)
{
    const FicaRates r = readFicaRates(lines);
    // The wage base alone does not count as a figure: without a rate it taxes nothing.
    if (!r.ssTax.isZero() || !r.medTax.isZero())
        return true;
    for (const QString& line : lines)
        if (lineHasKey(line, QStringLiteral("FedWith|")))
            return true;
    return false;
}

PaycheckScan scanForPaycheck(const QStringList& lines, const QString& status, const QString& period,
                             Money gross, int allowances)
{
    PaycheckScan s;
    const QString allowKey = allowanceKey(period);
    const QString bKey = bracketKey(status, period);
    for (const QString& line : lines) {
        if (lineHasKey(line, allowKey))
            if (const auto v = lineValue(line))
                s.allowance = *v;
        // Worked out again on each line because the allowance may just have changed. With gross
        // 1000, 2 allowances and an allowance line of 50, the search wage is 1000 above that line
        // and 900 from it on; a bracket is tested against the wage as it stands at its own line.
        const Money a = s.allowance * std::int64_t(allowances);
        if (gross >= a)
            s.searchWage = gross - a;
        readFica(line, s.ssTax, s.ssTaxBase, s.medTax);
        if (lineHasKey(line, bKey)) {
            readBracketLine(line, s.bracket);
            if (bracketHolds(s.bracket, s.searchWage)) {
                // Lines below the holding bracket are not read, so allowance and FICA figures
                // count only when they stand above it. If no bracket holds, `stopped` stays false
                // and the last bracket read remains in the result.
                s.stopped = true;
                break;
            }
        }
    }
    return s;
}

TaxTableStatus taxTableStatus(const QString& path, const QDate& today)
{
    TaxTableStatus st;
    if (!files::exists(path))
        return st;
    // The file exists from here on, so the state is at least NotCurrent; an empty or unreadable
    // file just leaves firstLine empty.
    st.state = TaxTableState::NotCurrent;
    if (files::size(path) > 0) {
        const std::optional<QStringList> lines = files::readLines(path);
        if (lines && !lines->isEmpty())
            st.firstLine = lines->first();
    }
    const std::optional<QDate> d = us::parseDate(st.firstLine);
    if (d && d->year() == today.year())
        st.state = TaxTableState::Current;
    return st;
}

bool isTaxTableCurrent(const QString& path, const QDate& today)
{
    return taxTableStatus(path, today).state == TaxTableState::Current;
}

QString taxTableStatusText(TaxTableState state, int year)
{
    const QString y = QString::number(year);
    switch (state) {
    case TaxTableState::Missing:
        return QStringLiteral("Tax Table does not exist. To download current tax table Click 'Download Update'.");
    case TaxTableState::NotCurrent:
        return QStringLiteral("Tax Table is not current with this year ") + y
               + QStringLiteral(". To download current tax table Click 'Download Update'.");
    case TaxTableState::Current:
        return QStringLiteral("Tax Table is current with this year ") + y;
    }
    return {};
}

// Returns the first problem met, worded to follow "The downloaded file was not a tax table: " and
// to take a closing full stop from the installer.
std::optional<QString> downloadProblem(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return QStringLiteral("no data was received");
    QString text = files::fromCp1252(bytes);
    // CR LF is folded before the lone CR; the other way round, each CR LF would turn into two line
    // ends.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (!us::isDate(lines.first()))
        return QStringLiteral("the first line is not a date");
    const char* keys[] = {kSSTaxKey, kSSTaxBaseKey, kMedTaxKey};
    for (const char* key : keys) {
        bool found = false;
        // One numeric line per key is enough; a further line with the same key and a bad value
        // does no harm.
        for (const QString& line : lines)
            if (lineHasKey(line, QLatin1String(key)) && lineValue(line))
                found = true;
        if (!found)
            return QStringLiteral("the line %1 is missing").arg(QLatin1String(key));
    }
    bool bracket = false;
    for (const QString& line : lines) {
        if (!line.contains(QLatin1String("FedWith|")))
            continue;
        const QStringList f = line.split(QLatin1Char('|'));
        // Three key fields and four values make seven. An allowance line such as
        // "FedWith|Weekly|50" has three fields and is passed over.
        if (f.size() < 7)
            continue;
        const qsizetype n = f.size();
        // Counted from the end, the last four fields are over, butNotOver, base tax and rate; in a
        // line of seven they are the fields readBracketLine takes. One fully numeric line is
        // enough.
        if (taxValue(f[n - 4]) && taxValue(f[n - 3]) && taxValue(f[n - 2]) && taxSingle(f[n - 1]))
            bracket = true;
    }
    if (!bracket)
        return QStringLiteral("no withholding bracket line was found");
    return std::nullopt;
}

} // namespace qm::setup
