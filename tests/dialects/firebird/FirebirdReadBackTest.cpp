/*
 * Pools the statement and criteria grammar cases in one list and hands it, with the shared seeds,
 * to the read-back check over the Firebird trees.
 */
#include "FirebirdCases.h"
#include "FirebirdTrees.h"

#include "dialects/ReadBackProbe.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmar::test {
namespace {

TEST(FirebirdReadBackTest, EveryTextAndItsMutantsReadBackToTheirOwnTree) {
    std::vector<GrammarCase> cases;
    AddCasesWithoutEmptyCalls(kFirebirdStatements, cases);
    AddCasesWithoutEmptyCalls(kFirebirdCriteria, cases);
    ExpectReadBack<FirebirdTrees>(kReadBackSeeds, {cases});
}

} // namespace
} // namespace velmar::test
