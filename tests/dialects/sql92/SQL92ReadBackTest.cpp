/*
 * Runs the shared read-back probe on SQL-92 trees, from kReadBackSeeds and the dialect's statement
 * table.
 */
#include "SQL92Cases.h"
#include "SQL92Trees.h"

#include "dialects/ReadBackProbe.h"

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

TEST(SQL92ReadBackTest, EveryTextAndItsMutantsReadBackToTheirOwnTree) {
    ExpectReadBack<SQL92Trees>(kReadBackSeeds, {kSQL92Statements});
}

} // namespace
} // namespace velmar::test
