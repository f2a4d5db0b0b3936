/*
 * Feeds the SQL-89 statement cases, together with the shared seed texts, to the common read-back
 * check.
 */
#include "SQL89Cases.h"
#include "SQL89Trees.h"

#include "dialects/ReadBackProbe.h"

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

TEST(SQL89ReadBackTest, EveryTextAndItsMutantsReadBackToTheirOwnTree) {
    ExpectReadBack<SQL89Trees>(kReadBackSeeds, {kSQL89Statements});
}

} // namespace
} // namespace velmar::test
