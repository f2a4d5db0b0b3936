#include "SybaseCases.h"
#include "SybaseTrees.h"

#include "dialects/ReadBackProbe.h"

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

// Quoted function names that bare would be the built-in ones, and one of the user's.
const RoundTripText kTexts[] = {
    {u"SELECT \"COALESCE\"(a, b), [log](a), \"NULLIF\"(a, b), [f](a), [count](*) FROM t"},
};

TEST(SybaseReadBackTest, EveryTextAndItsMutantsReadBackToTheirOwnTree) {
    ExpectReadBack<SybaseTrees>(kTexts, {kSybaseStatements, kSybaseCriteria});
}

// A bracketed function name stays in its brackets, a double-quoted one in its double quotes.
const WrittenTexts kWritten[] = {
    {u"SELECT [log](a), [f](a), \"COALESCE\"(a, b) FROM t", u"Select [log](a), [f](a), \"COALESCE\"(a, b) From t",
     u"Select [log]([a]), [f]([a]), \"COALESCE\"([a], [b]) From [t]"},
};

TEST(SybaseReadBackTest, QuotedFunctionNamesAreWrittenQuoted) { ExpectWrittenTexts<SybaseTrees>(kWritten); }

} // namespace
} // namespace velmar::test
