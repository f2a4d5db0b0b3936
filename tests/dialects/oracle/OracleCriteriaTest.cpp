/*
 * Runs the shared criteria-tree expectations on Oracle's trees, first over cell texts that start
 * without a left operand, then over cells whose column is put in that place.
 */
#include "OracleTrees.h"

#include "dialects/CriteriaTrees.h"

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

// Every place where the grammar lets a criteria cell leave the left operand out.
const char16_t* const kCriteria[] = {
    u"> 5",
    u"= 5 OR !< 1 OR != 2 OR !> 3",
    u"= TRUE",
    u"= FALSE OR IS NULL",
    u"IS NOT NAN",
    u"IS EMPTY",
    u"IS NOT OF TYPE (ONLY t1, t2)",
    u"LIKE 'a%' ESCAPE '!'",
    u"NOT LIKE 'a%'",
    u"NOT BETWEEN 1 AND 10",
    u"NOT IN (1, 2)",
    u"IN (SELECT a FROM t)",
    u"= ANY (SELECT a FROM t)",
    u"> SOME (1, 2)",
};

TEST(OracleCriteriaTest, MissingOperandsAreNullAndEveryTreeOperationAcceptsThem) {
    OracleTrees trees;
    ExpectCriteriaTreesTakeEveryOperation(trees, kCriteria);
}

TEST(OracleCriteriaTest, TheCellsColumnFillsTheMissingLeftOperand) {
    OracleTrees trees;
    // Each pair holds a cell's text and the text expected with column c on its left. Keywords come
    // back in mixed case, so TRUE turns into True, and the space before the bracket goes after Any
    // but stays after In.
    const FilledCriteria cases[] = {
        {u"> 5", u"c > 5"},
        {u"= TRUE", u"c = True"},
        {u"NOT LIKE 'x'", u"c Not Like 'x'"},
        {u"NOT IN (1, 2)", u"c Not In (1, 2)"},
        {u"IS NOT NAN", u"c Is Not NaN"},
        {u"> ANY (1, 2)", u"c > Any(1, 2)"},
    };
    ExpectTheCellsColumnFillsTheMissingOperand(trees, cases);
}

} // namespace
} // namespace velmar::test
