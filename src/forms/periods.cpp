/*
 * Turns a preset text and a day into a span of dates, and spans into conditions on DateSort. The
 * preset lists and SetPeriodDates use the same constants, so a listed text and the one compared
 * cannot drift apart. Conditions come in two forms, with bound values and as plain filter text,
 * which follow the same rules and must be changed together. For reports, earliestDateSort supplies
 * the number that listAllDocumentsPeriod turns into a From date.
 */
#include "forms/periods.h"

#include "platform/usformat.h"

#include <cmath>

namespace qm::forms {

namespace {

QStringList todayToLastYear()
{
    return {preset::Today,     preset::Yesterday,   preset::ThisWeek,    preset::LastWeek,
            preset::ThisMonth, preset::LastMonth,   preset::ThisQuarter, preset::LastQuarter,
            preset::ThisYear,  preset::LastYear};
}

QDate firstOfQuarter(const QDate& d)
{
    // The integer division drops the month's place within its quarter: August gives (8 - 1) / 3 =
    // 2, then 2 * 3 + 1 = 7, so July 1.
    return QDate(d.year(), ((d.month() - 1) / 3) * 3 + 1, 1);
}

// Above every YYYYMMDD, so any dated row is smaller.
constexpr double kNoDateYet = 100000000.0;

} // namespace

QStringList standardPresets()
{
    QStringList list{preset::ListTransactions, preset::Separator17};
    list << todayToLastYear();
    list << preset::Separator8 << preset::ListAll;
    return list;
}

QStringList incomeStatementPresets()
{
    return todayToLastYear();
}

QStringList ownersEquityPresets()
{
    QStringList list{preset::ListTransactions, preset::Separator17};
    list << todayToLastYear();
    return list;
}

PeriodDates listAllPeriod()
{
    return {QDate(1990, 1, 1), QDate(2099, 12, 31)};
}

std::optional<PeriodDates> SetPeriodDates(const QString& presetText, const QDate& today)
{
    const QDate& t = today;
    if (presetText == preset::Today)
        return PeriodDates{t, t};
    if (presetText == preset::Yesterday)
        return PeriodDates{t.addDays(-1), t.addDays(-1)};
    // Weeks run Sunday to Saturday. On a Wednesday w is 4, so this week starts 3 days back, and
    // last week runs from 10 days back to 4 days back.
    const int w = us::weekday(t); // Sunday = 1
    if (presetText == preset::ThisWeek)
        return PeriodDates{t.addDays(-(w - 1)), t};
    if (presetText == preset::LastWeek)
        return PeriodDates{t.addDays(-(w + 6)), t.addDays(-w)};
    // Like the week, the current month, quarter and year end today, not on their last calendar
    // day.
    if (presetText == preset::ThisMonth)
        return PeriodDates{QDate(t.year(), t.month(), 1), t};
    if (presetText == preset::LastMonth) {
        // Qt clamps the day to the shorter month, as the rule wants.
        const QDate back = t.addMonths(-1);
        const QDate first(back.year(), back.month(), 1);
        // The day before the next month's first is the last day whatever the month's length. From
        // March 31 the step back lands in February, giving February 1 to 28, or 29 in a leap year.
        return PeriodDates{first, first.addMonths(1).addDays(-1)};
    }
    if (presetText == preset::ThisQuarter)
        return PeriodDates{firstOfQuarter(t), t};
    if (presetText == preset::LastQuarter) {
        // Three months back always lies in the quarter before, across a year's end too: February
        // 10, 2024 leads to November 10, 2023, so the span is October 1 to December 31, 2023.
        const QDate first = firstOfQuarter(t.addMonths(-3));
        return PeriodDates{first, first.addMonths(3).addDays(-1)};
    }
    if (presetText == preset::ThisYear)
        return PeriodDates{QDate(t.year(), 1, 1), t};
    if (presetText == preset::LastYear)
        return PeriodDates{QDate(t.year() - 1, 1, 1), QDate(t.year() - 1, 12, 31)};
    if (presetText == preset::ListAll)
        return listAllPeriod();
    return std::nullopt;
}

PeriodDates listAllDocumentsPeriod(std::optional<double> earliest, const QDate& today)
{
    // From starts as the fixed first day and is replaced only by a real date, so a missing,
    // negative or fractional number leaves it as it is.
    PeriodDates span{listAllPeriod().from, today};
    if (earliest && *earliest >= 0 && *earliest == std::floor(*earliest)) {
        const qint64 v = qint64(*earliest);
        // Splits YYYYMMDD by its digits: 20240315 gives 2024, then 202403 % 100 = 3, then 15. A
        // number such as 20240230 makes an invalid date and is not used.
        const QDate d(int(v / 10000), int(v / 100 % 100), int(v % 100));
        if (d.isValid())
            span.from = d;
    }
    return span;
}

std::optional<double> earliestDateSort(data::Connection& connection, const QStringList& tables)
{
    double smallest = kNoDateYet;
    bool found = false;
    for (const QString& table : tables) {
        const data::QueryResult r = connection.query(
            QStringLiteral("SELECT DateSort FROM %1 WHERE NOT (strNumber = ?)")
                .arg(data::quoteIdentifier(table)),
            {QString()});
        for (int i = 0; i < r.rows.size(); ++i) {
            // The smallest is found here over parsed numbers, across all the tables, so a DateSort
            // that is not numeric is passed over.
            const std::optional<double> v = us::toDouble(r.text(i, QStringLiteral("DateSort")));
            if (v && *v < smallest) {
                smallest = *v;
                found = true;
            }
        }
    }
    if (!found)
        return std::nullopt;
    return smallest;
}

QStringList salesDocumentTables()
{
    return {QStringLiteral("Invoices"), QStringLiteral("Receipts"), QStringLiteral("CreditMemos")};
}

QStringList purchaseDocumentTables()
{
    return {QStringLiteral("VendorInvoices"), QStringLiteral("VendorReturns")};
}

DateCondition transactionDateCondition(const std::optional<QDate>& from,
                                       const std::optional<QDate>& to)
{
    DateCondition c;
    if (from) {
        c.sql = QStringLiteral("DateSort >= ?");
        c.params << us::dateSort(*from);
    }
    if (to) {
        // The joining AND is needed only when the From bound was written. Values are added in the
        // order of their ? marks, From before To.
        if (!c.sql.isEmpty())
            c.sql += QStringLiteral(" AND ");
        c.sql += QStringLiteral("DateSort <= ?");
        c.params << us::dateSort(*to);
    }
    return c;
}

DateCondition journalDateCondition(const std::optional<QDate>& from,
                                   const std::optional<QDate>& to)
{
    // One date alone is treated like none here, unlike in transactionDateCondition, where a single
    // date still bounds its side.
    if (from && to)
        return {QStringLiteral("DateSort >= ? AND DateSort <= ?"),
                {us::dateSort(*from), us::dateSort(*to)}};
    return {QStringLiteral("DateSort > ?"), {QStringLiteral("0")}};
}

QString transactionDateFilter(const std::optional<QDate>& from, const std::optional<QDate>& to)
{
    // Text form of transactionDateCondition: the dates stand in quotes within the text, and with
    // neither date the text stays empty.
    QString text;
    if (from)
        text = QStringLiteral("DateSort >= '") + us::dateSort(*from) + u'\'';
    if (to) {
        if (!text.isEmpty())
            text += QStringLiteral(" AND ");
        text += QStringLiteral("DateSort <= '") + us::dateSort(*to) + u'\'';
    }
    return text;
}

QString journalDateFilter(const std::optional<QDate>& from, const std::optional<QDate>& to)
{
    // Text form of journalDateCondition, with the same need for both dates; it never comes back
    // empty.
    if (from && to)
        return QStringLiteral("DateSort >= '") + us::dateSort(*from)
            + QStringLiteral("' AND DateSort <= '") + us::dateSort(*to) + u'\'';
    return QStringLiteral("DateSort > '0'");
}

} // namespace qm::forms
