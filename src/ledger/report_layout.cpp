/*
 * Turns names, dates, money and labels into fixed-width text whose positions are counted in
 * characters. The header and line builders return whole lines closed by CR LF, while the append
 * functions add to a string the caller owns and leave the line end to it. Money is written from
 * right to left into a caller's buffer by moneyChars, which appendMoneyText wraps. Dates become
 * year-first keys for the comparison in inPeriod and separate texts for display.
 */
#include "ledger/report_layout.h"

#include "platform/usformat.h"

#include <algorithm>

namespace qm::ledger::layout {

QString reportCompanyName(const QString& caption, int width)
{
    QString name = caption;
    const int cut = int(name.indexOf(QStringLiteral("  -  ")));
    if (cut >= 0) name.truncate(cut);
    name = name.trimmed();
    if (name.size() > width) name.truncate(width);
    return name;
}

QString centreLine(const QString& text, int centre)
{
    // Half the length, an exact half going to the even neighbour.
    const int len = int(text.size());
    // Seven characters give 3, which is odd and becomes 4, so centre 35 leaves 31 blanks; five
    // give 2, which stays.
    int half = len / 2;
    if (len % 2 == 1 && half % 2 == 1) ++half;
    const int blanks = std::max(0, centre - half);
    return QString(blanks, QLatin1Char(' ')) + text + kCrLf;
}

QString header(const QString& company, const QString& title, const QString& periodLine,
               int companyWidth, int titleCentre)
{
    return centreLine(reportCompanyName(company, companyWidth)) + centreLine(title, titleCentre)
           + centreLine(periodLine) + kRule69 + kCrLf;
}

QString moneyText(qm::Money m) { return m.toMoneyText(); }

// Raw holds four decimals: -12345678 gives 123456 cents, the remainder 78 rounds up to 123457, and
// the text is "(1,234.57)". No terminator is written, so the caller must keep `end` to know the
// length.
const char* moneyChars(qm::Money m, char* end)
{
    // Cents rounded half away from zero, as Money::toMoneyText.
    const std::int64_t raw = m.raw();
    const bool negative = raw < 0;
    // Negated as unsigned, because the lowest 64-bit value has no positive counterpart and
    // negating it as signed would overflow.
    const std::uint64_t magnitude = negative ? 0 - std::uint64_t(raw) : std::uint64_t(raw);
    const std::uint64_t cents = magnitude / 100 + (magnitude % 100 >= 50 ? 1 : 0);
    char* p = end;
    // An amount that rounds to no cents loses its parentheses: raw -49 shows as 0.00.
    if (negative && cents != 0) *--p = ')';
    *--p = char('0' + cents % 10);
    *--p = char('0' + cents / 10 % 10);
    *--p = '.';
    std::uint64_t units = cents / 100;
    int digits = 0;
    do {
        if (digits > 0 && digits % 3 == 0) *--p = ',';
        *--p = char('0' + units % 10);
        units /= 10;
        ++digits;
    } while (units != 0);
    if (negative && cents != 0) *--p = '(';
    return p;
}

void appendMoneyText(QString& out, qm::Money m)
{
    char buf[kMoneyChars];
    char* const end = buf + kMoneyChars;
    const char* const p = moneyChars(m, end);
    out.append(QLatin1String(p, end - p));
}

void appendBlanks(QString& out, qsizetype n)
{
    // Built on the first call and shared afterwards; a zero or negative count appends nothing, so
    // a full cell gets no padding.
    static const QString blanks(256, QLatin1Char(' '));
    while (n > 0) {
        const qsizetype k = std::min<qsizetype>(n, blanks.size());
        out += QStringView(blanks).left(k);
        n -= k;
    }
}

void appendLeftCell(QString& out, QStringView text, int limit, int width)
{
    const QStringView cell = text.trimmed().left(limit);
    out += cell;
    appendBlanks(out, width - cell.size());
}

void appendRightCell(QString& out, QStringView text, int limit, int width)
{
    const QStringView cell = text.trimmed().left(limit);
    appendBlanks(out, width - cell.size());
    out += cell;
}

QString itemLine(QString label, const QString& money, int endColumn)
{
    const int m = int(money.size());
    // With end column 69 and 8 characters of money, a label of 70 is cut to 60, which leaves one
    // blank. Money wider than the column is never cut.
    if (label.size() + m > endColumn - 1) label.truncate(std::max(0, endColumn - 1 - m));
    const int pad = std::max(0, endColumn - int(label.size()) - m);
    return label + QString(pad, QLatin1Char(' ')) + money + kCrLf;
}

QString unchartedLine(const QString& accountText, const QString& money, int endColumn)
{
    return itemLine(QString(6, QLatin1Char(' ')) + QLatin1Char('"') + accountText + QLatin1Char('"'), money,
                    endColumn);
}

QString totalLines(QString label, const QString& money, int endColumn, int cutAt)
{
    const int m = int(money.size());
    if (label.size() + m > cutAt) label.truncate(std::max(0, cutAt - m));
    const int k = int(label.size()) + m;
    const QString lead(std::max(0, endColumn - k), QLatin1Char(' '));
    return lead + QString(k, QLatin1Char('_')) + kCrLf + lead + label + money + kCrLf;
}

QString accountKey(const QString& accountText)
{
    const int blank = int(accountText.indexOf(QLatin1Char(' ')));
    // The blank stays in the key so that a search for "101 " does not match "1010 Petty".
    return blank < 0 ? accountText : accountText.left(blank + 1);
}

double accountNumberOf(const QString& accountText)
{
    return qm::us::toDouble(accountKey(accountText)).value_or(0.0);
}

QString dateSortKey(const QDate& d) { return d.isValid() ? qm::us::dateSort(d) : QString(); }
QString dateText(const QDate& d) { return d.isValid() ? qm::us::dateText(d) : QString(); }
QString shortDate(const QDate& d) { return d.isValid() ? qm::us::displayDate(d) : QString(); }

bool inPeriod(const QString& dateSort, const QString& from, const QString& to)
{
    // Comparing as text gives date order because the keys run year, month, day at fixed width;
    // both end dates count as inside.
    return QString::compare(dateSort, from) >= 0 && QString::compare(dateSort, to) <= 0;
}

QString dateCheckMessage(bool through)
{
    return QStringLiteral("A Starting Date (From) and Ending Date (To) must be entered.") + kCrLf
           + (through ? QStringLiteral("Example: From: 01/01/04 Through: 03/01/04")
                      : QStringLiteral("Example: From: 01/01/04 To: 03/01/04"));
}

} // namespace qm::ledger::layout
