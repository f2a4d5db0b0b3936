#include "dialects/sql89/SQL89Dialect.h"
#include "sql/reference/RandomComparison.h"

#include <gtest/gtest.h>

#include <random>

namespace velmar::test {
namespace {

// Deeper random derivations than the run over every registered grammar, so that nested sub-queries, CASE
// and bracketed FROM lists meet the words usable as names: the engine with each pruning switched off and
// the plain reference engine must pick the same winner or point at the same token.
TEST(SQL89DifferentialTest, AgreesWithTheReferenceOnDeeperGeneratedTexts) {
    const TacGrammar& grammar = kSQL89Dialect.Grammar();
    std::mt19937 random(89);
    const ChoiceSource choose = [&](unsigned bound) { return static_cast<unsigned>(random() % bound); };
    for (int input = 0; input < 300; ++input) ASSERT_EQ(CompareOnRandomInput(grammar, choose, 8), "") << input;
}

} // namespace
} // namespace velmar::test
