#include "InformixCases.h"
#include "InformixTrees.h"

#include "dialects/ReadBackProbe.h"

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

// A field of a number: the blank before the dot keeps it from being read as the number's decimal point.
const RoundTripText kTexts[] = {
    {u"SELECT 68 .col1, 1.5 .x FROM t WHERE 150 .t1 > 0"},
};

TEST(InformixReadBackTest, EveryTextAndItsMutantsReadBackToTheirOwnTree) {
    ExpectReadBack<InformixTrees>(kTexts, {kInformixStatements, kInformixCriteria});
}

const WrittenTexts kWritten[] = {
    {u"SELECT 68 .col1, 1.5 .x, t.col1 FROM t WHERE 150 .t1 > 0",
     u"Select 68 .col1, 1.5 .x, t.col1 From t Where 150 .t1 > 0",
     u"Select 68 .\"col1\", 1.5 .\"x\", \"t\".\"col1\" From \"t\" Where 150 .\"t1\" > 0"},
};

TEST(InformixReadBackTest, AFieldOfANumberKeepsTheBlankBeforeItsDot) { ExpectWrittenTexts<InformixTrees>(kWritten); }

} // namespace
} // namespace velmar::test
