#include "dialects/DialectRegistry.h"
#include "sql/reference/RandomComparison.h"

#include <gtest/gtest.h>

#include <random>

namespace velmar::test {
namespace {

class DialectDifferentialTest : public ::testing::TestWithParam<const TacDialect*> {};

// Random derivations of every entry of the grammar and their mutations: the engine with each pruning switched
// off and the plain reference engine must pick the same winner or point at the same token.
TEST_P(DialectDifferentialTest, AgreesWithTheReferenceOnGeneratedTexts) {
    const TacGrammar& grammar = GetParam()->Grammar();
    std::mt19937 random(1807);
    const ChoiceSource choose = [&](unsigned bound) { return static_cast<unsigned>(random() % bound); };
    for (int input = 0; input < 400; ++input) ASSERT_EQ(CompareOnRandomInput(grammar, choose, 5), "") << input;
}

// The same with a nesting limit the texts reach: no reference knows the limit, so each pruning switched off must
// end the parse at the limit where the engine with every pruning does.
TEST_P(DialectDifferentialTest, PruningsKeepTheNestingLimitWhereItIs) {
    const TacGrammar& grammar = GetParam()->Grammar();
    std::mt19937 random(2203);
    const ChoiceSource choose = [&](unsigned bound) { return static_cast<unsigned>(random() % bound); };
    for (int input = 0; input < 1500; ++input) ASSERT_EQ(CompareOnRandomInput(grammar, choose, 6, true), "") << input;
}

INSTANTIATE_TEST_SUITE_P(Registry, DialectDifferentialTest, ::testing::ValuesIn(RegisteredDialects()),
                         [](const auto& param) { return std::string(param.param->Name()); });

} // namespace
} // namespace velmar::test
