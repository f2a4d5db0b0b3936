#include "IBCases.h"
#include "IBTrees.h"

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

TEST(IBReadBackTest, EveryTextAndItsMutantsReadBackToTheirOwnTree) {
    std::vector<GrammarCase> cases;
    AddWithoutEmptyCalls(kIBStatements, cases);
    AddWithoutEmptyCalls(kIBConditions, cases);
    ExpectReadBack<IBTrees>(kReadBackSeeds, {cases});
}

} // namespace
} // namespace velmar::test
