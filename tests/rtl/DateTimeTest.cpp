/*
 * Checks how dates and times are held in one double: whole days count from 1899-12-30 and the
 * fraction is the time of day, even for negative values. The tests go from encoding and decoding
 * single fields, through cutting to the millisecond and the second, to formatting and to parsing
 * text back. Later tests build their expected values with EncodeDate and EncodeTime, so a fault in
 * those two shows up across the whole set. Locale rules come in through FormatSettings, passed to
 * nearly every text call.
 */
#include "rtl/DateTime.h"
#include "rtl/DateTimeFormat.h"
#include "rtl/Exception.h"
#include "rtl/SysUtils.h"
#include "support/RaisedBy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

namespace velmar {
namespace {

// One millisecond as a fraction of a day, so that adding 0.6 * kOneMSec to a date value moves it
// on by 0.6 ms.
constexpr double kOneMSec = 1.0 / 86'400'000;

// Day numbers can be checked by hand: 1900-01-01 is 2, and 31 + 28 days later 1900-03-01 is 61, as
// 1900 has no 29 February. Days of the week run from 1 for Sunday to 7 for Saturday, and keep that
// order below zero, where -1 is a Friday, 6.
TEST(EncodeDateTest, CountsDaysFromTheEndOf1899) {
    const struct {
        int Year, Month, Day;
        double Serial;
        int DayOfWeek;
    } cases[] = {
        {1899, 12, 30, 0, 7},       {1899, 12, 31, 1, 1},   {1900, 1, 1, 2, 2},        {1900, 3, 1, 61, 5},
        {1970, 1, 1, 25569, 5},     {2000, 1, 1, 36526, 7}, {2024, 2, 29, 45351, 5},   {1, 1, 1, -693593, 2},
        {9999, 12, 31, 2958465, 6}, {1899, 12, 29, -1, 6},  {1600, 2, 29, -109512, 3},
    };
    for (const auto& c : cases) {
        // Exact comparison is right here because a double holds whole day numbers of this size
        // without rounding.
        EXPECT_EQ(EncodeDate(c.Year, c.Month, c.Day), c.Serial) << c.Year << "-" << c.Month << "-" << c.Day;
        int year = 0, month = 0, day = 0;
        DecodeDate(c.Serial, year, month, day);
        // Packs the three fields into one number, 20240229 for 2024-02-29, so one comparison
        // covers them all.
        EXPECT_EQ(year * 10000 + month * 100 + day, c.Year * 10000 + c.Month * 100 + c.Day) << c.Serial;
        EXPECT_EQ(DayOfWeek(c.Serial), c.DayOfWeek) << c.Serial;
    }
}

TEST(EncodeDateTest, RejectsDatesThatDoNotExist) {
    const struct {
        int Year, Month, Day;
    } cases[] = {{2023, 2, 29}, {1900, 2, 29}, {0, 1, 1},    {10000, 1, 1}, {2024, 13, 1},
                 {2024, 0, 1},  {2024, 4, 31}, {2024, 1, 0}, {2024, 1, 32}, {-5, 1, 1}};
    for (const auto& c : cases) {
        // The 123 is a marker: a failed TryEncodeDate must leave the caller's variable as it was,
        // while EncodeDate reports the same input by throwing.
        TDateTime value = 123;
        EXPECT_FALSE(TryEncodeDate(c.Year, c.Month, c.Day, value));
        EXPECT_EQ(value, 123);
        EXPECT_EQ(test::RaisedBy<EConvertError>([&] { EncodeDate(c.Year, c.Month, c.Day); }),
                  "Invalid argument to date encode")
            << c.Year << "-" << c.Month << "-" << c.Day;
    }
}

// 0.5 and 0.25 are exact in binary and can be compared with EXPECT_EQ. 23:59:59.999 is not, so it
// gets a tolerance of 1e-12 day, about 86 nanoseconds and far below a millisecond.
TEST(EncodeTimeTest, EncodesAndRejects) {
    EXPECT_EQ(EncodeTime(0, 0, 0, 0), 0);
    EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5);
    EXPECT_EQ(EncodeTime(6, 0, 0, 0), 0.25);
    EXPECT_NEAR(EncodeTime(23, 59, 59, 999), 1 - kOneMSec, 1e-12);
    // Each row puts a single field just outside its range and leaves the others at zero, so no
    // other field can be the cause of the refusal. Second 60 is refused as well, which leaves no
    // room for leap seconds.
    const struct {
        int Hour, Minute, Second, MSec;
    } bad[] = {{24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000}, {-1, 0, 0, 0}, {0, 0, 0, -1}};
    for (const auto& c : bad) {
        TDateTime value = 123;
        EXPECT_FALSE(TryEncodeTime(c.Hour, c.Minute, c.Second, c.MSec, value));
        EXPECT_EQ(value, 123);
        EXPECT_EQ(test::RaisedBy<EConvertError>([&] { EncodeTime(c.Hour, c.Minute, c.Second, c.MSec); }),
                  "Invalid argument to time encode")
            << c.Hour << ":" << c.Minute << ":" << c.Second << "." << c.MSec;
    }
}

// A fraction of a millisecond is cut, never carried into the next second, day or year; a value the double
// holds just below a whole millisecond is that millisecond.
TEST(DecodeTest, CutsToTheMillisecondWithoutCarryingIntoTheNextSecondOrDay) {
    const double day = EncodeDate(2024, 12, 31);
    const double lastDay = EncodeDate(9999, 12, 31);
    // The step between neighbouring doubles decides several rows. Near day 45658 it is about 0.6
    // microseconds, so subtracting 1e-15 changes nothing and the value is midnight of 2025-01-01.
    // Just below day 2958466 it is about 40 microseconds, so nextafter gives a time that is still
    // 23:59:59.999. Below zero the whole part names the day and the size of the fraction gives the
    // time: -1.25 is 06:00 on day -1.
    const struct {
        double Value;
        int Year, Month, Day, Hour, Minute, Second, MSec;
    } cases[] = {
        {day + EncodeTime(14, 7, 9, 45), 2024, 12, 31, 14, 7, 9, 45},
        {day + EncodeTime(10, 0, 59, 999) + 0.6 * kOneMSec, 2024, 12, 31, 10, 0, 59, 999},
        {day + EncodeTime(10, 0, 59, 999) + 0.4 * kOneMSec, 2024, 12, 31, 10, 0, 59, 999},
        {day + 1 - 0.3 * kOneMSec, 2024, 12, 31, 23, 59, 59, 999},
        {day + 1 - 1e-15, 2025, 1, 1, 0, 0, 0, 0},
        // Within the double's precision of midnight, yet before it.
        {std::nextafter(lastDay + 1, 0.0), 9999, 12, 31, 23, 59, 59, 999},
        // The last instant a server keeps, in tenths of a millisecond, and the last whole millisecond.
        {lastDay + 863'999'999.0 / 864'000'000, 9999, 12, 31, 23, 59, 59, 999},
        {lastDay + EncodeTime(23, 59, 59, 999), 9999, 12, 31, 23, 59, 59, 999},
        {EncodeDate(2022, 9, 10) + EncodeTime(16, 46, 3, 905), 2022, 9, 10, 16, 46, 3, 905},
        // Before 1899-12-30 the fraction is still the time of day.
        {-1.25, 1899, 12, 29, 6, 0, 0, 0},
        {-0.5, 1899, 12, 30, 12, 0, 0, 0},
        {-2 - 1e-12, 1899, 12, 28, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        int year = 0, month = 0, dayOfMonth = 0, hour = 0, minute = 0, second = 0, msec = 0;
        // The date and the time are decoded by separate calls, so both must take the same side of
        // midnight. If only one of them rounded up, the result would be a day off, which comparing
        // all seven fields together brings out.
        DecodeDate(c.Value, year, month, dayOfMonth);
        DecodeTime(c.Value, hour, minute, second, msec);
        EXPECT_EQ((std::array{year, month, dayOfMonth, hour, minute, second, msec}),
                  (std::array{c.Year, c.Month, c.Day, c.Hour, c.Minute, c.Second, c.MSec}))
            << std::to_string(c.Value);
    }
}

// What decoding cuts is told apart from what the double cannot hold exactly.
TEST(DecodeTest, TellsAPartOfAMillisecondItCuts) {
    const double day = EncodeDate(2022, 9, 10);
    const double lastDay = EncodeDate(9999, 12, 31);
    // Near day 44814 doubles lie about 0.6 microseconds apart, so 0.002 ms is roughly three steps
    // and must count as a real remainder, while the rounding error of a plain 905 ms must not. On
    // the last day the step is about 40 microseconds, and the error allowed for has to grow with
    // it.
    const struct {
        double Value;
        bool Cut;
    } cases[] = {
        {day + EncodeTime(16, 46, 3, 905), false},
        {day + EncodeTime(16, 46, 3, 905) + 0.795 * kOneMSec, true},
        {day + EncodeTime(16, 46, 3, 905) + 0.002 * kOneMSec, true},
        {day + 1 - 0.3 * kOneMSec, true},
        {lastDay + 863'999'999.0 / 864'000'000, true},
        {lastDay + EncodeTime(23, 59, 59, 999), false},
        {EncodeTime(12, 0, 0, 1), false},
        {-2.25, false},
    };
    for (const auto& c : cases) EXPECT_EQ(HasTimeBelowMillisecond(c.Value), c.Cut) << std::to_string(c.Value);
}

// A part of a millisecond finer than the double holds (a microsecond near year 1) is still told of, and the
// value stays in its millisecond.
TEST(DecodeTest, MarksAPartOfAMillisecondTheDoubleCannotHold) {
    const double firstDay = EncodeDate(1, 1, 1);
    const double lastDay = EncodeDate(9999, 12, 31);
    const double day = EncodeDate(2022, 9, 10);
    // The first day is -693593, so later times on it are reached by subtracting: firstDay -
    // EncodeTime(23, 59, 59, 999) is the end of that day, not the day before. Doubles are about 10
    // microseconds apart there, which is why a single microsecond would be lost.
    const double values[] = {
        firstDay,
        firstDay - EncodeTime(0, 0, 0, 1),
        firstDay - EncodeTime(23, 59, 59, 999),
        lastDay + EncodeTime(23, 59, 59, 999),
        day + EncodeTime(16, 46, 3, 905),
        day + EncodeTime(16, 46, 3, 905) + 0.5 * kOneMSec,
        EncodeTime(0, 0, 0, 0),
        -2.25,
    };
    for (const double value : values) {
        const double marked = WithTimeBelowMillisecond(value);
        EXPECT_TRUE(HasTimeBelowMillisecond(marked)) << std::to_string(value);
        // Comparing the formatted text shows that the mark did not push the value into a
        // neighbouring millisecond, including when it already had half a millisecond on top.
        EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", marked), FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", value));
    }
    // One day before 0001-01-01 there is no valid time to mark, so the value comes back unchanged
    // and nothing is thrown.
    EXPECT_EQ(WithTimeBelowMillisecond(firstDay - 1), firstDay - 1) << "outside the calendar";
}

TEST(DecodeTest, WholeSecondDropsTheMilliseconds) {
    const double day = EncodeDate(2022, 9, 10);
    const double firstDay = EncodeDate(1, 1, 1);
    // Below zero, cutting to the second moves the number towards zero: 06:00:00.500 on day -1 is
    // slightly under -1.25 and becomes -1.25. Rounding down with floor would go the wrong way
    // there.
    const struct {
        double Value;
        double Whole;
    } cases[] = {
        {day + EncodeTime(16, 46, 3, 905), day + EncodeTime(16, 46, 3, 0)},
        {day + EncodeTime(16, 46, 3, 0), day + EncodeTime(16, 46, 3, 0)},
        {day + 1 - 0.3 * kOneMSec, day + EncodeTime(23, 59, 59, 0)},
        {-1 - EncodeTime(6, 0, 0, 500), -1 - EncodeTime(6, 0, 0, 0)},
        {firstDay - EncodeTime(0, 0, 1, 1), firstDay - EncodeTime(0, 0, 1, 0)},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(WholeSecond(c.Value), c.Whole) << std::to_string(c.Value);
}

// A time a part of a millisecond before midnight, on a date whose double has no room for it, stays on its day:
// the last instant of 9999-12-31 does not become a day past the calendar.
TEST(ComposeDateTimeTest, KeepsATimeOfDayOnItsDay) {
    // This is 23:59:59.999999. It lies about 1.2e-11 day before midnight, while doubles near day
    // 2958465 are about 4.7e-10 apart, so a plain sum would round up to 2958466, a day that
    // DecodeDate refuses.
    const double lastMicrosecond = (86'400'000'000.0 - 1) / 86'400'000'000.0;
    const struct {
        int Year, Month, Day;
        double Time;
        int Hour, Minute, Second, MSec;
    } cases[] = {
        {9999, 12, 31, lastMicrosecond, 23, 59, 59, 999},
        {2024, 1, 2, lastMicrosecond, 23, 59, 59, 999},
        {2024, 1, 2, 0.5, 12, 0, 0, 0},
        {1, 1, 1, lastMicrosecond, 23, 59, 59, 999},
        {1899, 12, 29, lastMicrosecond, 23, 59, 59, 999},
        {1899, 12, 30, 0.25, 6, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Year << "-" << c.Month << "-" << c.Day << " + " << c.Time);
        // A plain sum also fails before 1899-12-30: -1 + 0.99999... is almost 0 and would decode
        // as midnight of the 30th. For a negative date the time has to be taken away, giving
        // nearly -2, which is the end of the 29th.
        const TDateTime value = ComposeDateTime(EncodeDate(c.Year, c.Month, c.Day), c.Time);
        int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
        DecodeDate(value, year, month, day);
        DecodeTime(value, hour, minute, second, msec);
        EXPECT_EQ((std::vector<int>{year, month, day, hour, minute, second, msec}),
                  (std::vector<int>{c.Year, c.Month, c.Day, c.Hour, c.Minute, c.Second, c.MSec}));
    }
}

TEST(DecodeTest, RejectsValuesOutsideTheCalendar) {
    // -693594 and 2958466 are the first whole days beyond either end of the calendar. NaN needs
    // care in a range check, since each ordered comparison with it is false: a test for "too small
    // or too large" would let it through.
    for (const double value : {-693594.0, 2958466.0, 1e300, std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity()}) {
        int year = 0, month = 0, day = 0;
        EXPECT_THROW(DecodeDate(value, year, month, day), EConvertError) << value;
        EXPECT_THROW(FormatDateTime("yyyy", value, FormatSettings::English()), EConvertError) << value;
    }
}

// 1900 and 2000 are the rows that matter: a year divisible by 100 is a leap year only if 400
// divides it too.
TEST(IsLeapYearTest, FollowsTheGregorianRule) {
    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_FALSE(IsLeapYear(2023));
}

TEST(NowTest, DateIsTheWholeDayOfNow) {
    const TDateTime now = Now();
    const TDateTime today = Date();
    EXPECT_EQ(today, std::trunc(today));
    EXPECT_LE(today, now);
    EXPECT_LT(now - today, 1.0 + 1e-6);
    // A fixed lower bound catches a clock value counted from a wrong starting day, which the
    // checks relative to Now could miss if both calls shared the error.
    EXPECT_GT(today, EncodeDate(2020, 1, 1));
}

// One pattern with the text expected from it under English and under German settings, so each row
// also shows whether a specifier depends on the locale.
struct FormatDateCase {
    const char* Format;
    const char* English;
    const char* German;
};

// GoogleTest finds this overload through the namespace of its argument and uses it to name the
// case by its pattern; otherwise it would print the struct's raw bytes.
void PrintTo(const FormatDateCase& c, std::ostream* os) { *os << '"' << c.Format << '"'; }

// The sample fields all differ, so a mixed-up specifier shows in the text, and most have a single
// digit, so padding shows too: d gives 5 where dd gives 05.
class FormatDateTimeTest : public ::testing::TestWithParam<FormatDateCase> {
protected:
    // Tuesday, 5 March 2024, 14:07:09.045
    const TDateTime value_ = EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 45);
};

TEST_P(FormatDateTimeTest, WritesThePattern) {
    const auto& c = GetParam();
    EXPECT_EQ(FormatDateTime(c.Format, value_, FormatSettings::English()), c.English) << c.Format;
    EXPECT_EQ(FormatDateTime(c.Format, value_, FormatSettings::ForLocale("de_DE")), c.German) << c.Format;
}

// An m means minutes after an hour specifier and the month elsewhere: "h:mm" gives 14:07, "mm/dd
// hh" gives 03/05 14. An am/pm marker turns the hour to the 12-hour clock even if it comes later
// in the pattern. With ampm the text comes from the settings, which is empty for German, leaving
// "2:07 ". A lone a is plain text, so "am" gives a3. A doubled quote closes one quoted run and
// opens the next, so no quote is written. An empty pattern acts like "c".
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatDateTimeTest,
    ::testing::Values(FormatDateCase{"yyyy-mm-dd hh:nn:ss.zzz", "2024-03-05 14:07:09.045", "2024-03-05 14:07:09.045"},
                      FormatDateCase{"d/m/yy", "5/3/24", "5.3.24"}, FormatDateCase{"y yyy", "24 2024", "24 2024"},
                      FormatDateCase{"dd mmm yyyy", "05 Mar 2024", "05 Mär 2024"},
                      FormatDateCase{"dddd, mmmm d", "Tuesday, March 5", "Dienstag, März 5"},
                      FormatDateCase{"ddd", "Tue", "Di"}, FormatDateCase{"ddddd", "3/5/2024", "05.03.2024"},
                      FormatDateCase{"dddddd", "Tuesday, March 5, 2024", "Dienstag, 5. März 2024"},
                      FormatDateCase{"h:mm", "14:07", "14:07"}, FormatDateCase{"hh:mm:ss", "14:07:09", "14:07:09"},
                      FormatDateCase{"h'h'm", "14h7", "14h7"}, FormatDateCase{"yyyy-mm", "2024-03", "2024-03"},
                      FormatDateCase{"mm/dd hh", "03/05 14", "03.05 14"}, FormatDateCase{"HH:MM", "14:07", "14:07"},
                      FormatDateCase{"YYYY-MM-DD", "2024-03-05", "2024-03-05"},
                      FormatDateCase{"n nn s ss z zz zzz", "7 07 9 09 45 45 045", "7 07 9 09 45 45 045"},
                      FormatDateCase{"hh:mm am/pm", "02:07 pm", "02:07 pm"},
                      FormatDateCase{"h:mm AM/PM", "2:07 PM", "2:07 PM"}, FormatDateCase{"h a/p", "2 p", "2 p"},
                      FormatDateCase{"h:nn ampm", "2:07 PM", "2:07 "},
                      FormatDateCase{"hh 'o''clock'", "14 oclock", "14 oclock"}, FormatDateCase{"am", "a3", "a3"},
                      FormatDateCase{"t", "2:07 PM", "14:07"}, FormatDateCase{"tt", "2:07:09 PM", "14:07:09"},
                      FormatDateCase{"c", "3/5/2024 2:07:09 PM", "05.03.2024 14:07:09"},
                      FormatDateCase{"", "3/5/2024 2:07:09 PM", "05.03.2024 14:07:09"},
                      FormatDateCase{"\"d\" d 'yyyy'", "d 5 yyyy", "d 5 yyyy"},
                      FormatDateCase{"yyyy年m月d日", "2024年3月5日", "2024年3月5日"},
                      FormatDateCase{"x q", "x q", "x q"}));

// The 12-hour clock has no hour 0: hours 0 and 12 are both written as 12 and only the marker
// separates them, while 23 becomes 11.
TEST(FormatDateTimeTest, ShowsTwelveOClockForMidnightAndNoon) {
    const FormatSettings en = FormatSettings::English();
    EXPECT_EQ(FormatDateTime("h:nn AM/PM", EncodeTime(0, 30, 0, 0), en), "12:30 AM");
    EXPECT_EQ(FormatDateTime("h:nn AM/PM", EncodeTime(12, 15, 0, 0), en), "12:15 PM");
    EXPECT_EQ(FormatDateTime("h:nn AM/PM", EncodeTime(23, 15, 0, 0), en), "11:15 PM");
    // The am/pm marker of a later hour does not switch an earlier one.
    EXPECT_EQ(FormatDateTime("hh-hh AM/PM", EncodeTime(13, 0, 0, 0), en), "13-01 PM");
}

// The slash and colon in a pattern are placeholders, not literal characters, so the same pattern
// follows whatever the settings hold. The dash and dot used here differ from the English defaults,
// which proves the replacement.
TEST(FormatDateTimeTest, MapsSlashAndColonToTheSeparators) {
    FormatSettings fs = FormatSettings::English();
    fs.DateSeparator = "-";
    fs.TimeSeparator = ".";
    EXPECT_EQ(FormatDateTime("yyyy/mm/dd hh:nn", EncodeDate(2024, 3, 5) + 0.5, fs), "2024-03-05 12.00");
}

// "ddddd" stands for the short date format and "c" for the date and time together, so both
// settings here refer back to themselves. Expanding them without a limit would never end. Only a
// normal return is required; the text produced is left open.
TEST(FormatDateTimeTest, StopsOnAFormatThatNamesItself) {
    FormatSettings fs = FormatSettings::English();
    fs.ShortDateFormat = "ddddd|";
    fs.LongTimeFormat = "c";
    EXPECT_NO_THROW(FormatDateTime("c", EncodeDate(2024, 3, 5) + 0.5, fs));
}

// Midnight counts as having no time, so DateTimeToStr writes just the date for it. TimeToStr has
// no such exception and writes 12:00:00 AM for 0. DateToStr and TimeToStr each ignore the other
// half of the value.
TEST(DateTimeToStrTest, ShowsTheTimeOnlyWhenThereIsOne) {
    const FormatSettings en = FormatSettings::English();
    const FormatSettings de = FormatSettings::ForLocale("de_DE");
    const TDateTime date = EncodeDate(2024, 3, 5);
    EXPECT_EQ(DateTimeToStr(date, en), "3/5/2024");
    EXPECT_EQ(DateTimeToStr(date + 0.25, en), "3/5/2024 6:00:00 AM");
    EXPECT_EQ(DateTimeToStr(date + 0.25, de), "05.03.2024 06:00:00");
    EXPECT_EQ(DateTimeToStr(-1.25, de), "29.12.1899 06:00:00");
    EXPECT_EQ(DateToStr(date + 0.25, de), "05.03.2024");
    EXPECT_EQ(TimeToStr(date + 0.25, de), "06:00:00");
    EXPECT_EQ(TimeToStr(0, en), "12:00:00 AM");
}

// The year lands in the hundred years that start at Current - Window. For 2026 and 50 that is 1976
// to 2075, so 76 gives 1976 and 75 gives 2075. For 2099 and 10 it starts at 2089, so 0 gives 2100.
// A window of 0 keeps the current century instead: 5 gives 2005, not 2105.
TEST(ExpandTwoDigitYearTest, PlacesTheYearInTheWindow) {
    const struct {
        int Year, Current, Window, Expected;
    } cases[] = {{24, 2026, 50, 2024}, {80, 2026, 50, 1980}, {76, 2026, 50, 1976}, {75, 2026, 50, 2075},
                 {0, 2026, 50, 2000},  {99, 2026, 0, 2099},  {5, 2026, 0, 2005},   {49, 2050, 50, 2049},
                 {50, 2050, 50, 2050}, {99, 2099, 10, 2099}, {0, 2099, 10, 2100}};
    for (const auto& c : cases) EXPECT_EQ(ExpandTwoDigitYear(c.Year, c.Current, c.Window), c.Expected) << c.Year;
}

// Supplies the expected year for texts that leave it out, so those rows stay true in whatever year
// the tests run.
int CurrentYear() {
    int year = 0, month = 0, day = 0;
    DecodeDate(Date(), year, month, day);
    return year;
}

TEST(StrToDateTest, ReadsInTheShortDateFormatsOrder) {
    FormatSettings ymd = FormatSettings::ForLocale("ja_JP");
    // The same digits mean different days by locale: "3/5" is 5 March in English, and German
    // writes that day as "5.3". With the year-first format a text of two parts is month and day. A
    // year written with four digits is taken as it stands, so 0024 is the year 24, while a plain
    // 24 is placed by the two-digit window.
    const struct {
        const char* Text;
        const FormatSettings Settings;
        int Year, Month, Day;
    } cases[] = {
        {"3/5/2024", FormatSettings::English(), 2024, 3, 5},
        {" 3 / 5 / 2024 ", FormatSettings::English(), 2024, 3, 5},
        {"12/31/0024", FormatSettings::English(), 24, 12, 31},
        {"5.3.2024", FormatSettings::ForLocale("de_DE"), 2024, 3, 5},
        {"05.03.2024", FormatSettings::ForLocale("de_DE"), 2024, 3, 5},
        {"2024/3/5", ymd, 2024, 3, 5},
        {"3/5", FormatSettings::English(), CurrentYear(), 3, 5},
        {"5.3", FormatSettings::ForLocale("de_DE"), CurrentYear(), 3, 5},
        {"3/5", ymd, CurrentYear(), 3, 5},
        {"3/5/24", FormatSettings::English(), ExpandTwoDigitYear(24, CurrentYear(), 50), 3, 5},
    };
    for (const auto& c : cases) EXPECT_EQ(StrToDate(c.Text, c.Settings), EncodeDate(c.Year, c.Month, c.Day)) << c.Text;
}

TEST(StrToDateTest, RejectsWhatIsNotADate) {
    const FormatSettings en = FormatSettings::English();
    // The order is not guessed: 13/1/2024 fails in English although it would make sense with the
    // day first. A separator other than the one in the settings, an empty part, a fourth part, a
    // five-digit year or a time after the date is refused as well.
    for (const char* text : {"", "abc", "2/29/2023", "13/1/2024", "3-5-2024", "3/5/2024/1", "3/5/12345",
                             "3/5/2024 10:00", "3/", "/5/2024", "3/5/", "0/5/2024"}) {
        EXPECT_EQ(test::RaisedBy<EConvertError>([&] { StrToDate(text, en); }),
                  std::string("'") + text + "' is not a valid date");
    }
}

// The expected fields are on the 24-hour clock, whatever marker the text uses.
struct TimeCase {
    const char* Text;
    int Hour, Minute, Second, MSec;
};

void PrintTo(const TimeCase& c, std::ostream* os) { *os << '"' << c.Text << '"'; }

class StrToTimeTest : public ::testing::TestWithParam<TimeCase> {};

// EXPECT_DOUBLE_EQ accepts a few steps of rounding, as the parser need not add up the fraction in
// the same order as EncodeTime.
TEST_P(StrToTimeTest, ReadsHoursMinutesSecondsAndMarkers) {
    const auto& c = GetParam();
    EXPECT_DOUBLE_EQ(StrToTime(c.Text, FormatSettings::English()), EncodeTime(c.Hour, c.Minute, c.Second, c.MSec))
        << c.Text;
}

// Digits after the seconds are a decimal fraction, not a count of milliseconds: .5 is 500 ms and
// .045 is 45 ms. Further digits are cut, so .0456 also gives 45. The marker may stand before or
// after the time, and with one an hour alone is enough.
INSTANTIATE_TEST_SUITE_P(Cases, StrToTimeTest,
                         ::testing::Values(TimeCase{"14:07", 14, 7, 0, 0}, TimeCase{"14:07:09", 14, 7, 9, 0},
                                           TimeCase{" 0:0 ", 0, 0, 0, 0}, TimeCase{"2:07 PM", 14, 7, 0, 0},
                                           TimeCase{"2:07 pm", 14, 7, 0, 0}, TimeCase{"12:00 AM", 0, 0, 0, 0},
                                           TimeCase{"12:30 PM", 12, 30, 0, 0}, TimeCase{"PM 2:07", 14, 7, 0, 0},
                                           TimeCase{"2 pm", 14, 0, 0, 0}, TimeCase{"14:07:09.5", 14, 7, 9, 500},
                                           TimeCase{"14:07:09.045", 14, 7, 9, 45},
                                           TimeCase{"14:07:09.0456", 14, 7, 9, 45}));

// German takes a comma before the fraction. AM and PM are understood there too, although its own
// marker text is empty.
TEST(StrToTimeTest, ReadsTheSettingsSeparators) {
    const FormatSettings de = FormatSettings::ForLocale("de_DE");
    EXPECT_DOUBLE_EQ(StrToTime("14:07:09,5", de), EncodeTime(14, 7, 9, 500));
    EXPECT_DOUBLE_EQ(StrToTime("2:07 PM", de), EncodeTime(14, 7, 0, 0));
}

// With a marker the hour must be 1 to 12, so both 13:00 PM and 0:30 AM fail. A bare 14 is refused
// because nothing marks it as a time, and a separator must be followed by digits.
TEST(StrToTimeTest, RejectsWhatIsNotATime) {
    const FormatSettings en = FormatSettings::English();
    for (const char* text : {"", "abc", "24:00", "14:60", "14:07:60", "13:00 PM", "0:30 AM", "14",
                             "14:", "14:07:", "14:07:09.", "14:07 XM", "14:07 PM PM", "3/5/2024"}) {
        EXPECT_EQ(test::RaisedBy<EConvertError>([&] { StrToTime(text, en); }),
                  std::string("'") + text + "' is not a valid time");
    }
}

TEST(StrToDateTimeTest, ReadsDateTimeOrEither) {
    const FormatSettings en = FormatSettings::English();
    const TDateTime date = EncodeDate(2024, 3, 5);
    EXPECT_DOUBLE_EQ(StrToDateTime("3/5/2024 2:07:09 PM", en), date + EncodeTime(14, 7, 9, 0));
    EXPECT_DOUBLE_EQ(StrToDateTime("3/5/2024", en), date);
    EXPECT_DOUBLE_EQ(StrToDateTime("14:07", en), EncodeTime(14, 7, 0, 0));
    // Day -1 at 06:00 is -1.25. Simply adding the two parts would give -0.75, which is 18:00 on
    // 1899-12-30.
    EXPECT_DOUBLE_EQ(StrToDateTime("12/29/1899 6:00", en), -1.25);
    // A valid half does not rescue the other: a good date with hour 25 fails, and so does a good
    // time after 30 February. The message quotes the whole text, not just the bad part.
    for (const char* text : {"", "x", "3/5/2024 25:00", "3/5/2024 x", "2/30/2024 10:00"}) {
        EXPECT_EQ(test::RaisedBy<EConvertError>([&] { StrToDateTime(text, en); }),
                  std::string("'") + text + "' is not a valid date and time");
    }
}

TEST(StrToDateTimeTest, ReadsBackWhatDateTimeToStrWrote) {
    // Day 30 cannot be a month, so a reader that swaps the two fails instead of passing by luck.
    // The time is a whole second because the written text carries no milliseconds and could not
    // give them back.
    const TDateTime value = EncodeDate(2031, 11, 30) + EncodeTime(23, 59, 58, 0);
    for (const char* locale : {"en_US", "en_GB", "de_DE", "fr_FR", "nl_NL", "ru_RU", "pl_PL", "ja_JP", "zh_CN"}) {
        const FormatSettings fs = FormatSettings::ForLocale(locale);
        EXPECT_DOUBLE_EQ(StrToDateTime(DateTimeToStr(value, fs), fs), value) << locale;
        EXPECT_DOUBLE_EQ(StrToDate(DateToStr(value, fs), fs), std::trunc(value)) << locale;
    }
}

} // namespace
} // namespace velmar
