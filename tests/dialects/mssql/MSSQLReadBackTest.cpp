#include "MSSQLCases.h"
#include "MSSQLTrees.h"

#include "dialects/ReadBackProbe.h"
#include "dialects/TSQLMeaning.h"

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

// A collation whose name no bare text spells, a quoted function name that bare would be the built-in one, and a
// table function of the server's after '@@'.
const RoundTripText kTexts[] = {
    {u"SELECT a COLLATE \"en-x-icu\", b COLLATE [Latin1 General], c COLLATE [Latin1_General_CI_AS] FROM t"},
    {u"SELECT [log](a), \"COALESCE\"(a, b), [COUNT](*) FROM t"},
    {u"SELECT a FROM @@ fn(1) x"},
};

TEST(MSSQLReadBackTest, EveryTextAndItsMutantsReadBackToTheirOwnTree) {
    ExpectReadBack<MSSQLTrees>(kTexts, {kMSSQLStatements, kMSSQLCriteria});
}

TEST(MSSQLReadBackTest, TheJudgeReadsTheWrittenCollationsAsTheText) {
    MSSQLTrees trees;
    ExpectJudgeReadsTheWrittenTexts(trees, {u"SELECT a COLLATE [en-x-icu], b COLLATE [Latin1 General] FROM t"}, {});
}

// A collation is quoted only where no bare text spells it, whatever the printer asks of names; '@@' stays apart
// from the function's name.
const WrittenTexts kWritten[] = {
    {u"SELECT a COLLATE \"en-x-icu\", b COLLATE [Latin1_General_CI_AS], [log](a) FROM @@ fn(1) x",
     u"Select a Collate [en-x-icu], b Collate Latin1_General_CI_AS, [log](a) From @@ fn(1) x",
     u"Select [a] Collate [en-x-icu], [b] Collate Latin1_General_CI_AS, [log]([a]) From @@ fn(1) [x]"},
};

TEST(MSSQLReadBackTest, CollationsFunctionNamesAndAtAtAreWrittenToReadBack) {
    ExpectWrittenTexts<MSSQLTrees>(kWritten);
}

} // namespace
} // namespace velmar::test
