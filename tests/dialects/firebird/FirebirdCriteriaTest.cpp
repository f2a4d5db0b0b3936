#include "FirebirdTrees.h"

#include "dialects/CriteriaTrees.h"

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

// Every place where the grammar lets a criteria cell leave the left operand out, Firebird's predicates among them.
const char16_t* const kCriteria[] = {
    u"> 5",
    u"= 5 OR !< 1 OR != 2",
    u"= TRUE",
    u"IS NULL",
    u"IS NOT DISTINCT FROM 1",
    u"LIKE 'a%' ESCAPE '!'",
    u"NOT LIKE 'a%'",
    u"SIMILAR TO 'a%'",
    u"NOT BETWEEN 1 AND 10",
    u"NOT IN (1, 2)",
    u"IN (SELECT a FROM t)",
    u"CONTAINING 'x'",
    u"NOT CONTAINING 'x'",
    u"STARTING WITH 'x' AND NOT STARTING 'y'",
    u"= ANY (SELECT a FROM t)",
};

TEST(FirebirdCriteriaTest, MissingOperandsAreNullAndEveryTreeOperationAcceptsThem) {
    FirebirdTrees trees;
    ExpectCriteriaTreesTakeEveryOperation(trees, kCriteria);
}

// A NOT before CONTAINING, STARTING or SIMILAR in a cell negates the whole predicate.
TEST(FirebirdCriteriaTest, TheCellsColumnFillsTheMissingLeftOperand) {
    FirebirdTrees trees;
    const FilledCriteria cases[] = {
        {u"> 5", u"c > 5"},
        {u"= TRUE", u"c = True"},
        {u"NOT CONTAINING 'x'", u"Not c Containing 'x'"},
        {u"STARTING WITH 'x' OR NOT STARTING 'y'", u"c Starting With 'x' Or Not c Starting 'y'"},
        {u"NOT IN (1, 2)", u"c Not In (1, 2)"},
        {u"IS NOT DISTINCT FROM 1", u"c Is Not Distinct From 1"},
    };
    ExpectTheCellsColumnFillsTheMissingOperand(trees, cases);
}

} // namespace
} // namespace velmar::test
