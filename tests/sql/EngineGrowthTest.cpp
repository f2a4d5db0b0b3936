#include "ToyDialect.h"

#include <gtest/gtest.h>

#include <string>

namespace velmar::test {
namespace {

// The text opens depth levels around an identifier and closes them again.
struct GrowthCase {
    const char* Name;
    const char* Rules;
    const char16_t* Open;
    const char16_t* Close;

    std::u16string Text(int depth) const {
        std::u16string text;
        for (int i = 0; i < depth; ++i) text += Open;
        text += u"h";
        for (int i = 0; i < depth; ++i) text += Close;
        return text;
    }
};

const GrowthCase kGrowthCases[] = {
    {"CallOrWindowedCall", kToyCallRules, u"g(", u")"},
    {"CastOrCallOrWindowedCall", kToyCastRules, u"c(", u" a t)"},
};

class EngineGrowthTest : public ::testing::TestWithParam<GrowthCase> {};

// Every reading of a level reads the same inner text; matched again for each reading, the work would
// multiply with every level. Doubling the depth may at most double the way points made.
TEST_P(EngineGrowthTest, WorkGrowsLinearlyWithNesting) {
    const GrowthCase& c = GetParam();
    constexpr int kDepth = 6;
    ToyParse shallow(c.Rules, c.Text(kDepth));
    ToyParse deep(c.Rules, c.Text(2 * kDepth));
    ASSERT_TRUE(shallow.Accepted);
    ASSERT_TRUE(deep.Accepted);
    EXPECT_LE(deep.Parser->WayPointCount(), 2 * shallow.Parser->WayPointCount());
    EXPECT_LE(deep.Parser->ProductionRuns(), 2 * shallow.Parser->ProductionRuns());
}

INSTANTIATE_TEST_SUITE_P(Shapes, EngineGrowthTest, ::testing::ValuesIn(kGrowthCases),
                         [](const auto& param) { return std::string(param.param.Name); });

} // namespace
} // namespace velmar::test
