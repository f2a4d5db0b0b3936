/*
 * Runs the shared read-back probe over the universal dialect's trees, with its statement cases
 * added as seeds.
 */
#include "UniversalCases.h"
#include "UniversalTrees.h"

#include "dialects/ReadBackProbe.h"

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

TEST(UniversalReadBackTest, EveryTextAndItsMutantsReadBackToTheirOwnTree) {
    ExpectReadBack<UniversalTrees>(kReadBackSeeds, {kUniversalStatements});
}

} // namespace
} // namespace velmar::test
