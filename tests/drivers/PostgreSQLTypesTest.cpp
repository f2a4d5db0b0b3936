#include "DriverTestSupport.h"

#include "drivers/PostgreSQLTypes.h"
#include "rtl/DateTime.h"
#include "rtl/DateTimeFormat.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace velmar {
namespace {

// Floats as servers write them: a real keeps the digits it was written with, whichever number of digits the
// server sends it with (servers before version 12 send nine, 0.100000001); a double precision keeps every digit
// sent; a text that is no number of the type is handed on as it is.
TEST(PostgreSQLTypes, FloatsKeepTheDigitsTheyWereWrittenWith) {
    const double infinity = std::numeric_limits<double>::infinity();
    const struct {
        unsigned type;
        std::string text;
        Value expected;
    } cases[] = {
        {pgFloat4, "0.1", Value(0.1)},
        {pgFloat4, "0.100000001", Value(0.1)},
        {pgFloat4, "1.10000002", Value(1.1)},
        {pgFloat4, "123456.789", Value(123456.79)},
        {pgFloat4, "1.6777216e+07", Value(16777216.0)},
        {pgFloat4, "-3.40282347e+38", Value(-3.4028235e38)},
        {pgFloat4, "1.40129846e-45", Value(1e-45)},
        {pgFloat4, "-Infinity", Value(-infinity)},
        {pgFloat4, "3.5e38", Value("3.5e38")},
        {pgFloat8, "0.100000001", Value(0.100000001)},
        {pgFloat8, "0.10000000149011612", Value(0.10000000149011612)},
        {pgFloat8, "Infinity", Value(infinity)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.text);
        const ZColumnInfo column = PostgreSQLColumnType(c.type, -1);
        test::ExpectSameValue(PostgreSQLReadValue(c.text.data(), static_cast<int>(c.text.size()), column), c.expected);
    }
}

// Dates and times as the server writes them: a date before Christ or past the calendar keeps its text, never
// the same day after Christ; a time with an offset of its own keeps the offset; a microsecond the date-time's
// double cannot hold on the first day is still told of.
TEST(PostgreSQLTypes, DatesAndTimesKeepWhatTheDateTimeCannotHold) {
    const struct {
        unsigned type;
        std::string text;
        const char* read; // s and the text, or d and the date-time to the millisecond with "+" for a part of one
    } cases[] = {
        {pgTimestamptz, "4713-01-01 00:00:00+00 BC", "s 4713-01-01 00:00:00+00 BC"},
        {pgTimestamp, "0001-12-31 23:59:59 BC", "s 0001-12-31 23:59:59 BC"},
        {pgDate, "4713-01-01 BC", "s 4713-01-01 BC"},
        {pgDate, "10000-01-01", "s 10000-01-01"},
        {pgDate, "infinity", "s infinity"},
        {pgTimestamptz, "2022-09-10 16:46:03.789+02", "d 2022-09-10 16:46:03.789"},
        {pgTimestamp, "0001-01-01 00:00:00.000001", "d 0001-01-01 00:00:00.000+"},
        {pgTime, "12:00:00.5", "d 1899-12-30 12:00:00.500"},
        {pgTimetz, "12:00:00+05:30", "s 12:00:00+05:30"},
        {pgTimetz, "23:59:59.999999-11:59:59", "s 23:59:59.999999-11:59:59"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.text);
        const ZColumnInfo column = PostgreSQLColumnType(c.type, -1);
        const Value v = PostgreSQLReadValue(c.text.data(), static_cast<int>(c.text.size()), column);
        std::string read;
        if (v.Type() == VarType::String)
            read = "s " + v.AsString();
        else if (v.Type() == VarType::DateTime)
            read = "d " + FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", v.AsDateTime()) +
                   (HasTimeBelowMillisecond(v.AsDateTime()) ? "+" : "");
        EXPECT_EQ(read, c.read);
    }
}

} // namespace
} // namespace velmar
