/*
 * Passes the seed texts and the statement cases to the shared read-back check, which works through
 * SQL2003Trees.
 */
#include "SQL2003Cases.h"
#include "SQL2003Trees.h"

#include "dialects/ReadBackProbe.h"

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

TEST(SQL2003ReadBackTest, EveryTextAndItsMutantsReadBackToTheirOwnTree) {
    ExpectReadBack<SQL2003Trees>(kReadBackSeeds, {kSQL2003Statements});
}

} // namespace
} // namespace velmar::test
