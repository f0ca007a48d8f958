#pragma once
// US text rules for dates, times and numbers, fixed whatever the machine's
// locale: month/day/year, "$", comma grouping, "." decimals, negatives in
// parentheses, English month and weekday names, 12-hour times with AM/PM.
//
// Two-digit years follow a sliding window: "yy" is the year ending in yy
// that lies within the 100 years from 79 years before the current year to
// 20 years after it. In 2026 that is 1947..2046, so "46" is 2046 and "47"
// is 1947. The current year comes from today() below, so tests can move it.
#include "platform/money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <cstdint>
#include <optional>

namespace qm::us {

// ---- Clock ---------------------------------------------------------------
// The system clock unless a test has fixed it with setNow().
QDateTime now();
QDate today();
void setNow(const QDateTime& fixed);
void clearNow();

// ---- Reading dates and times ---------------------------------------------
// Accepted dates (blanks around and between the parts are allowed):
//   12/31/26  12/31/2026  1/2/3  12-31-2026  12.31.2026    month/day/year
//   12/31  12-31                                           this year
//   12/2026                                                 first of month
//   2026-12-31  2026/12/31                                  year first (4 digits)
//   Dec 31, 2026  December 31 2026  Dec. 31  Dec 2026      month name first
//   31-Dec-2026  31 December 2026  31 Dec                   day first
//   Sunday, December 13, 2026                               weekday name ignored
//   123126  12312026                                        digits alone (parseDate)
// Years have 1-2 digits (window above) or 4 digits (100..9999). Month names
// are English, full or three letters ("Sept" too), any letter case. Day and
// month are never swapped to make a text valid: 13/1/2026 and 2/30/2026 are
// not dates. A plain decimal number ("1.5") is not a date.
//
// Accepted times, alone or after/before a date, separated by a blank:
//   17:30  5:30:15  5:30 PM  5:30PM  5 PM  0:15 AM  12:00 AM (midnight)
//   AM/PM may be written A/P, in any case. With AM/PM the hour is 0..12.
struct DateTime {
    std::optional<QDate> date;
    std::optional<QTime> time;
};
std::optional<DateTime> parseDateTime(const QString& text);

// A text holding a date (a time may stand beside it). A time alone is no date.
// This is the one reading of a date typed into any box: beside the forms
// above it takes digits alone, six as MMDDYY and eight as MMDDYYYY; digits
// alone of any other count are no date. (A date and time text never reads
// digits alone as a date: "103000" is no time of a backup.)
std::optional<QDate> parseDate(const QString& text);
bool isDate(const QString& text);
// What a date box takes typed, whatever its column holds: a date written
// out ("September 30, 2026") fits whole, and the box stores it as MM/DD/YY.
// A box cut at the column's 8 would read "12/04/2026" as 12/04/20.
inline constexpr int kDateBoxLength = 24;

// A text that holds a date, a time or both; a date alone gives 0:00.
std::optional<QTime> parseTime(const QString& text);
bool isDateOrTime(const QString& text);

// The full year of a two-digit year by the sliding window.
int windowYear(int twoDigitYear);

// ---- Dates a box stores as MM/DD/YY -----------------------------------------
// MM/DD/YY reads back through the window, so such a box holds the window's
// years alone: a date typed with a four-digit year outside them would come
// back in another century. This is the one rule of every box, picker and
// calendar whose date is stored or shown so; a YYYYMMDD sort stored beside
// it is then always the year typed.
int firstWindowYear(); // 1947 in 2026
int lastWindowYear();  // 2046 in 2026
bool inCenturyWindow(const QDate& d);
// parseDate's date when its year lies in the window, else nullopt.
std::optional<QDate> parseBoxDate(const QString& text);
bool isBoxDate(const QString& text);
// What a date box says of a text it refuses: "Please enter a valid date.",
// and for a date outside the window a second line naming the years it holds.
inline const QString kNoDateMessage = QStringLiteral("Please enter a valid date.");
QString dateRefusal(const QString& text);
QString outsideWindowRefusal(); // both lines

// ---- Writing dates and times ---------------------------------------------
QString shortDate(const QDate& d);          // 7/3/2026
QString longDate(const QDate& d);           // Friday, July 3, 2026
QString longTime(const QTime& t);           // 2:05:07 PM
QString shortTime(const QTime& t);          // 14:05
QString generalDate(const QDateTime& dt);   // 7/3/2026 2:05:07 PM
QString displayDate(const QDate& d);        // 07/03/26   (MM/DD/YY)
QString dateSort(const QDate& d);           // 20260703   (YYYYMMDD)
QString dateText(const QDate& d);           // July 3, 2026
QString hourMinute(const QTime& t);         // 2:05 PM; midnight hour is 0: 0:15 AM
QString monthName(int month);               // 1 -> January
QString monthAbbrev(int month);             // 1 -> Jan
QString weekdayName(const QDate& d);        // Friday
int weekday(const QDate& d);                // Sunday = 1 .. Saturday = 7

// Custom and named date patterns, letters in any case:
//   d dd ddd dddd (day, 01, Fri, Friday), ddddd (short date),
//   dddddd (long date), m mm mmm mmmm (month, 07, Jul, July), yy yyyy,
//   h hh (hour; 12-hour when an AM/PM marker is present), n nn or m mm
//   right after h/hh or right before s/ss (minute), s ss, AM/PM am/pm A/P a/p,
//   w (weekday, Sunday = 1), q (quarter), y (day of the year), c (general date).
//   "quoted" and \x characters are literal; every other character is copied.
// Named: "General Date", "Long Date", "Medium Date", "Short Date",
//   "Long Time", "Medium Time", "Short Time".
// Examples: "MM/DD/YY" -> 07/03/26, "YYYYMMDD" -> 20260703,
//   "YYYYMMDDhhmmss" -> 20260703140507, "hh:mm" -> 14:05, "h:mm AM/PM" -> 2:05 PM.
QString format(const QDateTime& dt, const QString& pattern);
QString format(const QDate& d, const QString& pattern);
QString format(const QTime& t, const QString& pattern);

// ---- Numbers ---------------------------------------------------------------
// The numeric test: blanks around, one sign (leading, or trailing as in
// "5-"), or parentheses for a negative, "$", comma grouping in the whole
// part, a decimal point, an exponent (1E3, 1.5e-2, 2D2). "" and " " are
// not numeric, nor "12abc", "1 2" or "(-5)".
bool isNumeric(const QString& text);
// The value of a numeric text as a double; nullopt when not numeric.
std::optional<double> toDouble(const QString& text);
// The value as money (four decimals, more rounded half away from zero);
// nullopt when not numeric or beyond the money range.
std::optional<Money> ccur(const QString& text);
// The leading number of any text: blanks, tabs and line feeds are skipped
// everywhere, a sign may lead, then digits, one ".", an exponent; reading
// stops at the first other character. "1 2 3" -> 123, "12abc" -> 12,
// " -0001.50x" -> -1.5, "1,234" -> 1, "abc" -> 0.
double val(const QString& text);
// Whole-number conversion with halves to the even neighbour: 2.5 -> 2,
// 3.5 -> 4, -2.5 -> -2. Saturates outside the 64-bit range; NaN is 0.
std::int64_t roundHalfEven(double value);

// Money text forms (see Money): 1,234.56 / (1,234.56) and $1,234.56 / ($1,234.56).
inline QString moneyText(Money m) { return m.toMoneyText(); }
inline QString formatCurrency(Money m) { return m.toCurrencyText(); }

// The general text form of a double: up to 15 significant digits, no
// trailing zeros, no point for a whole value (31, 15.5, 0.333333333333333);
// very large or small values as 1.5E+20 / 1E-07.
QString generalNumber(double value);

// Custom and named number patterns.
// Named: "Currency" ($1,234.56 / ($1,234.56)), "Fixed" (1234.56 / -1234.56),
//   "Standard" (1,234.56 / -1,234.56), "General Number" (1234.5),
//   "Percent" (12.50%).
// Custom: up to three sections "positive;negative;zero". Placeholders "0"
//   (digit or zero) and "#" (digit or nothing), "." decimal point, ","
//   between placeholders for grouping, "%" multiplies by 100; "quoted" and
//   \x are literal, other characters copied. A negative value without its
//   own section gets a leading minus. Rounding is half away from zero.
// Examples: "0000000000" on 257 -> 0000000257, "#,##0.00" on -1234.5 ->
//   -1,234.50, "#,##0.00;(#,##0.00)" -> (1,234.50), "0.00" on 0.005 -> 0.01.
QString formatNumber(Money value, const QString& pattern);
QString formatNumber(std::int64_t value, const QString& pattern);

} // namespace qm::us
