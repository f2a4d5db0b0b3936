/*
 * Hands the text of each PostgreSQL statement case, accepted or not, to the shared read-back probe
 * together with its seeds.
 */
#include "PGSQLCases.h"
#include "PGSQLTrees.h"

#include "dialects/ReadBackProbe.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmar::test {
namespace {

TEST(PGSQLReadBackTest, EveryTextAndItsMutantsReadBackToTheirOwnTree) {
    std::vector<GrammarCase> cases;
    for (const PGSQLCase& c : kPGSQLStatements) cases.push_back(c.Case);
    ExpectReadBack<PGSQLTrees>(kReadBackSeeds, {cases});
}

} // namespace
} // namespace velmar::test
