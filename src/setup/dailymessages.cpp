/*
 * Works out the date range behind each preset, decides when a note is old enough to purge, draws
 * the next record number and builds the text listing. The functions keep no state: today's date,
 * the existing numbers and the notes all come in as arguments, so the same input gives the same
 * answer.
 */
#include "setup/dailymessages.h"

#include "platform/usformat.h"

namespace qm::setup {

const QStringList& dailyPresets()
{
    static const QStringList presets = {
        QStringLiteral("Today"),     QStringLiteral("Tomorrow"),   QStringLiteral("Yesterday"),
        QStringLiteral("This Week"), QStringLiteral("Next Week"),  QStringLiteral("Last Week"),
        QStringLiteral("This Month"), QStringLiteral("Next Month"), QStringLiteral("Last Month"),
        QStringLiteral("List All"),
    };
    return presets;
}

// The match is exact, letter case included. On a Wednesday wd is 4: This Week starts 3 days back
// on Sunday and ends today, Next Week runs from 4 days ahead for seven days, and Last Week from 10
// days back to 4 days back, Sunday to Saturday.
std::optional<Period> dailyPresetPeriod(const QString& preset, const QDate& today)
{
    const int wd = us::weekday(today); // Sunday = 1
    // The last day is found by going to the first of the following month and one day back, so 1
    // February 2024 gives 29 February.
    auto monthOf = [](const QDate& d) {
        const QDate first(d.year(), d.month(), 1);
        return Period{first, first.addMonths(1).addDays(-1)};
    };
    if (preset == QLatin1String("Today"))
        return Period{today, today};
    if (preset == QLatin1String("Tomorrow"))
        return Period{today.addDays(1), today.addDays(1)};
    if (preset == QLatin1String("Yesterday"))
        return Period{today.addDays(-1), today.addDays(-1)};
    if (preset == QLatin1String("This Week"))
        return Period{today.addDays(-(wd - 1)), today};
    if (preset == QLatin1String("Next Week")) {
        const QDate from = today.addDays(8 - wd);
        return Period{from, from.addDays(6)};
    }
    if (preset == QLatin1String("Last Week"))
        return Period{today.addDays(-(wd + 6)), today.addDays(-wd)};
    if (preset == QLatin1String("This Month"))
        return Period{QDate(today.year(), today.month(), 1), today};
    // QDate::addMonths clamps to the month's last day, as the date arithmetic does.
    if (preset == QLatin1String("Next Month"))
        return monthOf(today.addMonths(1));
    // From 31 March, one month back is clamped to the end of February, so monthOf still gets the
    // right month.
    if (preset == QLatin1String("Last Month"))
        return monthOf(today.addMonths(-1));
    // A fixed range, so a date before 1990 or after 2099 falls outside even this preset.
    if (preset == QLatin1String("List All"))
        return Period{QDate(1990, 1, 1), QDate(2099, 12, 31)};
    return std::nullopt;
}

// Text that is empty or does not read as a date never expires, and neither does a future date,
// whose day count is negative. In a year without 29 February, a note of 1 January stays through 2
// March (60 days) and goes on 3 March.
bool dailyNoteExpired(const QString& dateMessage, const QDate& today)
{
    if (dateMessage.isEmpty())
        return false;
    const std::optional<QDate> d = us::parseDate(dateMessage);
    return d && d->daysTo(today) > 60;
}

// The number follows the largest one in use, so gaps left lower down are not filled. With 99999 in
// use the next would need six digits and is refused. Check refused before using the number, which
// is not set in that case.
NextNumber nextDailyNumber(const QStringList& numbers)
{
    NextNumber next;
    const qint64 largest = largestNumber(numbers);
    if (numbers.size() > kDailyMessageLimit || largest + 1 > 99999) {
        next.refused = true;
        return next;
    }
    next.number = paddedNumber(largest + 1, kLookupDigits);
    return next;
}

QString dailyLimitText()
{
    return QStringLiteral("Warning: Total of Messages cannot exceed 30,000");
}

// The dates only fill the heading; the notes are neither filtered by them nor sorted, so the
// caller passes the ones wanted in the order wanted.
QString dailyListing(const QDate& from, const QDate& to, const QList<ListedNote>& notes)
{
    const QString crlf = QStringLiteral("\r\n");
    QString text = QStringLiteral("Daily Messages") + crlf + us::shortDate(from) + QStringLiteral(" to ")
                   + us::shortDate(to) + crlf + crlf;
    for (const ListedNote& n : notes)
        text += n.dateMessage + QLatin1Char('\t') + n.message + crlf;
    return text;
}

} // namespace qm::setup
