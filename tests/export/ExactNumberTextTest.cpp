#include "export/ExactNumberText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <string>

namespace velmar {
namespace {

struct KeepsCase {
    const char* Text;
    const char* Number; // read as a double; the text itself where empty
    bool Kept;
};

class DoubleKeepsDecimalTextTest : public testing::TestWithParam<KeepsCase> {};

TEST_P(DoubleKeepsDecimalTextTest, ComparesTheDigitsWithTheDoublesShortestText) {
    const KeepsCase& c = GetParam();
    const std::string number = *c.Number ? c.Number : c.Text;
    double value = 0;
    std::from_chars(number.data(), number.data() + number.size(), value);
    EXPECT_EQ(DoubleKeepsDecimalText(c.Text, value), c.Kept) << c.Text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DoubleKeepsDecimalTextTest,
    testing::Values(KeepsCase{"0.1", "", true}, KeepsCase{"100.5", "", true}, KeepsCase{"0.05", "", true},
                    KeepsCase{"-0.00", "0", true}, KeepsCase{"+7", "7", true}, KeepsCase{"1000", "", true},
                    KeepsCase{"007.50", "7.5", true}, KeepsCase{"123456789012345", "", true},
                    KeepsCase{"0.30000000000000004", "", true},
                    // More digits than a double keeps.
                    KeepsCase{"123456789012345678901.25", "", false}, KeepsCase{"9007199254740993", "", false},
                    KeepsCase{"0.1000000000000000000001", "", false},
                    // A double that is another number, and texts that are no plain decimal.
                    KeepsCase{"2.5", "2.25", false}, KeepsCase{"-2.5", "2.5", false}, KeepsCase{"1e5", "100000", false},
                    KeepsCase{"", "0", false}, KeepsCase{"1.2.3", "1.2", false}, KeepsCase{"-", "0", false}));

} // namespace
} // namespace velmar
