#include "AccessTrees.h"

#include "dialects/CriteriaTrees.h"

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

// Every operation a criteria cell may write without its left operand, and one whose right side is itself a
// comparison without one.
const char16_t* const kCriteria[] = {
    u"= 5",
    u"> 3 AND < 7",
    u"<> 1 OR <= 2 OR >= 3",
    u"IS NULL",
    u"IS NOT NULL",
    u"LIKE 'a*' ESCAPE '!'",
    u"NOT LIKE 'a*'",
    u"BETWEEN 1 AND 2",
    u"NOT BETWEEN #2001-01-01# AND #2001-12-31#",
    u"IN (1, 2)",
    u"NOT IN (SELECT a FROM t)",
    u"= = 5",
};

TEST(AccessCriteriaTest, MissingOperandsAreNullAndEveryTreeOperationAcceptsThem) {
    AccessTrees trees;
    ExpectCriteriaTreesTakeEveryOperation(trees, kCriteria);
}

TEST(AccessCriteriaTest, TheCellsColumnFillsTheMissingLeftOperand) {
    AccessTrees trees;
    const FilledCriteria cases[] = {
        {u"= 5", u"c = 5"},
        {u"NOT LIKE 'x*'", u"c Not Like 'x*'"},
        {u"NOT IN (1, 2)", u"c Not In (1, 2)"},
        {u"IS NOT NULL", u"c Is Not Null"},
        {u"BETWEEN 1 AND 2", u"c Between 1 And 2"},
    };
    ExpectTheCellsColumnFillsTheMissingOperand(trees, cases);
}

} // namespace
} // namespace velmar::test
