/*
 * Runs the shared read-back probe with DB2's trees over the statement and condition texts and
 * their mutants.
 */
#include "DB2Cases.h"
#include "DB2Trees.h"

#include "dialects/ReadBackProbe.h"

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

TEST(DB2ReadBackTest, EveryTextAndItsMutantsReadBackToTheirOwnTree) {
    ExpectReadBack<DB2Trees>(kReadBackSeeds, {kDB2Statements, kDB2Conditions});
}

} // namespace
} // namespace velmar::test
