#include "DriverTestSupport.h"

#include "drivers/PostgreSQLTypes.h"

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

} // namespace
} // namespace velmar
