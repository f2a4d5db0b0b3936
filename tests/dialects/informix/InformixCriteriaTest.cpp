/*
 * Feeds criteria cells whose left operand is left out to shared checks, with the Informix trees as
 * the dialect under test: one runs the tree operations on them, the other fills the gap with a
 * column.
 */
#include "InformixTrees.h"

#include "dialects/CriteriaTrees.h"

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

// Every place where the grammar lets a criteria cell leave the left operand out.
const char16_t* const kCriteria[] = {
    u"> 5",
    u"= 5 OR !< 1 OR != 2 OR !> 3 OR <> 4",
    u"= TRUE",
    u"= FALSE",
    u"IS NULL",
    u"IS NOT NULL",
    u"LIKE 'a%' ESCAPE '!'",
    u"NOT LIKE 'a%'",
    u"NOT BETWEEN 1 AND 10",
    u"NOT IN (1, 2)",
    u"IN (SELECT a FROM t)",
    u"= ANY (SELECT a FROM t)",
};

TEST(InformixCriteriaTest, MissingOperandsAreNullAndEveryTreeOperationAcceptsThem) {
    InformixTrees trees;
    ExpectCriteriaTreesTakeEveryOperation(trees, kCriteria);
}

TEST(InformixCriteriaTest, TheCellsColumnFillsTheMissingLeftOperand) {
    InformixTrees trees;
    // Each pair is the cell's text and the condition written once column c stands in front, so > 5
    // becomes c > 5.
    const FilledCriteria cases[] = {
        {u"> 5", u"c > 5"},
        {u"= TRUE", u"c = True"},
        {u"NOT LIKE 'x'", u"c Not Like 'x'"},
        {u"NOT IN (1, 2)", u"c Not In (1, 2)"},
        {u"IS NOT NULL", u"c Is Not Null"},
    };
    ExpectTheCellsColumnFillsTheMissingOperand(trees, cases);
}

} // namespace
} // namespace velmar::test
