/*
 * Pins down how US-style dates, times, numbers and money are read from text and written back,
 * mostly through tables of a text and its expected result. Tests of dates and times run on a
 * fixture with a fixed clock, because a missing year and the century of a two-digit year both
 * depend on today; the number tests need no clock. An invalid QDate or QTime in a table means the
 * text must be refused, which the parsers show by returning an empty optional. Many written forms
 * are parsed again, so a change to a writer can break a reader's expectations and the other way
 * round.
 */
#include "platform/usformat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using qm::Money;
namespace us = qm::us;

namespace {

// Every test here runs on a fixed clock: 15 June 2026, 10:00.
class UsText : public testing::Test {
protected:
    void SetUp() override { us::setNow(QDateTime(QDate(2026, 6, 15), QTime(10, 0))); }
    // The fixed clock belongs to the whole process and not to the fixture, so it is released after
    // each test. The tests that move it to other years in their loops rely on this too.
    void TearDown() override { us::clearNow(); }
};

QString q(const char* s) { return QString::fromUtf8(s); }

} // namespace

TEST_F(UsText, ClockCanBeFixedAndReleased)
{
    EXPECT_EQ(us::today(), QDate(2026, 6, 15));
    EXPECT_EQ(us::now(), QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
    us::clearNow();
    // With the clock released, today follows the system date again. TearDown then releases it a
    // second time, so clearNow must bear being called twice.
    EXPECT_EQ(us::today(), QDate::currentDate());
}

TEST_F(UsText, DateAcceptance)
{
    struct Case {
        const char* text;
        QDate date; // invalid QDate: not a date
    };
    // A four-digit first part makes the order year, month, day; otherwise it is month, day, year.
    // With two parts, "12/31" is a day of the current year 2026, while "12/2026" has a year in
    // second place and means December 1. Six digits are cut in pairs: "070446" is 7, 4 and 46,
    // hence 2046, but 47 falls past the window and gives 1947. Eight digits are cut 2-2-4, so
    // "20261204" would have month 20 and is refused.
    const Case cases[] = {
        {"12/31/26", QDate(2026, 12, 31)},
        {"12/31/2026", QDate(2026, 12, 31)},
        {"1/2/3", QDate(2003, 1, 2)},
        {"01/02/03", QDate(2003, 1, 2)},
        {"  4/9/2006  ", QDate(2006, 4, 9)},
        {"4 / 9 / 2006", QDate(2006, 4, 9)},
        {"12-31-2026", QDate(2026, 12, 31)},
        {"12.31.2026", QDate(2026, 12, 31)},
        {"2026-12-31", QDate(2026, 12, 31)},
        {"2026/12/31", QDate(2026, 12, 31)},
        {"Dec 31, 2026", QDate(2026, 12, 31)},
        {"December 31 2026", QDate(2026, 12, 31)},
        {"dec. 31, 2026", QDate(2026, 12, 31)},
        {"DECEMBER 31, 26", QDate(2026, 12, 31)},
        {"April 19, 2006", QDate(2006, 4, 19)},
        {"Sept 5, 2026", QDate(2026, 9, 5)},
        {"31-Dec-2026", QDate(2026, 12, 31)},
        {"31 December 2026", QDate(2026, 12, 31)},
        {"2026-Dec-31", QDate(2026, 12, 31)},
        {"Wednesday, April 19, 2006", QDate(2006, 4, 19)},
        {"Sunday, December 13, 2026", QDate(2026, 12, 13)},
        // month and day only: the current year
        {"12/31", QDate(2026, 12, 31)},
        {"3/7", QDate(2026, 3, 7)},
        {"Dec 31", QDate(2026, 12, 31)},
        {"31 Dec", QDate(2026, 12, 31)},
        // month and year only: the first of the month
        {"12/2026", QDate(2026, 12, 1)},
        {"Dec 2026", QDate(2026, 12, 1)},
        // leap days
        {"2/29/2028", QDate(2028, 2, 29)},
        {"2/29/2000", QDate(2000, 2, 29)},
        {"2/29/2027", QDate()},
        {"2/29/1900", QDate()},
        // invalid days and months, never swapped into validity
        {"2/30/2026", QDate()},
        {"4/31/2026", QDate()},
        {"13/1/2026", QDate()},
        {"31/12/2026", QDate()},
        {"0/1/2026", QDate()},
        {"1/0/2026", QDate()},
        {"1/32/2026", QDate()},
        {"Dec 32, 2026", QDate()},
        // not dates at all
        {"", QDate()},
        {" ", QDate()},
        {"abc", QDate()},
        {"12", QDate()},
        {"1.5", QDate()},
        {"1,5", QDate()},
        {"1234.56", QDate()},
        {"12/31/202", QDate()},
        {"12/31/20261", QDate()},
        {"12/31/0099", QDate()},
        {"12/31/2026/1", QDate()},
        {"Foo 31, 2026", QDate()},
        {"Dec Jan 2026", QDate()},
        {"Sunday", QDate()},
        {"12/31/2026 x", QDate()},
        {"12#31#2026", QDate()},
        // one separator between parts, none at the ends
        {"12//31", QDate()},
        {"12/31/", QDate()},
        {"/12/31", QDate()},
        {"12-/31", QDate()},
        {"31 Dec.", QDate(2026, 12, 31)},
        {"Mon. 12/14/2026", QDate(2026, 12, 14)},
        {"14:30", QDate()}, // a time alone is no date
        // digits alone: six are MMDDYY (century window), eight MMDDYYYY
        {"120426", QDate(2026, 12, 4)},
        {"12042026", QDate(2026, 12, 4)},
        {" 070446 ", QDate(2046, 7, 4)},
        {"070447", QDate(1947, 7, 4)},
        {"02292028", QDate(2028, 2, 29)},
        {"022927", QDate()},
        {"130426", QDate()},
        {"123226", QDate()},
        {"12040099", QDate()},
        {"20261204", QDate()}, // year first is no typed date
        {"1204", QDate()},     // month and day alone are ambiguous with a year
        {"12426", QDate()},
        {"1204202", QDate()},
        {"120420261", QDate()},
        {"12 04 26", QDate(2026, 12, 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto d = us::parseDate(q(c.text));
        // Parser and yes-or-no test are held to the same answer on each row, so a box that asks
        // isDate first can count on parseDate.
        EXPECT_EQ(d.has_value(), c.date.isValid());
        EXPECT_EQ(us::isDate(q(c.text)), c.date.isValid());
        // A disagreement about acceptance has already been reported above; the guard only keeps an
        // empty optional from being read.
        if (d && c.date.isValid()) {
            EXPECT_EQ(*d, c.date);
        }
    }
}

TEST_F(UsText, CenturyWindowSlidesWithTheClock)
{
    struct Case {
        int currentYear;
        int yy;
        int year;
    };
    // The window runs from 79 years back to 20 years ahead, 100 years in all, so each two-digit
    // year fits exactly one of them. In 2026 it is 1947 through 2046, so 46 is 2046 and 47 is
    // 1947. In 2080 it is 2001 through 2100, so 0 is 2100 and 1 is 2001.
    const Case cases[] = {
        {2026, 46, 2046}, // 20 years ahead: the last year of the window
        {2026, 47, 1947}, // 79 years back: the first year of the window
        {2026, 0, 2000},
        {2026, 26, 2026},
        {2026, 30, 2030},
        {2026, 99, 1999},
        {2000, 20, 2020},
        {2000, 21, 1921},
        {2000, 0, 2000},
        {2000, 99, 1999},
        {2079, 0, 2000},
        {2079, 99, 2099},
        {2080, 0, 2100},
        {2080, 1, 2001},
        {1999, 19, 2019},
        {1999, 20, 1920},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.currentYear << " yy " << c.yy);
        // Replaces the fixture's clock for this row; the parser must work out the window from the
        // clock at each call and not keep an earlier one.
        us::setNow(QDateTime(QDate(c.currentYear, 6, 15), QTime(10, 0)));
        EXPECT_EQ(us::windowYear(c.yy), c.year);
        // Padded to two digits, so year 0 is tested as "7/4/00".
        const QString text = QStringLiteral("7/4/%1").arg(c.yy, 2, 10, QLatin1Char('0'));
        // The optional is compared with the date directly; an empty one is unequal to any date, so
        // a refusal fails here too.
        EXPECT_EQ(us::parseDate(text), QDate(c.year, 7, 4));
        // A one-digit year is the same year.
        if (c.yy < 10) {
            EXPECT_EQ(us::parseDate(QStringLiteral("7/4/%1").arg(c.yy)), QDate(c.year, 7, 4));
        }
    }
}

// A box that stores MM/DD/YY holds the window's years alone, at both its
// ends wherever the clock puts them; a four-digit year one past either end
// is refused in words that name the years, never read in another century.
TEST_F(UsText, ABoxDateHoldsTheYearsOfTheWindowAlone)
{
    struct Case {
        int currentYear;
        const char* text;
        QDate date; // invalid: refused
    };
    // February 29, 2048 is a real leap day, refused in 2026, when the window ends at 2046, and
    // accepted in 2030, when it reaches 2050: the window alone decides. The refused rows also come
    // as eight digits, as month and year, and year first, so no way of typing a full year gets
    // round the limit. Two-digit years always land inside, as "1/1/47" does in 1947.
    const Case cases[] = {
        {2026, "12/31/2046", QDate(2046, 12, 31)},
        {2026, "1/1/1947", QDate(1947, 1, 1)},
        {2026, "01/01/2047", QDate()},
        {2026, "12/31/1946", QDate()},
        {2026, "12/31/2050", QDate()},
        {2026, "02/29/2048", QDate()},
        {2026, "12311946", QDate()},
        {2026, "Dec 2047", QDate()},
        {2026, "1946-12-31", QDate()},
        {2026, "12/31/46", QDate(2046, 12, 31)},
        {2026, "1/1/47", QDate(1947, 1, 1)},
        {2026, "12/31", QDate(2026, 12, 31)},
        {2030, "12/31/2050", QDate(2050, 12, 31)},
        {2030, "02/29/2048", QDate(2048, 2, 29)},
        {2030, "1/1/1951", QDate(1951, 1, 1)},
        {2030, "12/31/1950", QDate()},
        {2030, "1/1/2051", QDate()},
        {2000, "12/31/2020", QDate(2020, 12, 31)},
        {2000, "1/1/1921", QDate(1921, 1, 1)},
        {2000, "1/1/2021", QDate()},
        {2000, "12/31/1920", QDate()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.currentYear << " " << c.text);
        us::setNow(QDateTime(QDate(c.currentYear, 6, 15), QTime(10, 0)));
        // Worked out from the row's clock and not taken from the code under test; 2026 gives 1947
        // and 2046.
        const int first = c.currentYear - 79;
        const int last = c.currentYear + 20;
        EXPECT_EQ(us::firstWindowYear(), first);
        EXPECT_EQ(us::lastWindowYear(), last);
        const auto d = us::parseBoxDate(q(c.text));
        EXPECT_EQ(d.has_value(), c.date.isValid());
        EXPECT_EQ(us::isBoxDate(q(c.text)), c.date.isValid());
        if (c.date.isValid()) {
            EXPECT_EQ(d, c.date);
            // As stored it reads back as the same date, its sort text the year typed.
            EXPECT_EQ(us::parseDate(us::displayDate(*d)), c.date);
            // The sort text starts with the four-digit year, so it shows the century that the
            // stored MM/DD/YY leaves out.
            EXPECT_EQ(us::dateSort(*d).left(4).toInt(), c.date.year());
            // dateRefusal only words a refusal and does not decide on one: for a date inside the
            // window it still returns the usual sentence, without the years.
            EXPECT_EQ(us::dateRefusal(q(c.text)), q("Please enter a valid date."));
        } else {
            // Every one here is a date, only outside the window.
            ASSERT_TRUE(us::isDate(q(c.text)));
            // For "01/01/2047" in 2026 the second line names 1947 through 2046.
            EXPECT_EQ(us::dateRefusal(q(c.text)),
                      QStringLiteral("Please enter a valid date.\r\nThe year must be from %1 through %2.")
                          .arg(first)
                          .arg(last));
        }
    }
    // A text that is no date at all is refused in the usual words alone.
    EXPECT_EQ(us::dateRefusal(q("13/45/07")), q("Please enter a valid date."));
    // An invalid date has no year and so lies in no window.
    EXPECT_FALSE(us::inCenturyWindow(QDate()));
}

TEST_F(UsText, TimeAcceptance)
{
    struct Case {
        const char* text;
        QTime time; // invalid QTime: not accepted
    };
    // With AM or PM the hour 12 wraps: 12:30 AM is 0:30 and 12:30 PM stays 12:30. Hour 0 is taken
    // with AM, but 13 with PM is refused although 13:00 would be a valid hour without it. An hour
    // alone needs its marker: "5 PM" is a time, while the 5 in "12/31/2026 5" spoils the whole
    // text.
    const Case cases[] = {
        {"17:30", QTime(17, 30)},
        {"5:30:15", QTime(5, 30, 15)},
        {"23:59:59", QTime(23, 59, 59)},
        {"0:00", QTime(0, 0)},
        {"5:30 PM", QTime(17, 30)},
        {"5:30PM", QTime(17, 30)},
        {"5:30 pm", QTime(17, 30)},
        {"5:30 p", QTime(17, 30)},
        {"2:30 P.M.", QTime(14, 30)},
        {"5 PM", QTime(17, 0)},
        {"5PM", QTime(17, 0)},
        {"9:05 AM", QTime(9, 5)},
        {"0:15 AM", QTime(0, 15)},
        {"12:00 AM", QTime(0, 0)},
        {"12:30 AM", QTime(0, 30)},
        {"12:30 PM", QTime(12, 30)},
        {"6:35:00 PM", QTime(18, 35)},
        {" 2:30 PM ", QTime(14, 30)},
        // a date alone is midnight
        {"4/9/2007", QTime(0, 0)},
        // both
        {"12/13/2026 6:35:00 PM", QTime(18, 35)},
        {"6:35 PM 12/13/2026", QTime(18, 35)},
        {"12/31/2026, 5:30 PM", QTime(17, 30)},
        {"12/31/2026 5", QTime()},
        // refused
        {"24:00", QTime()},
        {"13:00 PM", QTime()},
        {"5:60", QTime()},
        {"5:30:60", QTime()},
        {"25 PM", QTime()},
        {"1:2:3:4", QTime()},
        {"5:30 XM", QTime()},
        {"17:30 17:30", QTime()},
        {"", QTime()},
        {" ", QTime()},
        {"PM", QTime()},
        {"103000", QTime()}, // digits alone are a date box's, never a time
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto t = us::parseTime(q(c.text));
        EXPECT_EQ(t.has_value(), c.time.isValid());
        // Both calls accept the same texts in this table. A date alone passes because it counts as
        // midnight, yet digits alone fail both, even "103000", which the six-digit date rule would
        // take as October 30, 2000.
        EXPECT_EQ(us::isDateOrTime(q(c.text)), c.time.isValid());
        if (t && c.time.isValid()) {
            EXPECT_EQ(*t, c.time);
        }
    }
}

TEST_F(UsText, DateAndTimeTogether)
{
    const auto dt = us::parseDateTime(QStringLiteral("12/13/2026 6:35:00 PM"));
    // Stops the test here, since the lines below read through the optional.
    ASSERT_TRUE(dt);
    EXPECT_EQ(dt->date, QDate(2026, 12, 13));
    EXPECT_EQ(dt->time, QTime(18, 35));
    // The general date form reads back whole.
    const QDateTime stamp(QDate(2026, 7, 3), QTime(14, 5, 7));
    // The seconds of the stamp are not zero, so a form that dropped them would fail the comparison
    // below.
    const auto back = us::parseDateTime(us::generalDate(stamp));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->date, stamp.date());
    EXPECT_EQ(back->time, stamp.time());
    // A time alone has no date part.
    const auto timeOnly = us::parseDateTime(QStringLiteral("14:30"));
    ASSERT_TRUE(timeOnly);
    // The date part is left empty and not filled with today, so a caller can tell that none was
    // typed.
    EXPECT_FALSE(timeOnly->date);
    EXPECT_EQ(timeOnly->time, QTime(14, 30));
}

TEST_F(UsText, FixedFormsOfDatesAndTimes)
{
    struct Case {
        QDate date;
        const char *shortDate, *longDate, *display, *sort, *text;
    };
    const Case cases[] = {
        {QDate(2026, 7, 3), "7/3/2026", "Friday, July 3, 2026", "07/03/26", "20260703", "July 3, 2026"},
        {QDate(2026, 12, 13), "12/13/2026", "Sunday, December 13, 2026", "12/13/26", "20261213",
         "December 13, 2026"},
        {QDate(2006, 4, 19), "4/19/2006", "Wednesday, April 19, 2006", "04/19/06", "20060419", "April 19, 2006"},
        {QDate(2006, 4, 18), "4/18/2006", "Tuesday, April 18, 2006", "04/18/06", "20060418", "April 18, 2006"},
        {QDate(2000, 1, 1), "1/1/2000", "Saturday, January 1, 2000", "01/01/00", "20000101", "January 1, 2000"},
        {QDate(2007, 4, 9), "4/9/2007", "Monday, April 9, 2007", "04/09/07", "20070409", "April 9, 2007"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sort);
        EXPECT_EQ(us::shortDate(c.date), q(c.shortDate));
        EXPECT_EQ(us::longDate(c.date), q(c.longDate));
        EXPECT_EQ(us::displayDate(c.date), q(c.display));
        EXPECT_EQ(us::dateSort(c.date), q(c.sort));
        EXPECT_EQ(us::dateText(c.date), q(c.text));
        // Every written form reads back as the same date.
        for (const char* form : {c.shortDate, c.longDate, c.display, c.text}) {
            // The sort text is left out of this loop because eight digits are read as MMDDYYYY,
            // which would make "20260703" month 20. The two-digit years in the display form come
            // back right because the fixed clock's window covers 2000, 2006, 2007 and 2026.
            EXPECT_EQ(us::parseDate(q(form)), c.date) << form;
        }
    }
    // Days count from Sunday as 1 to Saturday as 7, unlike QDate::dayOfWeek, where Monday is 1 and
    // Sunday 7.
    EXPECT_EQ(us::weekday(QDate(2026, 12, 13)), 1); // Sunday
    EXPECT_EQ(us::weekday(QDate(2026, 7, 3)), 6);   // Friday
    EXPECT_EQ(us::weekday(QDate(2026, 12, 19)), 7); // Saturday
    EXPECT_EQ(us::weekdayName(QDate(2026, 12, 19)), QStringLiteral("Saturday"));
    EXPECT_EQ(us::monthName(9), QStringLiteral("September"));
    EXPECT_EQ(us::monthAbbrev(9), QStringLiteral("Sep"));
    // A month number past 12 gives an empty name and no error.
    EXPECT_TRUE(us::monthName(13).isEmpty());

    struct TimeCase {
        QTime time;
        const char *longTime, *shortTime, *hourMinute;
    };
    // The long form turns hour 0 into 12, the short form counts 24 hours, and the hour-minute form
    // has AM and PM but leaves hour 0 as it is. Midnight is thus "12:00:00 AM", "00:00" and "0:00
    // AM".
    const TimeCase times[] = {
        {QTime(14, 5, 7), "2:05:07 PM", "14:05", "2:05 PM"},
        {QTime(14, 30), "2:30:00 PM", "14:30", "2:30 PM"},
        {QTime(9, 5), "9:05:00 AM", "09:05", "9:05 AM"},
        {QTime(12, 30), "12:30:00 PM", "12:30", "12:30 PM"},
        {QTime(0, 15), "12:15:00 AM", "00:15", "0:15 AM"}, // the hour-minute form keeps hour 0
        {QTime(0, 0), "12:00:00 AM", "00:00", "0:00 AM"},
        {QTime(23, 59, 59), "11:59:59 PM", "23:59", "11:59 PM"},
    };
    for (const auto& c : times) {
        SCOPED_TRACE(c.longTime);
        EXPECT_EQ(us::longTime(c.time), q(c.longTime));
        EXPECT_EQ(us::shortTime(c.time), q(c.shortTime));
        EXPECT_EQ(us::hourMinute(c.time), q(c.hourMinute));
        // The hour-minute form has no seconds, so the expected time is rebuilt without them:
        // 14:05:07 is written "2:05 PM" and reads back as 14:05:00.
        EXPECT_EQ(us::parseTime(q(c.hourMinute)), QTime(c.time.hour(), c.time.minute()));
    }
    EXPECT_EQ(us::generalDate(QDateTime(QDate(2026, 12, 13), QTime(18, 35))),
              QStringLiteral("12/13/2026 6:35:00 PM"));
    // Midnight is written out, so the general form keeps its time part even when that is zero.
    EXPECT_EQ(us::generalDate(QDateTime(QDate(2026, 12, 13), QTime(0, 0))),
              QStringLiteral("12/13/2026 12:00:00 AM"));
}

TEST_F(UsText, DatePatterns)
{
    // July 3, 2026 is a Friday and day 184 of the year (181 days through June and 3 more), in the
    // third quarter. The single-digit month, day, minute and second show whether a pattern pads
    // with zeros.
    const QDateTime dt(QDate(2026, 7, 3), QTime(14, 5, 7));
    struct Case {
        const char *pattern, *expected;
    };
    // An m is the month unless it follows an hour or stands before seconds: in "YYYYMMDDhhmmss"
    // the first MM gives 07 and the mm after hh gives 05. An n is the minute without such a
    // neighbour. Hours run to 23 until the pattern has an AM/PM marker, which turns 14 into 2 and
    // sets the case of the marker written. Quoted text and characters after a backslash are copied
    // as they are, and an empty pattern means the general date.
    const Case cases[] = {
        {"MM/DD/YY", "07/03/26"},
        {"mm/dd/yy", "07/03/26"},
        {"mm/dd/yyyy", "07/03/2026"},
        {"M/d/yyyy", "7/3/2026"},
        {"YYYYMMDD", "20260703"},
        {"YYYYMMDDhhmmss", "20260703140507"},
        {"hh:mm", "14:05"},
        {"h:mm", "14:05"},
        {"h:n", "14:5"},
        {"hh:nn:ss", "14:05:07"},
        {"mm:ss", "05:07"}, // m before s is the minute
        {"h:mm AM/PM", "2:05 PM"},
        {"hh:mm:ss am/pm", "02:05:07 pm"},
        {"h:mm a/p", "2:05 p"},
        {"h:mm A/P", "2:05 P"},
        {"h AMPM", "2 PM"},
        {"mmmm d, yyyy", "July 3, 2026"},
        {"mmm", "Jul"},
        {"dddd", "Friday"},
        {"ddd", "Fri"},
        {"ddddd", "7/3/2026"},
        {"dddddd", "Friday, July 3, 2026"},
        {"c", "7/3/2026 2:05:07 PM"},
        {"w", "6"},
        {"ww", "27"},
        {"q", "3"},
        {"y", "184"},
        {"\"Date: \"mm/dd", "Date: 07/03"},
        {"\\d\\a\\y d", "day 3"},
        {"General Date", "7/3/2026 2:05:07 PM"},
        {"Long Date", "Friday, July 3, 2026"},
        {"long date", "Friday, July 3, 2026"},
        {"Medium Date", "03-Jul-26"},
        {"Short Date", "7/3/2026"},
        {"Long Time", "2:05:07 PM"},
        {"Medium Time", "02:05 PM"},
        {"Short Time", "14:05"},
        {"", "7/3/2026 2:05:07 PM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(us::format(dt, q(c.pattern)), q(c.expected));
    }
    EXPECT_EQ(us::format(QDate(2026, 1, 9), QStringLiteral("MM/DD/YY")), QStringLiteral("01/09/26"));
    // A date without a time formats as midnight.
    EXPECT_EQ(us::format(QDate(2026, 1, 9), QStringLiteral("hh:mm")), QStringLiteral("00:00"));
    EXPECT_EQ(us::format(QTime(0, 15), QStringLiteral("h:mm AM/PM")), QStringLiteral("12:15 AM"));
    EXPECT_EQ(us::format(QTime(18, 35), QStringLiteral("hh:mm")), QStringLiteral("18:35"));
}

TEST(UsNumbers, NumericTest)
{
    struct Case {
        const char* text;
        bool numeric;
        double value;
    };
    // One sign is allowed, in front or behind, and parentheses count as that sign: "5-" and
    // "(1,234.56)" are negative, while "-5-" and "(-5)" are refused. The whole text must be a
    // number, so "12abc" fails here although val reads 12 from it. A number too large for a
    // double, such as 1e999, is refused and does not become infinity.
    const Case cases[] = {
        {"1,204", true, 1204},
        {"12.5", true, 12.5},
        {"-7", true, -7},
        {" 7 ", true, 7},
        {"+3", true, 3},
        {"5-", true, -5},
        {".5", true, 0.5},
        {"5.", true, 5},
        {"$12", true, 12},
        {"$ 12", true, 12},
        {"-$3", true, -3},
        {"(1,234.56)", true, -1234.56},
        {"($1,234.56)", true, -1234.56},
        {"1e3", true, 1000},
        {"1.5E-2", true, 0.015},
        {"-0", true, 0},
        {"0001", true, 1},
        {"", false, 0},
        {" ", false, 0},
        {"\t", false, 0},
        {"abc", false, 0},
        {"12abc", false, 0},
        {"7 widgets", false, 0},
        {"1 2", false, 0},
        {"(-5)", false, 0},
        {"--5", false, 0},
        {"-5-", false, 0},
        {"1.2.3", false, 0},
        {"$", false, 0},
        {"(", false, 0},
        {"()", false, 0},
        {"1e999", false, 0},
        {"12/31/2026", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(us::isNumeric(q(c.text)), c.numeric);
        const auto d = us::toDouble(q(c.text));
        // A mismatch ends the test at this row, unlike the softer check on isNumeric above.
        ASSERT_EQ(d.has_value(), c.numeric);
        // Refused rows carry 0 only as a filler, so there is nothing to compare for them.
        if (d) {
            EXPECT_DOUBLE_EQ(*d, c.value);
        }
        // Money reads exactly the texts the test accepts (within its range).
        EXPECT_EQ(us::ccur(q(c.text)).has_value(), c.numeric);
    }
    // The raw amount counts ten-thousandths: 1,234.56 times 10,000 is 12345600.
    EXPECT_EQ(us::ccur(QStringLiteral("$1,234.56")), Money::fromRaw(12345600));
}

TEST(UsNumbers, ValReadsTheLeadingNumber)
{
    struct Case {
        const char* text;
        double value;
    };
    // Blanks, tabs and line ends are skipped even inside the number, so "1 2 3" is 123 and "12 e
    // 2" is 12e2, or 1200. Reading stops at the first character that does not fit: "1,234" gives 1
    // because of the comma, and "1e+" gives 1 because no exponent digits follow. A D works as an
    // exponent mark like E. Text with no leading number gives 0, so the result alone does not tell
    // "abc" from "0".
    const Case cases[] = {
        {"1 2 3", 123},   {"12abc", 12},     {"0001", 1},      {" -0001.50x", -1.5}, {"1,234", 1},
        {"abc", 0},       {"", 0},           {"1.2.3", 1.2},   {"1e3", 1000},        {"1e", 1},
        {"1e+", 1},       {"2D2", 200},      {"$5", 0},        {".5", 0.5},          {"- 5", -5},
        {"+7", 7},        {"\t4\n2", 42},    {"-", 0},         {"12 e 2", 1200},     {"0000000257", 257},
        {"9.99", 9.99},   {"-0", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(us::val(q(c.text)), c.value);
    }
}

TEST(UsNumbers, RoundHalfEven)
{
    struct Case {
        double value;
        std::int64_t expected;
    };
    // A half goes to the even neighbour: 2.5 to 2, 3.5 to 4, and -2.5 to -2. Halves are exact in
    // binary, so these rows are true ties, while 2.4999 and 2.5001 go to the nearest whole number.
    const Case cases[] = {
        {2.5, 2},   {3.5, 4},      {-2.5, -2},    {-3.5, -4},    {12.5, 12}, {13.5, 14}, {0.5, 0},
        {-0.5, 0},  {1.5, 2},      {2.4999, 2},   {2.5001, 3},   {-2.5001, -3}, {7, 7},  {-7, -7},
        {5.5, 6},   {6.5, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(us::roundHalfEven(c.value), c.expected);
    }
    // Values outside the 64-bit range stop at its ends, and a NaN gives 0; a plain cast of either
    // would be undefined in C++.
    EXPECT_EQ(us::roundHalfEven(1e300), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(us::roundHalfEven(-1e300), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(us::roundHalfEven(std::nan("")), 0);
}

TEST(UsNumbers, GeneralNumberForm)
{
    struct Case {
        double value;
        const char* text;
    };
    // At most 15 significant digits are written and trailing zeros dropped, which is why 0.1 +
    // 0.2, stored slightly above 0.3, shows as "0.3". Very large and very small values switch to
    // an exponent with a sign and at least two digits, while a whole number of 15 digits is still
    // written out. Negative zero loses its sign.
    const Case cases[] = {
        {31, "31"},
        {15.5, "15.5"},
        {-2.25, "-2.25"},
        {1.0 / 3.0, "0.333333333333333"},
        {0.1 + 0.2, "0.3"},
        {123456789012345.0, "123456789012345"},
        {1e20, "1E+20"},
        {1.5e-7, "1.5E-07"},
        {0.0001, "0.0001"},
        {0.0, "0"},
        {-0.0, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(us::generalNumber(c.value), q(c.text));
    }
}

TEST(UsNumbers, NumberPatterns)
{
    struct Case {
        const char* value; // read as money
        const char* pattern;
        const char* expected;
    };
    // Up to three sections, split by semicolons, serve positive, negative and zero values. A
    // negative section brings its own sign, so -1234.5 becomes "(1,234.50)" without a minus.
    // Rounding comes before the choice: -0.004 at two decimals is zero and takes the first
    // section. Halves go away from zero here, unlike roundHalfEven, so 0.005 gives "0.01". A #
    // drops a digit that is not needed but keeps the point, as in "1.", and literals stay between
    // digits filled in from the right, as in "123-45-6789".
    const Case cases[] = {
        {"257", "0000000000", "0000000257"},
        {"5", "0000", "0005"},
        {"1234.5", "#,##0.00", "1,234.50"},
        {"-1234.5", "#,##0.00", "-1,234.50"},
        {"-1234.5", "#,##0.00;(#,##0.00)", "(1,234.50)"},
        {"1234567.891", "#,##0.00", "1,234,567.89"},
        {"999", "#,##0", "999"},
        {"1234567", "#,##0", "1,234,567"},
        {"0", "#,##0.00", "0.00"},
        {"0.5", "#,##0.00", "0.50"},
        {"1234.5", "Currency", "$1,234.50"},
        {"-1234.5", "Currency", "($1,234.50)"},
        {"0", "Currency", "$0.00"},
        {"-1234.5", "Fixed", "-1234.50"},
        {"1234567.891", "Standard", "1,234,567.89"},
        {"-0.5", "Standard", "-0.50"},
        {"1234.5", "General Number", "1234.5"},
        {"0.125", "Percent", "12.50%"},
        {"0.5", "0%", "50%"},
        {"0.005", "0.00", "0.01"},  // half away from zero
        {"-0.005", "0.00", "-0.01"},
        {"2.5", "0", "3"},
        {"-0.004", "0.00", "0.00"}, // shows as zero: no minus
        {"-0.004", "#,##0.00;(#,##0.00)", "0.00"},
        {"0", "0.00;(0.00);\"zero\"", "zero"},
        {"-3", "0.00;(0.00);\"zero\"", "(3.00)"},
        {"1.5", "#.##", "1.5"},
        {"1", "#.##", "1."},
        {"0", "#", ""},
        {"123456789", "000-00-0000", "123-45-6789"},
        {"-5", "$#,##0.00", "-$5.00"},
        {"0.0001", "0.0000", "0.0001"},
        {"1.5", "0.000000", "1.500000"},
        {"12", "\"Total: \"0.00", "Total: 12.00"},
        {"12", "0.00\\%", "12.00%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " as " << c.pattern);
        // Reading the value as Money keeps amounts like 0.005 exact, so the rows that round a half
        // do not hang on how a double stores them.
        const auto m = Money::parse(q(c.value));
        ASSERT_TRUE(m);
        EXPECT_EQ(us::formatNumber(*m, q(c.pattern)), q(c.expected));
    }
    EXPECT_EQ(us::formatNumber(std::int64_t{257}, QStringLiteral("0000000000")), QStringLiteral("0000000257"));
    // The largest 64-bit integer needs 19 digits. A detour through a double would round it to
    // ...808, and scaling it to ten-thousandths would overflow, so the integer overload must work
    // on the digits directly.
    EXPECT_EQ(us::formatNumber(std::numeric_limits<std::int64_t>::max(), QStringLiteral("#,##0")),
              QStringLiteral("9,223,372,036,854,775,807"));
    EXPECT_EQ(us::formatNumber(std::int64_t{-42}, QStringLiteral("Currency")), QStringLiteral("($42.00)"));
}

TEST(UsNumbers, NamedPatternsAgreeWithMoneyTexts)
{
    // Raw ten-thousandths around the rounding edge: 49 is 0.0049 and rounds to 0.00, 50 is 0.0050
    // and rounds to 0.01, and -1 is so small that its two-decimal forms show zero. The long values
    // reach into the billions to exercise the grouping commas.
    const std::int64_t raws[] = {0, 1, -1, 49, 50, -50, 12345600, -12345000, 99999999999900, -99999999999900,
                                 1234567890123};
    for (auto raw : raws) {
        SCOPED_TRACE(raw);
        const Money m = Money::fromRaw(raw);
        // The expected texts come from Money itself, so this test shows that the two ways of
        // writing an amount agree, not that either is right; the literal texts are held by the
        // pattern table above. A change to the rounding or the negative form of one side has to be
        // made on the other as well.
        EXPECT_EQ(us::formatNumber(m, QStringLiteral("Currency")), m.toCurrencyText());
        EXPECT_EQ(us::formatCurrency(m), m.toCurrencyText());
        EXPECT_EQ(us::formatNumber(m, QStringLiteral("#,##0.00;(#,##0.00)")), m.toMoneyText());
        EXPECT_EQ(us::moneyText(m), m.toMoneyText());
        EXPECT_EQ(us::formatNumber(m, QStringLiteral("Fixed")), m.toFixed2());
        EXPECT_EQ(us::formatNumber(m, QStringLiteral("General Number")), m.toPlainText());
    }
}
