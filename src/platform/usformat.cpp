/*
 * Reads and writes dates, times and numbers in fixed US forms, whatever the system's locale. Text
 * to be read as a date goes through parseDateTime(), which cuts a time out with findTime() and
 * hands the rest to parseDatePart(); parseDate(), parseTime() and the box checks build on that.
 * Writing splits a pattern into tokens and then renders them, numbers in whole ten-thousandths so
 * that no binary fraction enters the rounding. The clock is shared state: setNow() fixes it for
 * now() and, through currentYear(), for dates typed without a year or with two digits of one.
 */
#include "platform/usformat.h"

#include "platform/numscan.h"

#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <ctime>
#include <limits>
#include <vector>

namespace qm::us {

namespace {

using i128 = __int128;

// Guards fixedNow and the year kept in currentYear(). It is not recursive, so code holding it must
// not call now(), currentYear() or anything that reaches them, such as windowYear().
QMutex clockMutex;
std::optional<QDateTime> fixedNow;

// The year of the sliding century window. Reading the local date looks the
// time zone up again each time, which a date check in a loop pays for, so
// the real clock's year is kept for a minute.
int currentYear()
{
    static qint64 keptUntil = 0;
    static int keptYear = 0;
    QMutexLocker lock(&clockMutex);
    // A fixed clock is answered first and leaves the kept year alone, so a test's date cannot
    // linger there after clearNow().
    if (fixedNow)
        return fixedNow->date().year();
    const qint64 seconds = std::time(nullptr);
    if (seconds >= keptUntil || keptYear == 0) {
        keptYear = QDate::currentDate().year();
        keptUntil = seconds + 60;
    }
    return keptYear;
}

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
const char* const kWeekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};

QString pad2(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }
QString pad4(int n) { return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); }

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

// 1..12 for an English month name, full or three letters ("Sept" too).
int monthOfWord(const QString& word)
{
    const QString w = word.toLower();
    if (w == QLatin1String("sept")) return 9;
    for (int i = 0; i < 12; ++i) {
        const QString full = QString::fromLatin1(kMonths[i]).toLower();
        if (w == full || w == full.left(3)) return i + 1;
    }
    // Zero means "no month"; parseDatePart() refuses the whole text on it.
    return 0;
}

bool isWeekdayWord(const QString& word)
{
    const QString w = word.toLower();
    for (const char* name : kWeekdays) {
        const QString full = QString::fromLatin1(name).toLower();
        if (w == full || w == full.left(3)) return true;
    }
    return false;
}

// ---- time part ----

struct TimeMatch {
    QTime time;
    QString rest; // the text around the time, trimmed
};

// With a marker the hour may be 0 to 12 and is turned into the 24-hour one: 12 AM becomes 0, 12 PM
// stays 12, 5 PM becomes 17, and 13 PM is refused. Without a marker the hour runs to 23.
std::optional<QTime> makeTime(int h, int m, int s, QChar marker)
{
    if (m > 59 || s > 59) return std::nullopt;
    if (!marker.isNull()) {
        if (h > 12) return std::nullopt;
        const bool pm = marker.toUpper() == QLatin1Char('P');
        if (pm && h < 12) h += 12;
        if (!pm && h == 12) h = 0;
    } else if (h > 23) {
        return std::nullopt;
    }
    return QTime(h, m, s);
}

// Finds one time of day in the text. nullopt: there is none. A text with a
// malformed or second time sets `bad`.
std::optional<TimeMatch> findTime(const QString& text, bool& bad)
{
    // The guards at both ends keep a match from starting or stopping inside a longer run of
    // digits, letters or separators. "1:02:03:04" therefore has no match at all, rather than a
    // time cut from its first three parts, and its colon marks it as bad below.
    static const QRegularExpression colon(QStringLiteral(
        "(?<![\\w:./-])(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?"
        "(?:\\s*([AaPp])(?:\\.?[Mm])?\\.?)?(?![\\w:./-])"));
    // An hour without minutes counts as a time when a marker follows, as in "5 PM" or "5p". The
    // guard at the end keeps "12 Apr" a date: after the "A" comes another letter, so this is not
    // 12 AM.
    static const QRegularExpression bare(QStringLiteral(
        "(?<![\\w:./-])(\\d{1,2})\\s*([AaPp])(?:\\.?[Mm])?\\.?(?![\\w:./-])"));
    bad = false;
    QRegularExpressionMatch m = colon.match(text);
    bool isColon = m.hasMatch();
    if (!isColon) m = bare.match(text);
    if (!m.hasMatch()) {
        // A colon has no other use in these texts, so one that is left without a readable time
        // makes the text malformed instead of a plain date.
        if (text.contains(QLatin1Char(':'))) bad = true;
        return std::nullopt;
    }
    int h = m.captured(1).toInt();
    int mi = 0, s = 0;
    QChar marker;
    if (isColon) {
        mi = m.captured(2).toInt();
        if (m.capturedLength(3) > 0) s = m.captured(3).toInt();
        if (m.capturedLength(4) > 0) marker = m.captured(4).at(0);
    } else {
        marker = m.captured(2).at(0);
    }
    const auto t = makeTime(h, mi, s, marker);
    if (!t) { bad = true; return std::nullopt; }
    // The time may stand before, after or between the parts of the date. "Dec 5:30 PM 31" leaves
    // "Dec" and "31", which parseDatePart() reads as December 31 of the current year.
    QString rest = text.left(m.capturedStart()) + QLatin1Char(' ') + text.mid(m.capturedEnd());
    rest = rest.trimmed();
    if (rest.contains(QLatin1Char(':'))) { bad = true; return std::nullopt; }
    return TimeMatch{*t, rest};
}

// ---- date part ----

struct Token {
    bool number = false;
    QString text;
    int value = 0;
};

// One or two digits go through the century window. Four digits are taken as they are but must
// reach 100, so "0026" is refused, and so are three digits.
std::optional<int> yearOf(const Token& t)
{
    if (!t.number) return std::nullopt;
    if (t.text.size() <= 2) return windowYear(t.value);
    if (t.text.size() == 4 && t.value >= 100) return t.value;
    return std::nullopt;
}

// A month or day has at most two digits; whether the number is in range is left to makeDate().
std::optional<int> smallOf(const Token& t)
{
    if (!t.number || t.text.size() > 2) return std::nullopt;
    return t.value;
}

// Takes optionals so that callers can pass yearOf() and smallOf() straight in: one unreadable
// part, or a day the calendar lacks such as February 30, refuses the date.
std::optional<QDate> makeDate(std::optional<int> y, std::optional<int> m, std::optional<int> d)
{
    if (!y || !m || !d) return std::nullopt;
    const QDate date(*y, *m, *d);
    if (!date.isValid()) return std::nullopt;
    return date;
}

// Splits the text into numbers and words, checks the separators between them, drops a leading
// weekday and turns a month name into its number. The order of the fields then follows from where
// the month name stands and how many tokens are left. A text that fits none of the forms gives
// nullopt; no second order is tried, so "31/12" is not read as day and month.
std::optional<QDate> parseDatePart(const QString& text)
{
    std::vector<Token> tokens;
    QString separators;
    // Non-blank separators of each gap: gaps[k] stands before tokens[k],
    // the last one after the final token.
    QStringList gaps{QString()};
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        // isDigit() accepts the digits of other scripts too; the bound keeps this to 0 through 9.
        if (c.isDigit() && c.unicode() < 128) {
            qsizetype j = i;
            while (j < text.size() && text[j].isDigit() && text[j].unicode() < 128) ++j;
            Token t{true, text.mid(i, j - i), 0};
            // Also keeps toInt() far from overflow. Dates typed as six or eight bare digits are
            // handled by parseDate() before it comes here.
            if (t.text.size() > 4) return std::nullopt;
            t.value = t.text.toInt();
            tokens.push_back(t);
            // Each token opens the gap that follows it, so gaps has one entry more than tokens.
            gaps << QString();
            i = j;
        } else if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))) {
            qsizetype j = i;
            while (j < text.size() && text[j].isLetter()) ++j;
            tokens.push_back(Token{false, text.mid(i, j - i), 0});
            gaps << QString();
            i = j;
        } else if (isBlank(c) || c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.')
                   || c == QLatin1Char(',')) {
            // Blanks end a token but are not recorded, so "12 / 31 / 2026" has one separator in
            // each gap, and "Dec 31 2026" has none and is still accepted.
            if (!isBlank(c)) {
                separators += c;
                gaps.back() += c;
            }
            ++i;
        } else {
            return std::nullopt;
        }
    }
    // One separator between parts, none before the first; a month or
    // weekday name may end in a period ("Dec. 31", "31 Dec.").
    for (qsizetype g = 0; g < gaps.size(); ++g) {
        QString sep = gaps[g];
        // Gap g follows tokens[g - 1]. In "Dec. 31, 2026" the period after the word is forgiven
        // and the comma is the single separator allowed between parts; "12//31" has two in one gap
        // and "/12/31" has one at the edge, so both are refused.
        const bool afterWord = g > 0 && !tokens[size_t(g - 1)].number;
        if (afterWord && sep.startsWith(QLatin1Char('.'))) sep.remove(0, 1);
        const bool edge = g == 0 || g == gaps.size() - 1;
        if (sep.size() > (edge ? 0 : 1)) return std::nullopt;
    }
    // A leading weekday name is ignored, as in the long date form.
    if (!tokens.empty() && !tokens.front().number && isWeekdayWord(tokens.front().text)) {
        // The name is not compared with the date. From here on gaps no longer lines up with
        // tokens, so the separator check has to come before this.
        tokens.erase(tokens.begin());
        // The weekday's own comma must not count against the two-number form below: "Thu, 12/31"
        // keeps "/" alone and reads as a date, where ",/" would be refused.
        if (separators.startsWith(QLatin1Char(','))) separators.remove(0, 1);
    }
    // A weekday name standing alone has left nothing to read.
    if (tokens.empty() || tokens.size() > 3) return std::nullopt;

    int monthAt = -1;
    for (size_t k = 0; k < tokens.size(); ++k) {
        if (tokens[k].number) continue;
        const int m = monthOfWord(tokens[k].text);
        // An unknown word or a second month name refuses the text.
        if (m == 0 || monthAt >= 0) return std::nullopt;
        monthAt = int(k);
        // The month number is stored in the word's token, where the branches below read it.
        tokens[k].value = m;
    }
    const int thisYear = currentYear();
    const size_t n = tokens.size();

    if (monthAt < 0) {
        if (n == 3) {
            // Four digits in front mean year, month, day, as in "2026-12-31". Otherwise the order
            // is month, day, year, as in "12/31/26".
            if (tokens[0].text.size() == 4)
                return makeDate(yearOf(tokens[0]), smallOf(tokens[1]), smallOf(tokens[2]));
            return makeDate(yearOf(tokens[2]), smallOf(tokens[0]), smallOf(tokens[1]));
        }
        if (n == 2) {
            // "1.5" and "1,5" read as numbers, not as dates.
            if (separators.contains(QLatin1Char('.')) || separators.contains(QLatin1Char(','))) return std::nullopt;
            // "12/2026" is the first of that month, while "12/31" is a day in the current year.
            if (tokens[1].text.size() == 4) return makeDate(yearOf(tokens[1]), smallOf(tokens[0]), 1);
            return makeDate(thisYear, smallOf(tokens[0]), smallOf(tokens[1]));
        }
        return std::nullopt;
    }

    const int month = tokens[size_t(monthAt)].value;
    // Month name first: "Dec 2026" is December 1, "Dec 31" falls in the current year, and "Dec 31,
    // 2026" is complete. A month name alone is no date.
    if (monthAt == 0) {
        if (n == 1) return std::nullopt;
        if (n == 2) {
            if (tokens[1].text.size() == 4) return makeDate(yearOf(tokens[1]), month, 1);
            return makeDate(thisYear, month, smallOf(tokens[1]));
        }
        return makeDate(yearOf(tokens[2]), month, smallOf(tokens[1]));
    }
    // Month name second: "31 Dec", "2026 Dec 31" and "31 Dec 2026". For "2026 Dec" smallOf() finds
    // no day in four digits, so it is refused, unlike "Dec 2026".
    if (monthAt == 1) {
        if (n == 2) return makeDate(thisYear, month, smallOf(tokens[0]));
        if (tokens[0].text.size() == 4) return makeDate(yearOf(tokens[0]), month, smallOf(tokens[2]));
        return makeDate(yearOf(tokens[2]), month, smallOf(tokens[0]));
    }
    // A month name in third place, as in "31 2026 Dec", is not a form that is read.
    return std::nullopt;
}

// ---- date patterns ----

enum class DT { Literal, Day, Month, Year, Hour, Minute, Second, AmPm, Weekday, Week, Quarter, General };

struct DateToken {
    DT kind = DT::Literal;
    int count = 0;     // run length
    QString text;      // literal text, or the AM/PM pattern as written
};

// Works from left to right, and the order of the tests matters. Quoted and escaped text comes
// first so that its letters stay literal, then the AM/PM spellings, whose "m" would otherwise be
// taken for a month, and last the runs of one letter in either case. A second pass decides which
// months are really minutes.
std::vector<DateToken> tokenizeDatePattern(const QString& p)
{
    std::vector<DateToken> out;
    auto literal = [&](const QString& s) {
        if (!out.empty() && out.back().kind == DT::Literal) out.back().text += s;
        else out.push_back(DateToken{DT::Literal, 0, s});
    };
    for (qsizetype i = 0; i < p.size();) {
        const QChar c = p[i];
        const QChar lc = c.toLower();
        if (c == QLatin1Char('"')) {
            const qsizetype end = p.indexOf(QLatin1Char('"'), i + 1);
            // An unclosed quote takes the rest of the pattern; the index then lies past the end
            // and stops the loop.
            const qsizetype stop = end < 0 ? p.size() : end;
            literal(p.mid(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        if (c == QLatin1Char('\\')) {
            if (i + 1 < p.size()) literal(QString(p[i + 1]));
            i += 2;
            continue;
        }
        const QStringView rest = QStringView(p).mid(i);
        if (rest.startsWith(QLatin1String("am/pm"), Qt::CaseInsensitive)) {
            // The marker is kept as typed because amPmText() cuts its output from it: "am/pm"
            // writes lower case, "AM/PM" upper.
            out.push_back(DateToken{DT::AmPm, 5, rest.left(5).toString()});
            i += 5;
            continue;
        }
        if (rest.startsWith(QLatin1String("a/p"), Qt::CaseInsensitive)) {
            out.push_back(DateToken{DT::AmPm, 3, rest.left(3).toString()});
            i += 3;
            continue;
        }
        if (rest.startsWith(QLatin1String("ampm"), Qt::CaseInsensitive)) {
            // This spelling has no slash for amPmText() to split at, so the slashed form stands in
            // for it.
            out.push_back(DateToken{DT::AmPm, 4, QStringLiteral("AM/PM")});
            i += 4;
            continue;
        }
        DT kind = DT::Literal;
        switch (lc.unicode()) {
        case 'd': kind = DT::Day; break;
        case 'm': kind = DT::Month; break;
        case 'y': kind = DT::Year; break;
        case 'h': kind = DT::Hour; break;
        case 'n': kind = DT::Minute; break;
        case 's': kind = DT::Second; break;
        case 'w': kind = DT::Weekday; break;
        case 'q': kind = DT::Quarter; break;
        case 'c': kind = DT::General; break;
        default: break;
        }
        if (kind == DT::Literal) {
            literal(QString(c));
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < p.size() && p[j].toLower() == lc) ++j;
        int count = int(j - i);
        // A single "w" is the number of the weekday, a longer run the week of the year.
        if (kind == DT::Weekday && count >= 2) kind = DT::Week;
        out.push_back(DateToken{kind, count, {}});
        i = j;
    }
    // "m" right after an hour or right before seconds is the minute.
    for (size_t k = 0; k < out.size(); ++k) {
        // Three or more letters ask for the month's name and stay a month. For shorter runs the
        // nearest token that is not literal decides: in "hh:mm" the "mm" follows an hour and
        // becomes minutes, while in "mm/dd hh" it has a day after it and stays a month.
        if (out[k].kind != DT::Month || out[k].count > 2) continue;
        bool minute = false;
        for (size_t b = k; b-- > 0;) {
            if (out[b].kind == DT::Literal) continue;
            minute = out[b].kind == DT::Hour;
            break;
        }
        for (size_t a = k + 1; !minute && a < out.size(); ++a) {
            if (out[a].kind == DT::Literal) continue;
            minute = out[a].kind == DT::Second;
            break;
        }
        if (minute) out[k].kind = DT::Minute;
    }
    return out;
}

// Takes the hour of the 24-hour clock, not the one shown. Each AM/PM token's text holds a slash:
// the part before it is for the morning, the part after it from 12 on.
QString amPmText(const DateToken& t, int hour)
{
    const bool pm = hour >= 12;
    const qsizetype slash = t.text.indexOf(QLatin1Char('/'));
    return pm ? t.text.mid(slash + 1) : t.text.left(slash);
}

// The runs of "d" and the "c" given here are what format() renders as short, long and general
// date. A pattern that is not one of these names comes back untouched, with its blanks.
QString namedDatePattern(const QString& p)
{
    const QString l = p.trimmed().toLower();
    if (l == QLatin1String("general date")) return QStringLiteral("c");
    if (l == QLatin1String("long date")) return QStringLiteral("dddddd");
    if (l == QLatin1String("medium date")) return QStringLiteral("dd-mmm-yy");
    if (l == QLatin1String("short date")) return QStringLiteral("ddddd");
    if (l == QLatin1String("long time")) return QStringLiteral("h:nn:ss AM/PM");
    if (l == QLatin1String("medium time")) return QStringLiteral("hh:nn AM/PM");
    if (l == QLatin1String("short time")) return QStringLiteral("hh:nn");
    return p;
}

// ---- number patterns ----

enum class NT { Literal, Zero, Hash, Point, Comma, Percent };

// Text is filled for literals and the percent sign; the other kinds are drawn from the digits.
struct NumToken {
    NT kind;
    QString text;
};

// Characters are not merged into runs, because formatSection() gives out digits by the position of
// each placeholder. Quotes and backslashes work as in date patterns.
std::vector<NumToken> tokenizeNumberSection(const QString& s)
{
    std::vector<NumToken> out;
    for (qsizetype i = 0; i < s.size();) {
        const QChar c = s[i];
        if (c == QLatin1Char('"')) {
            const qsizetype end = s.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype stop = end < 0 ? s.size() : end;
            out.push_back({NT::Literal, s.mid(i + 1, stop - i - 1)});
            i = stop + 1;
            continue;
        }
        if (c == QLatin1Char('\\')) {
            if (i + 1 < s.size()) out.push_back({NT::Literal, QString(s[i + 1])});
            i += 2;
            continue;
        }
        switch (c.unicode()) {
        case '0': out.push_back({NT::Zero, {}}); break;
        case '#': out.push_back({NT::Hash, {}}); break;
        case '.': out.push_back({NT::Point, {}}); break;
        case ',': out.push_back({NT::Comma, {}}); break;
        case '%': out.push_back({NT::Percent, QStringLiteral("%")}); break;
        default: out.push_back({NT::Literal, QString(c)}); break;
        }
        ++i;
    }
    // Only the first point is the decimal point.
    bool seen = false;
    for (auto& t : out) {
        if (t.kind != NT::Point) continue;
        if (seen) t = {NT::Literal, QStringLiteral(".")};
        seen = true;
    }
    return out;
}

// Quotes and backslashes stay in the pieces, since tokenizeNumberSection() reads them again; here
// they just keep a ";" from splitting. The result has at least one entry, even for an empty
// pattern, so its first element can be read unchecked.
QStringList splitSections(const QString& p)
{
    QStringList out;
    QString cur;
    bool quoted = false;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (c == QLatin1Char('"')) quoted = !quoted;
        // Taking the next character along keeps an escaped quote from opening a quoted stretch.
        // Inside quotes a backslash is ordinary text, as the tokenizer treats it.
        if (!quoted && c == QLatin1Char('\\') && i + 1 < p.size()) {
            cur += c;
            cur += p[++i];
            continue;
        }
        if (!quoted && c == QLatin1Char(';')) {
            out << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    out << cur;
    return out;
}

// Both "0" and "#" count, so "0.0#" rounds to two places even when the second one is not shown.
int decimalsOf(const std::vector<NumToken>& tokens)
{
    int n = 0;
    bool after = false;
    for (const auto& t : tokens) {
        if (t.kind == NT::Point) after = true;
        else if (after && (t.kind == NT::Zero || t.kind == NT::Hash)) ++n;
    }
    return n;
}

bool hasPercent(const std::vector<NumToken>& tokens)
{
    for (const auto& t : tokens)
        if (t.kind == NT::Percent) return true;
    return false;
}

i128 pow10(int n)
{
    i128 v = 1;
    while (n-- > 0) v *= 10;
    return v;
}

// |raw| (ten-thousandths) rounded half away from zero to `decimals`, in
// units of 10^-decimals.
i128 scaledAbs(i128 raw, int decimals, bool percent)
{
    if (raw < 0) raw = -raw;
    if (percent) raw *= 100;
    if (decimals >= 4) return raw * pow10(decimals - 4);
    // Adding half a unit before dividing rounds the half up, and with the sign already gone that
    // is away from zero. At two decimals d is 100: 1.2350 is held as 12350 and gives 124, while
    // 1.2345 gives 123. As a percentage 0.1234 becomes 123400 and then 1234, shown as 12.34%.
    const i128 d = pow10(4 - decimals);
    return (raw + d / 2) / d;
}

// The value must not be negative: the loop would not run and the result would be empty. Both
// callers drop the sign first.
QString i128ToString(i128 v)
{
    if (v == 0) return QStringLiteral("0");
    QString s;
    while (v > 0) {
        s.prepend(QChar(char16_t(u'0' + int(v % 10))));
        v /= 10;
    }
    return s;
}

QString groupThousands(const QString& digits)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A comma goes wherever the digits still to come are a multiple of three: 1234567 gets one
        // before the 2 and one before the 5.
        if (i > 0 && (n - i) % 3 == 0) out += QLatin1Char(',');
        out += digits[i];
    }
    return out;
}

// The sign of raw is not shown unless minus is set, since a negative section brings its own marks.
// For example, -1234.5 in "($#,##0.00)" becomes 123450 units, splits into "1234" and "50", and
// comes out as "($1,234.50)".
QString formatSection(const std::vector<NumToken>& tokens, i128 raw, bool minus)
{
    const int decimals = decimalsOf(tokens);
    const i128 units = scaledAbs(raw, decimals, hasPercent(tokens));
    const i128 div = pow10(decimals);
    QString intDigits = i128ToString(units / div);
    // A zero integer part starts out empty, so "#.00" shows 0.5 as ".50"; a "0" placeholder brings
    // the digit back through minDigits.
    if (intDigits == QLatin1String("0")) intDigits.clear();
    QString fracDigits = decimals > 0 ? i128ToString(units % div) : QString();
    // Restores the zeros lost in the division: 1.05 at two decimals leaves 5, which has to read
    // "05".
    if (fracDigits.size() < decimals) fracDigits.prepend(QString(decimals - fracDigits.size(), QLatin1Char('0')));

    // Integer placeholders, the point, grouping and interleaved literals.
    qsizetype pointAt = qsizetype(tokens.size());
    for (size_t k = 0; k < tokens.size(); ++k)
        if (tokens[k].kind == NT::Point) { pointAt = qsizetype(k); break; }
    std::vector<size_t> intSlots;
    for (size_t k = 0; k < size_t(pointAt); ++k)
        if (tokens[k].kind == NT::Zero || tokens[k].kind == NT::Hash) intSlots.push_back(k);
    bool grouping = false;
    bool interleaved = false;
    if (!intSlots.empty()) {
        // What stands between the first and last integer placeholder matters here: a comma
        // switches grouping on and is not printed itself, and a literal or percent sign means the
        // digits must be dealt out around it. Commas outside that stretch are printed as they are.
        for (size_t k = intSlots.front(); k < intSlots.back(); ++k) {
            if (tokens[k].kind == NT::Comma) grouping = true;
            else if (tokens[k].kind == NT::Literal || tokens[k].kind == NT::Percent) interleaved = true;
        }
    }
    // The minimum integer width runs from the first "0" to the point.
    int minDigits = 0;
    // "#,##0" has four slots with its first "0" in the last one, so at least one digit shows;
    // "0##" asks for three.
    for (size_t s = 0; s < intSlots.size(); ++s)
        if (tokens[intSlots[s]].kind == NT::Zero) { minDigits = int(intSlots.size() - s); break; }
    if (intDigits.size() < minDigits) intDigits.prepend(QString(minDigits - intDigits.size(), QLatin1Char('0')));

    // What each integer slot shows.
    std::vector<QString> slotText(tokens.size());
    if (!intSlots.empty()) {
        if (!interleaved) {
            // All the digits go into the first slot and the others stay empty, so a number longer
            // than its placeholders is not cut.
            slotText[intSlots.front()] = grouping ? groupThousands(intDigits) : intDigits;
        } else {
            // Digits are dealt from the right, one to a slot, and the first slot takes whatever
            // remains: in "000-0000", 12345678 becomes "1234-5678". Slots left without a digit
            // show nothing, and grouping is not applied in this case.
            qsizetype pos = intDigits.size();
            for (size_t s = intSlots.size(); s-- > 0;) {
                if (s == 0) slotText[intSlots[s]] = intDigits.left(pos);
                else if (pos > 0) slotText[intSlots[s]] = intDigits.mid(--pos, 1);
            }
        }
    }
    // Fraction: "#" positions drop trailing zeros.
    std::vector<size_t> fracSlots;
    for (size_t k = size_t(pointAt) + 1; k < tokens.size(); ++k)
        if (tokens[k].kind == NT::Zero || tokens[k].kind == NT::Hash) fracSlots.push_back(k);
    int keep = int(fracSlots.size());
    // Drops from the right until a "0" placeholder or a digit other than zero: "0.0##" shows 1.5
    // as "1.5". The point itself is still written, so "0.##" shows 2 as "2.".
    while (keep > 0 && tokens[fracSlots[size_t(keep - 1)]].kind == NT::Hash
           && fracDigits[keep - 1] == QLatin1Char('0'))
        --keep;
    for (int s = 0; s < keep; ++s) slotText[fracSlots[size_t(s)]] = QString(fracDigits[s]);

    QString out;
    // The sign goes before the section's literals too, so -5 in "$0.00" gives "-$5.00".
    if (minus) out += QLatin1Char('-');
    for (size_t k = 0; k < tokens.size(); ++k) {
        switch (tokens[k].kind) {
        case NT::Literal:
        case NT::Percent: out += tokens[k].text; break;
        case NT::Point: out += QLatin1Char('.'); break;
        case NT::Comma:
            if (intSlots.empty() || k < intSlots.front() || k > intSlots.back()) out += QLatin1Char(',');
            break;
        case NT::Zero:
        case NT::Hash: out += slotText[k]; break;
        }
    }
    return out;
}

QString plainText(i128 raw)
{
    const bool neg = raw < 0;
    if (neg) raw = -raw;
    QString s = i128ToString(raw / 10000);
    const int frac = int(raw % 10000);
    if (frac != 0) {
        // The fraction is padded to four digits before its trailing zeros go: 10500 leaves 500,
        // then "0500", and ends as "1.05".
        QString f = pad4(frac);
        while (f.endsWith(QLatin1Char('0'))) f.chop(1);
        s += QLatin1Char('.') + f;
    }
    return neg ? QLatin1Char('-') + s : s;
}

// Resolves the named formats, then picks a section: the first for positive values, the second for
// negative ones, the third for zero. A missing or empty second or third section falls back on the
// first.
QString formatRaw(i128 raw, const QString& pattern)
{
    const QString l = pattern.trimmed().toLower();
    QString p = pattern;
    if (l.isEmpty() || l == QLatin1String("general number")) return plainText(raw);
    if (l == QLatin1String("currency")) p = QStringLiteral("$#,##0.00;($#,##0.00)");
    else if (l == QLatin1String("fixed")) p = QStringLiteral("0.00");
    else if (l == QLatin1String("standard")) p = QStringLiteral("#,##0.00");
    else if (l == QLatin1String("percent")) p = QStringLiteral("0.00%");

    const QStringList sections = splitSections(p);
    const auto positive = tokenizeNumberSection(sections[0]);
    // The section follows the sign of the value as the positive section
    // shows it, so -0.001 at two decimals is a zero, not "(0.00)".
    const bool shownZero = scaledAbs(raw, decimalsOf(positive), hasPercent(positive)) == 0;
    if (raw == 0 || shownZero) {
        if (sections.size() >= 3 && !sections[2].isEmpty())
            return formatSection(tokenizeNumberSection(sections[2]), 0, false);
        // Passing no minus keeps a small negative value that rounds to nothing from showing as
        // "-0.00".
        return formatSection(positive, raw, false);
    }
    if (raw < 0) {
        // The section's own parentheses or minus sign mark the value as negative, so none is
        // added; the fallback below has no such mark and needs one.
        if (sections.size() >= 2 && !sections[1].isEmpty())
            return formatSection(tokenizeNumberSection(sections[1]), raw, false);
        return formatSection(positive, raw, true);
    }
    return formatSection(positive, raw, false);
}

} // namespace

// ---- Clock ----------------------------------------------------------------

QDateTime now()
{
    QMutexLocker lock(&clockMutex);
    return fixedNow ? *fixedNow : QDateTime::currentDateTime();
}

QDate today() { return now().date(); }

// Time stands still until clearNow(): now() returns this same moment on each call, and the century
// window follows its year.
void setNow(const QDateTime& fixed)
{
    QMutexLocker lock(&clockMutex);
    fixedNow = fixed;
}

void clearNow()
{
    QMutexLocker lock(&clockMutex);
    fixedNow.reset();
}

// ---- Reading ---------------------------------------------------------------

int windowYear(int twoDigitYear)
{
    // The window is the hundred years from 79 back to 20 ahead, so each two-digit year falls in it
    // once. With 2026 as the current year low is 1947: 47 gives 1947, while 46 first gives 1946,
    // lies below low and moves to 2046.
    const int low = currentYear() - 79;
    // The double remainder brings negative input into 0 to 99 as well.
    const int yy = ((twoDigitYear % 100) + 100) % 100;
    int year = low - ((low % 100) + 100) % 100 + yy;
    if (year < low) year += 100;
    return year;
}

// On success at least one of date and time is set. The one the text did not mention stays empty,
// so callers can tell a missing time from midnight.
std::optional<DateTime> parseDateTime(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool bad = false;
    const auto tm = findTime(t, bad);
    if (bad) return std::nullopt;
    DateTime out;
    QString datePart = t;
    if (tm) {
        out.time = tm->time;
        datePart = tm->rest;
        // "12/31/2026, 5:30 PM"
        if (datePart.endsWith(QLatin1Char(','))) datePart = datePart.chopped(1).trimmed();
    }
    // Nothing left beside the time means a time typed alone. Otherwise the remainder has to be a
    // whole date, or the entire text is refused.
    if (!datePart.isEmpty()) {
        out.date = parseDatePart(datePart);
        if (!out.date) return std::nullopt;
    }
    return out;
}

namespace {

// A date typed as digits alone: six are MMDDYY, eight MMDDYYYY; any other
// count is ambiguous (or a number) and no date.
std::optional<QDate> digitsOnlyDate(const QString& text)
{
    const qsizetype n = text.size();
    if (n != 6 && n != 8)
        return std::nullopt;
    const int month = text.left(2).toInt();
    const int day = text.mid(2, 2).toInt();
    const int year = n == 6 ? windowYear(text.mid(4).toInt()) : text.mid(4).toInt();
    // An eight-digit text may carry a year such as 0026; it is refused here as yearOf() refuses
    // it.
    if (year < 100)
        return std::nullopt;
    const QDate date(year, month, day);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

bool allAsciiDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

std::optional<QDate> parseDate(const QString& text)
{
    // Digits alone read only as a whole date; "1204" or "12" are refused.
    if (const QString t = text.trimmed(); allAsciiDigits(t))
        return digitsOnlyDate(t);
    const auto dt = parseDateTime(text);
    if (!dt) return std::nullopt;
    // Empty for a time typed alone: "5:30 PM" reads well but holds no date.
    return dt->date;
}

bool isDate(const QString& text) { return parseDate(text).has_value(); }

int firstWindowYear() { return currentYear() - 79; }

int lastWindowYear() { return currentYear() + 20; }

// Asks whether the date survives being written with two digits of its year and read back, as
// displayDate() and windowYear() do. With 2026 as the current year 1947 passes, while 1946 would
// come back as 2046 and fails.
bool inCenturyWindow(const QDate& d)
{
    return d.isValid() && windowYear(d.year() % 100) == d.year();
}

std::optional<QDate> parseBoxDate(const QString& text)
{
    const std::optional<QDate> d = parseDate(text);
    if (!d || !inCenturyWindow(*d))
        return std::nullopt;
    return d;
}

bool isBoxDate(const QString& text) { return parseBoxDate(text).has_value(); }

QString outsideWindowRefusal()
{
    // One reading of the clock for both years: the window cannot move between them.
    const int year = currentYear();
    return kNoDateMessage + QStringLiteral("\r\nThe year must be from %1 through %2.").arg(year - 79).arg(year + 20);
}

QString dateRefusal(const QString& text)
{
    // Meant for text already refused: a real date outside the window is told the range, and
    // everything else, even a date that would be accepted, gets the general message.
    return isDate(text) && !isBoxDate(text) ? outsideWindowRefusal() : kNoDateMessage;
}

std::optional<QTime> parseTime(const QString& text)
{
    const auto dt = parseDateTime(text);
    if (!dt) return std::nullopt;
    // A date without a time counts as midnight, so nullopt means the text could not be read at
    // all.
    return dt->time.value_or(QTime(0, 0));
}

bool isDateOrTime(const QString& text) { return parseDateTime(text).has_value(); }

// ---- Writing ---------------------------------------------------------------

QString monthName(int month)
{
    return month >= 1 && month <= 12 ? QString::fromLatin1(kMonths[month - 1]) : QString();
}

QString monthAbbrev(int month) { return monthName(month).left(3); }

// Qt counts Monday as 1 and Sunday as 7. The remainder turns this into Sunday 1 to Saturday 7, one
// more than the index into kWeekdays.
int weekday(const QDate& d) { return d.dayOfWeek() % 7 + 1; }

QString weekdayName(const QDate& d)
{
    return d.isValid() ? QString::fromLatin1(kWeekdays[weekday(d) - 1]) : QString();
}

QString shortDate(const QDate& d)
{
    return QStringLiteral("%1/%2/%3").arg(d.month()).arg(d.day()).arg(d.year());
}

QString longDate(const QDate& d)
{
    return QStringLiteral("%1, %2 %3, %4").arg(weekdayName(d), monthName(d.month())).arg(d.day()).arg(d.year());
}

QString longTime(const QTime& t)
{
    // Hours 0 and 12 both show as 12: 00:05:09 is "12:05:09 AM" and 13:05:09 is "1:05:09 PM".
    const int h12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return QStringLiteral("%1:%2:%3 %4")
        .arg(h12)
        .arg(pad2(t.minute()), pad2(t.second()), t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

QString shortTime(const QTime& t) { return pad2(t.hour()) + QLatin1Char(':') + pad2(t.minute()); }

QString generalDate(const QDateTime& dt) { return shortDate(dt.date()) + QLatin1Char(' ') + longTime(dt.time()); }

QString displayDate(const QDate& d)
{
    return pad2(d.month()) + QLatin1Char('/') + pad2(d.day()) + QLatin1Char('/') + pad2(d.year() % 100);
}

// Fixed widths with the year in front make the order of the texts the order of the dates.
QString dateSort(const QDate& d) { return pad4(d.year()) + pad2(d.month()) + pad2(d.day()); }

QString dateText(const QDate& d)
{
    return QStringLiteral("%1 %2, %3").arg(monthName(d.month())).arg(d.day()).arg(d.year());
}

QString hourMinute(const QTime& t)
{
    const int h = t.hour();
    // Hour 0 is shown as 0 here, unlike in longTime(): 00:15 gives "0:15 AM" and 13:05 gives "1:05
    // PM".
    const int shown = h > 12 ? h - 12 : h;
    return QStringLiteral("%1:%2 %3").arg(shown).arg(pad2(t.minute()), h >= 12 ? QStringLiteral("PM") : QStringLiteral("AM"));
}

QString format(const QDateTime& dt, const QString& pattern)
{
    const QString p = namedDatePattern(pattern);
    if (p.isEmpty()) return generalDate(dt);
    const auto tokens = tokenizeDatePattern(p);
    // The whole pattern is searched before rendering starts, because an AM/PM marker usually
    // stands after the hour it changes.
    bool twelve = false;
    for (const auto& t : tokens)
        if (t.kind == DT::AmPm) twelve = true;
    const QDate d = dt.date();
    const QTime tm = dt.time();
    QString out;
    for (const auto& t : tokens) {
        switch (t.kind) {
        case DT::Literal: out += t.text; break;
        case DT::Day:
            // The run length picks the form: one or two letters for the day's number, three or
            // four for the weekday's name, five for the short date and more for the long one.
            switch (t.count) {
            case 1: out += QString::number(d.day()); break;
            case 2: out += pad2(d.day()); break;
            case 3: out += weekdayName(d).left(3); break;
            case 4: out += weekdayName(d); break;
            case 5: out += shortDate(d); break;
            default: out += longDate(d); break;
            }
            break;
        case DT::Month:
            switch (t.count) {
            case 1: out += QString::number(d.month()); break;
            case 2: out += pad2(d.month()); break;
            case 3: out += monthAbbrev(d.month()); break;
            default: out += monthName(d.month()); break;
            }
            break;
        case DT::Year:
            // A single "y" is the day of the year; three are treated as four.
            if (t.count == 1) out += QString::number(d.dayOfYear());
            else if (t.count == 2) out += pad2(d.year() % 100);
            else out += pad4(d.year());
            break;
        case DT::Hour: {
            int h = tm.hour();
            if (twelve) h = h % 12 == 0 ? 12 : h % 12;
            out += t.count == 1 ? QString::number(h) : pad2(h);
            break;
        }
        case DT::Minute: out += t.count == 1 ? QString::number(tm.minute()) : pad2(tm.minute()); break;
        case DT::Second: out += t.count == 1 ? QString::number(tm.second()) : pad2(tm.second()); break;
        case DT::AmPm: out += amPmText(t, tm.hour()); break;
        case DT::Weekday: out += QString::number(weekday(d)); break;
        case DT::Week: {
            // Week 1 is the week (Sunday to Saturday) holding January 1.
            const int jan1 = weekday(QDate(d.year(), 1, 1));
            // Adding the days of the first week that belong to the old year lines the count up
            // with Sundays. January 1, 2026 is a Thursday, so jan1 is 5: January 3 gives 6 / 7 + 1
            // = 1, and Sunday the 4th gives 7 / 7 + 1 = 2.
            out += QString::number((d.dayOfYear() + jan1 - 2) / 7 + 1);
            break;
        }
        case DT::Quarter: out += QString::number((d.month() - 1) / 3 + 1); break;
        case DT::General: out += generalDate(dt); break;
        }
    }
    return out;
}

QString format(const QDate& d, const QString& pattern) { return format(QDateTime(d, QTime(0, 0)), pattern); }

QString format(const QTime& t, const QString& pattern)
{
    // A time alone sits on the platform's day zero.
    return format(QDateTime(QDate(1899, 12, 30), t), pattern);
}

// ---- Numbers -----------------------------------------------------------------

std::optional<double> toDouble(const QString& text)
{
    const auto n = numscan::scan(text);
    if (!n) return std::nullopt;
    // No digits stand for zero, returned without a sign even when the text had a minus.
    if (n->digits.isEmpty()) return 0.0;
    // The number is rebuilt with its point in front of the digits and pointPos as the exponent:
    // digits 125 with pointPos 1 become "0.125e1", which is 1.25.
    const QString s = (n->negative ? QStringLiteral("-0.") : QStringLiteral("0.")) + n->digits
                      + QLatin1Char('e') + QString::number(n->pointPos);
    bool ok = false;
    const double v = s.toDouble(&ok);
    // A value too large for a double is refused instead of being passed on as infinity.
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

bool isNumeric(const QString& text) { return toDouble(text).has_value(); }

std::optional<Money> ccur(const QString& text) { return Money::parse(text); }

// Reads as much of the text as makes a number and ignores the rest, so it has no failure result:
// "12abc" gives 12 and "1,234" gives 1. Blanks and line breaks are skipped even between digits, so
// "1 234" gives 1234.
double val(const QString& text)
{
    QString s;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skip = [&] {
        while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t') || text[i] == QLatin1Char('\n')
                         || text[i] == QLatin1Char('\r')))
            ++i;
    };
    auto digit = [&] { return i < n && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); };
    skip();
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) s += text[i++];
    bool any = false;
    bool point = false;
    for (;;) {
        skip();
        if (digit()) { s += text[i++]; any = true; }
        else if (!point && i < n && text[i] == QLatin1Char('.')) { s += text[i++]; point = true; }
        else break;
    }
    if (!any) return 0.0;
    skip();
    if (i < n && QStringLiteral("eEdD").contains(text[i])) {
        QString e = QStringLiteral("e");
        ++i;
        skip();
        if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) e += text[i++];
        bool expDigits = false;
        for (;;) {
            skip();
            if (!digit()) break;
            e += text[i++];
            expDigits = true;
        }
        if (expDigits) s += e;
    }
    const double v = s.toDouble();
    // Turns a negative zero, as from "-0", into a plain one.
    return v == 0.0 ? 0.0 : v;
}

std::int64_t roundHalfEven(double value)
{
    if (std::isnan(value)) return 0;
    // As a double this limit is 2 to the 63rd, so each value below it fits. Casting one outside
    // the range would be undefined, hence the clamping at both ends.
    if (value >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (value <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    double whole = std::floor(value);
    const double diff = value - whole;
    // A half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. For -2.5 the floor is -3,
    // which is odd, so the result is -2.
    if (diff > 0.5 || (diff == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
    return static_cast<std::int64_t>(whole);
}

QString generalNumber(double value)
{
    if (value == 0.0) return QStringLiteral("0");
    // Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 shows as 0.3.
    QString s = QString::number(value, 'g', 15);
    s.replace(QLatin1Char('e'), QLatin1Char('E'));
    return s;
}

QString formatNumber(Money value, const QString& pattern) { return formatRaw(value.raw(), pattern); }

// Widened before the multiplication, since a large 64-bit value times 10000 would overflow.
QString formatNumber(std::int64_t value, const QString& pattern) { return formatRaw(i128(value) * 10000, pattern); }

} // namespace qm::us
