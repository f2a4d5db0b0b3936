/*
 * Checks Format, which fills directives such as %s, %d and %m from a list of typed values. The
 * good cases run with English and German settings, and the bad ones must raise EConvertError with
 * a fixed message. Both tables keep their arguments in vectors and go through FormatWith, which
 * turns them into the list that Format takes.
 */
#include "rtl/Exception.h"
#include "rtl/SysUtils.h"
#include "support/RaisedBy.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace velmar {
namespace {

// The type of an argument matters as well as its value: -1 under %x gives 8 digits as an int and
// 16 as a 64-bit integer.
struct FormatCase {
    const char* Format;
    std::vector<Value> Args;
    const char* English;
    const char* German;
};

// Format takes an initializer list; the cases hold at most three arguments.
std::string FormatWith(const FormatCase& c, const FormatSettings& fs) {
    const auto& a = c.Args;
    // The default branch reads three elements, so it relies on the smaller sizes being handled
    // above it. A case with four arguments needs a branch of its own, as the fourth would not be
    // passed on.
    switch (a.size()) {
    case 0: return Format(c.Format, {}, fs);
    case 1: return Format(c.Format, {a[0]}, fs);
    case 2: return Format(c.Format, {a[0], a[1]}, fs);
    default: return Format(c.Format, {a[0], a[1], a[2]}, fs);
    }
}

void PrintTo(const FormatCase& c, std::ostream* os) { *os << '"' << c.Format << '"'; }

// Precision means something different for each directive: least digits for %d (-42 with .5 is
// -00042, sign not counted), decimals for %f, significant digits for %e and %g, and most
// characters for %s. Ties round away from zero, so 2.5 under %.0f is 3, and a result of zero loses
// its minus sign.
class FormatTest : public ::testing::TestWithParam<FormatCase> {};

// An index moves the position for what follows: "%1:s %0:s %s" takes b, then a, then the argument
// after a, which is b again. A star uses up an argument too, so "%*s" with 4 and "ab" pads "ab" to
// 4.
TEST_P(FormatTest, WritesTheDirective) {
    const auto& c = GetParam();
    EXPECT_EQ(FormatWith(c, FormatSettings::English()), c.English) << c.Format;
    EXPECT_EQ(FormatWith(c, FormatSettings::ForLocale("de_DE")), c.German) << c.Format;
}

// Width and precision count characters, not bytes: "äö" is four bytes in UTF-8 but still gets two
// spaces under %4s. %f gives up fixed notation for a number as large as 1e20.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatTest,
    ::testing::Values(
        FormatCase{"plain text", {}, "plain text", "plain text"},
        FormatCase{"100%% sure", {}, "100% sure", "100% sure"},
        FormatCase{"'%s' is not a valid integer value",
                   {"x1"},
                   "'x1' is not a valid integer value",
                   "'x1' is not a valid integer value"},
        FormatCase{"%s-%s", {"a", "b"}, "a-b", "a-b"}, FormatCase{"%1:s %0:s %s", {"a", "b"}, "b a b", "b a b"},
        FormatCase{"%0:s%0:s", {"ab"}, "abab", "abab"}, FormatCase{"[%5s]", {"ab"}, "[   ab]", "[   ab]"},
        FormatCase{"[%-5s]", {"ab"}, "[ab   ]", "[ab   ]"}, FormatCase{"[%.2s]", {"abc"}, "[ab]", "[ab]"},
        FormatCase{"[%.2s]", {"äöü"}, "[äö]", "[äö]"}, FormatCase{"[%4s]", {"äö"}, "[  äö]", "[  äö]"},
        FormatCase{"[%*s]", {4, "ab"}, "[  ab]", "[  ab]"}, FormatCase{"[%-*.*s]", {5, 1, "abc"}, "[a    ]", "[a    ]"},
        FormatCase{"%d", {-42}, "-42", "-42"}, FormatCase{"%d", {std::int64_t{9000000000}}, "9000000000", "9000000000"},
        FormatCase{"%.5d", {-42}, "-00042", "-00042"}, FormatCase{"[%6.3d]", {7}, "[   007]", "[   007]"},
        FormatCase{"%D", {3}, "3", "3"}, FormatCase{"%u", {-1}, "4294967295", "4294967295"},
        FormatCase{"%x", {255}, "FF", "FF"}, FormatCase{"%.4x", {255}, "00FF", "00FF"},
        FormatCase{"%x", {-1}, "FFFFFFFF", "FFFFFFFF"},
        FormatCase{"%x", {std::int64_t{-1}}, "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF"},
        FormatCase{"%p", {4096}, "00001000", "00001000"}, FormatCase{"%f", {1234.5}, "1234.50", "1234,50"},
        FormatCase{"%.0f", {2.5}, "3", "3"}, FormatCase{"%.3f", {-0.0004}, "0.000", "0,000"},
        FormatCase{"%f", {1e20}, "1.00000000000000E+020", "1,00000000000000E+020"},
        FormatCase{"%n", {1234567.891}, "1,234,567.89", "1.234.567,89"},
        FormatCase{"%.0n", {-1234.5}, "-1,235", "-1.235"},
        FormatCase{"%e", {1234.5}, "1.23450000000000E+003", "1,23450000000000E+003"},
        FormatCase{"%.3e", {-0.00012345}, "-1.23E-004", "-1,23E-004"}, FormatCase{"%g", {0.1}, "0.1", "0,1"},
        FormatCase{"%g", {1e20}, "1E20", "1E20"}, FormatCase{"%.3g", {1234.5}, "1.23E3", "1,23E3"},
        FormatCase{"%m", {1234.5}, "$1,234.50", "1.234,50 €"},
        FormatCase{"%m", {-1234.5}, "($1,234.50)", "-1.234,50 €"}, FormatCase{"%.0m", {Currency{25000}}, "$3", "3 €"},
        FormatCase{"%8.1f|%-8.1f|", {1.25, 1.25}, "     1.3|1.3     |", "     1,3|1,3     |"}));

// No argument is converted to fit: %f refuses the integer 12 and %d refuses true. A malformed
// directive or wrong type gives the first message, and an index past the last argument the second,
// so "%3:s" with one argument has none to use.
TEST(FormatErrorTest, RaisesOnBadDirectivesAndMistypedArguments) {
    const struct {
        const char* Format;
        std::vector<Value> Args;
        const char* Message;
    } cases[] = {
        {"%d", {"12"}, "Format '%d' invalid or incompatible with argument"},
        {"%d", {1.5}, "Format '%d' invalid or incompatible with argument"},
        {"%d", {true}, "Format '%d' invalid or incompatible with argument"},
        {"%s", {12}, "Format '%s' invalid or incompatible with argument"},
        {"%f", {12}, "Format '%f' invalid or incompatible with argument"},
        {"%f", {"1.5"}, "Format '%f' invalid or incompatible with argument"},
        {"%*s", {"x", "y"}, "Format '%*s' invalid or incompatible with argument"},
        {"%k", {1}, "Format '%k' invalid or incompatible with argument"},
        {"abc %", {1}, "Format 'abc %' invalid or incompatible with argument"},
        {"%5", {1}, "Format '%5' invalid or incompatible with argument"},
        {"%s %s", {"x"}, "No argument for format '%s %s'"},
        {"%3:s", {"x"}, "No argument for format '%3:s'"},
        {"%d", {}, "No argument for format '%d'"},
    };
    for (const auto& c : cases) {
        // Wrapped as a FormatCase only to reuse FormatWith; the two expected texts stay empty
        // because no result is compared.
        const FormatCase run{c.Format, c.Args, "", ""};
        // The message quotes the whole format string, not just the directive that failed, as "abc
        // %" shows.
        EXPECT_EQ(test::RaisedBy<EConvertError>([&] { FormatWith(run, FormatSettings::English()); }), c.Message);
    }
}

} // namespace
} // namespace velmar
