/*
 * Lays out a report as fixed-width text from rows already in memory. composeReport writes the
 * header, sorts the rows, adds them up group by group and closes with the totals; the other
 * functions make its cells, columns and month names. Grouping compares a row only with the one
 * before it, so it relies on the sort to bring equal group keys together. The only state that
 * outlives a call is the caller's PeriodTexts, which the header updates.
 */
#include "reports/reportframe.h"

#include "app/filters.h"
#include "ledger/report_layout.h"
#include "platform/usformat.h"

#include <algorithm>
#include <numeric>

namespace qm::reports {

QString nameCell(const QString& text, int width)
{
    // Cutting to one less than the width keeps at least one blank before the next cell: at width
    // 18 a name shows at most 17 characters.
    QString cell = text.trimmed().left(std::max(0, width - 1));
    return cell.leftJustified(width, QLatin1Char(' '));
}

QString amountCell(Money sum, int width)
{
    QString money = sum.toPlainText();
    app::FilterCurrency(money);
    // Cut from the right, so an amount too long for its cell loses its last characters; widths
    // must leave room for the largest totals.
    money = money.trimmed().left(std::max(0, width - 1));
    return money.rightJustified(width, QLatin1Char(' '));
}

std::optional<Money> amountOf(const QString& text)
{
    return us::ccur(text);
}

QString reportHeader(const ReportRequest& request, PeriodTexts& texts, const ReportShape& shape)
{
    // The texts are updated before the period line is built from them, and a missing date leaves
    // the earlier text in place.
    if (request.from)
        texts.from = us::dateText(*request.from);
    if (request.to)
        texts.to = us::dateText(*request.to);
    QString out;
    out += ledger::layout::centreLine(ledger::layout::reportCompanyName(request.caption, 70));
    out += ledger::layout::centreLine(request.title);
    out += ledger::layout::centreLine(texts.from + QStringLiteral("  Through  ") + texts.to);
    out += QString(shape.headRule, QLatin1Char('_')) + kCrLf + kCrLf;
    for (const QString& heading : shape.headings)
        out += heading + kCrLf;
    out += kCrLf;
    return out;
}

namespace {

// A total order that agrees with exact equality, so that one key's rows
// always stand together: letter case ignored first, then exact.
bool keyLess(const QString& a, const QString& b)
{
    const int c = QString::compare(a, b, Qt::CaseInsensitive);
    if (c != 0)
        return c < 0;
    // The exact comparison breaks ties. Without it the rows "Ace", "ACE", "Ace" would count as
    // equal, keep that order and print as three groups instead of two.
    return QString::compare(a, b, Qt::CaseSensitive) < 0;
}

QString line(const QString& name, const QVector<Money>& amounts, const ReportShape& shape)
{
    QString out = nameCell(name, shape.nameWidth);
    for (int i = 0; i < amounts.size() && i < shape.amountWidths.size(); ++i)
        out += amountCell(amounts[i], shape.amountWidths[i]);
    return out + kCrLf;
}

} // namespace

QString composeReport(const ReportRequest& request, PeriodTexts& texts, const ReportShape& shape,
                      QVector<ReportRow> rows)
{
    QString out = reportHeader(request, texts, shape);
    out.reserve(out.size() + rows.size() * 8 + 1024);

    // Sorts positions instead of the rows themselves, which saves moving their strings and sums.
    QVector<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&rows](int a, int b) { return keyLess(rows[a].sortKey, rows[b].sortKey); });

    Sums group{}, grand{};
    QString previous;
    auto finishGroup = [&] {
        // The previous key is empty only before the first group, so nothing is printed ahead of
        // it.
        if (!previous.isEmpty() && shape.showLine(group))
            out += line(shape.label ? shape.label(previous) : previous, shape.amounts(group), shape);
    };
    for (int index : order) {
        const ReportRow& row = rows[index];
        if (row.groupKey.isEmpty())
            continue;
        if (row.groupKey != previous) {
            finishGroup();
            group = Sums{};
            previous = row.groupKey;
        }
        for (size_t i = 0; i < group.size(); ++i) {
            group[i] += row.add[i];
            // The grand sums grow with each row that has a key, whether or not showLine later
            // accepts its group, so the printed lines may not add up to the totals line.
            grand[i] += row.add[i];
        }
    }
    // The loop closes a group only when the next key arrives; the last group needs this call or
    // its line would be missing.
    finishGroup();

    out += QString(shape.totalsRule, QLatin1Char('_')) + kCrLf + kCrLf;
    out += line(shape.totalsLabel, shape.amounts(grand), shape);
    for (const QString& closing : shape.closing)
        out += closing + kCrLf;
    return out;
}

QVector<Money> netColumns(const Sums& s)
{
    return {s[0], s[1], s[0] - s[1]};
}

bool firstOrSecondPositive(const Sums& s)
{
    return s[0] > Money{} || s[1] > Money{};
}

QString monthName9(const QString& twoDigits)
{
    static const char* const names[12] = {"January  ", "February ", "March    ", "April    ",
                                          "May      ", "June     ", "July     ", "August   ",
                                          "September", "October  ", "November ", "December "};
    // Anything but two digits gives month 0 and so falls through to the padded text, as does a
    // number out of range such as "13".
    const bool digits = twoDigits.size() == 2 && twoDigits[0].isDigit() && twoDigits[1].isDigit();
    const int month = digits ? twoDigits.toInt() : 0;
    if (month >= 1 && month <= 12)
        return QString::fromLatin1(names[month - 1]);
    // A key that holds no month keeps its two characters in the name's place.
    return twoDigits.leftJustified(9, QLatin1Char(' '));
}

QString monthLabel(const QString& monthKey)
{
    return monthName9(monthKey.right(2)) + QLatin1Char(' ') + monthKey.left(4);
}

} // namespace qm::reports
