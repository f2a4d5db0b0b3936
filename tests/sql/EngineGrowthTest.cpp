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
    {"CallInPredicatesSharingTheirOperand", kToyPredicateCallRules, u"g(", u")"},
};

class EngineGrowthTest : public ::testing::TestWithParam<GrowthCase> {};

// Every reading of a level reads the same inner text; matched again for each reading, the work would
// multiply with every level. Further levels may add no more way points or production runs than as many levels
// added before them. The work need not stay within twice as much at twice the depth: the text inside the
// innermost level may cost less than a level.
TEST_P(EngineGrowthTest, WorkGrowsLinearlyWithNesting) {
    const GrowthCase& c = GetParam();
    constexpr int kDepth = 6;
    ToyParse shallow(c.Rules, c.Text(kDepth));
    ToyParse middle(c.Rules, c.Text(2 * kDepth));
    ToyParse deep(c.Rules, c.Text(3 * kDepth));
    ASSERT_TRUE(shallow.Accepted);
    ASSERT_TRUE(middle.Accepted);
    ASSERT_TRUE(deep.Accepted);
    EXPECT_LE(deep.Parser->WayPointCount() - middle.Parser->WayPointCount(),
              middle.Parser->WayPointCount() - shallow.Parser->WayPointCount());
    EXPECT_LE(deep.Parser->ProductionRuns() - middle.Parser->ProductionRuns(),
              middle.Parser->ProductionRuns() - shallow.Parser->ProductionRuns());
}

// A list of like items: the engine keeps the decisions of an item and takes them for every like item after it.
struct ChainCase {
    const char* Name;
    const char* Rules;
    const char16_t* Item;
};

const ChainCase kChainCases[] = {
    // A look at the next token's text that no token of its kind in the text could fail decides by the kind alone.
    {"TextGuardThatNoTokenAnswers",
     "Start = { Term ',' } ; Term = ( identifier (unless next text: 'zz') | Name ) ; Name = identifier ;", u"g, "},
    // Each item leaves two paths, one before a token that may also follow further out and one after it.
    {"ItemThatLeavesTwoPaths", "Start = { Term } [ C ] ; Term = A [ C ] ;", u"a c "},
};

class EngineChainTest : public ::testing::TestWithParam<ChainCase> {};

TEST_P(EngineChainTest, ProductionRunsDoNotGrowWithTheList) {
    const ChainCase& c = GetParam();
    const auto list = [&](int n) {
        std::u16string text;
        for (int i = 0; i < n; ++i) text += c.Item;
        return text;
    };
    ToyParse shorter(c.Rules, list(8));
    ToyParse longer(c.Rules, list(64));
    ASSERT_TRUE(shorter.Accepted);
    ASSERT_TRUE(longer.Accepted);
    EXPECT_EQ(longer.Parser->ProductionRuns(), shorter.Parser->ProductionRuns());
}

INSTANTIATE_TEST_SUITE_P(Lists, EngineChainTest, ::testing::ValuesIn(kChainCases),
                         [](const auto& param) { return std::string(param.param.Name); });

INSTANTIATE_TEST_SUITE_P(Shapes, EngineGrowthTest, ::testing::ValuesIn(kGrowthCases),
                         [](const auto& param) { return std::string(param.param.Name); });

} // namespace
} // namespace velmar::test
