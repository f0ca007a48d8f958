#pragma once
// The frame every sales and purchase report follows: the centred company,
// title and period lines, the rule and headings, the sorted walk with one
// line per group key, the name and amount cells and the totals block.
// Plain functions over rows already read; the reads are in reportsources.h.
#include "platform/money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <functional>
#include <optional>

namespace qm::reports {

// What a report window hands to a report.
struct ReportRequest {
    QString caption;              // the main window's caption
    QString title;                // the report list's text (the report's name)
    std::optional<QDate> from;    // DTPicker1, when it holds a date
    std::optional<QDate> to;      // DTPicker2, when it holds a date
    QDate today;                  // the day the report is computed
};

// The two halves of the period line. A window keeps them between its
// reports: a picker without a date leaves its half as the last report had it.
struct PeriodTexts {
    QString from;
    QString to;
};

inline const QString kCrLf = QStringLiteral("\r\n");

// Trimmed text cut to width - 1 and padded with blanks to width.
QString nameCell(const QString& text, int width);
// The money text of the sum, cut to width - 1 and right-aligned in width.
QString amountCell(Money sum, int width);
// Amounts read back from the tables: a numeric text, or nothing.
std::optional<Money> amountOf(const QString& text);

// Sums of one group (or of the report); a report uses as many as it needs.
using Sums = std::array<Money, 5>;

// One row of the in-memory report table.
struct ReportRow {
    QString sortKey;  // ascending; rows of equal keys keep their order
    QString groupKey; // trimmed; an empty key is skipped entirely
    Sums add{};       // what the row adds to its group and to the totals
};

// The values that make one report of the frame.
struct ReportShape {
    int headRule = 69;
    int totalsRule = 69;
    QStringList headings;
    int nameWidth = 18;
    QVector<int> amountWidths{17, 17, 17};
    QString totalsLabel;
    // Lines after the totals line, each followed by CR LF ("" = empty line).
    QStringList closing;
    // Whether a finished group gets its line.
    std::function<bool(const Sums&)> showLine;
    // The amounts of a line from its sums (e.g. a net column).
    std::function<QVector<Money>(const Sums&)> amounts;
    // The name a group key shows as (the key itself when not set).
    std::function<QString(const QString&)> label;
};

// The whole report text. Updates `texts` from the pickers that hold a date.
QString composeReport(const ReportRequest& request, PeriodTexts& texts, const ReportShape& shape,
                      QVector<ReportRow> rows);

// The header alone (company, title, period line, rule, headings, empty line).
QString reportHeader(const ReportRequest& request, PeriodTexts& texts, const ReportShape& shape);

// The three-column line of most reports: sales, credits and their net.
QVector<Money> netColumns(const Sums& s);
// Line condition of the two-sum reports: either sum above zero.
bool firstOrSecondPositive(const Sums& s);

// "January  " .. "December ": fixed nine-character English month names.
QString monthName9(const QString& twoDigits);
// "March     2006" for the key "200603".
QString monthLabel(const QString& monthKey);

} // namespace qm::reports
