#include "FirebirdCases.h"
#include "FirebirdTrees.h"

#include "dialects/ReadBackProbe.h"

#include <gtest/gtest.h>

#include <span>
#include <string_view>
#include <vector>

namespace velmar::test {
namespace {

// A procedure without arguments is written without brackets, as the server finds it in its catalogue either way;
// read back, it is a table to the tree, so the texts with an empty call are left to the round trips.
void AddWithoutEmptyCalls(std::span<const GrammarCase> from, std::vector<GrammarCase>& cases) {
    for (const GrammarCase& c : from)
        if (std::u16string_view(c.Text).find(u"()") == std::u16string_view::npos) cases.push_back(c);
}

TEST(FirebirdReadBackTest, EveryTextAndItsMutantsReadBackToTheirOwnTree) {
    std::vector<GrammarCase> cases;
    AddWithoutEmptyCalls(kFirebirdStatements, cases);
    AddWithoutEmptyCalls(kFirebirdCriteria, cases);
    ExpectReadBack<FirebirdTrees>(kReadBackSeeds, {cases});
}

} // namespace
} // namespace velmar::test
