/*
 * Collects the grammar of the MySQL statement cases, rejected ones included, and hands it as one
 * table to the shared read-back probe.
 */
#include "MySQLCases.h"
#include "MySQLTrees.h"

#include "dialects/ReadBackProbe.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmar::test {
namespace {

TEST(MySQLReadBackTest, EveryTextAndItsMutantsReadBackToTheirOwnTree) {
    std::vector<GrammarCase> cases;
    for (const MySQLCase& c : kMySQLStatements) cases.push_back(c.Grammar);
    ExpectReadBack<MySQLTrees>(kReadBackSeeds, {cases});
}

} // namespace
} // namespace velmar::test
