/*
 * Tests MySQL conditions written without their left operand, as in a criteria cell that belongs to
 * a column. The first test puts such trees through the shared tree operations; the second supplies
 * the column and compares the resulting text.
 */
#include "MySQLTrees.h"

#include "dialects/CriteriaTrees.h"

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

// Every predicate whose left operand the grammar lets go missing.
const char16_t* const kCriteria[] = {
    u"> 5",
    u"= 5 OR <> 'b' OR != 'c' OR <=> NULL OR !> 1",
    u"= True",
    u"= false AND = TRUE",
    u"IS NULL OR IS NOT NULL",
    u"LIKE 'a%' ESCAPE '!'",
    u"NOT LIKE 'a%'",
    u"NOT REGEXP 'x' OR RLIKE 'y'",
    u"BETWEEN 1 AND 10 AND NOT BETWEEN 3 AND 4",
    u"IN (1, 2)",
    u"NOT IN (SELECT a FROM t)",
    u"> ANY (SELECT a FROM t) OR = ALL (SELECT 1)",
    u"< 1 && > 0 || = 9",
    u"NOT x = 1 AND NOT NOT LIKE 'b'",
};

TEST(MySQLCriteriaTest, MissingOperandsAreNullAndEveryTreeOperationAcceptsThem) {
    MySQLTrees trees;
    ExpectCriteriaTreesTakeEveryOperation(trees, kCriteria);
}

TEST(MySQLCriteriaTest, TheCellsColumnFillsTheMissingLeftOperand) {
    MySQLTrees trees;
    // Each pair is the cell's text and the text expected once column c is filled in. Every
    // condition gets its own operand, so "= 1 OR = 2" becomes "c = 1 Or c = 2", and keywords come
    // out in the writer's letter case.
    const FilledCriteria cases[] = {
        {u"> 5", u"c > 5"},
        {u"= TRUE", u"c = True"},
        {u"IS NOT NULL", u"c Is Not Null"},
        {u"NOT LIKE 'a%'", u"c Not Like 'a%'"},
        {u"regexp 'a'", u"c RegExp 'a'"},
        {u"BETWEEN 1 AND 2", u"c Between 1 And 2"},
        {u"NOT IN (1, 2)", u"c Not In (1, 2)"},
        {u"= 1 OR = 2", u"c = 1 Or c = 2"},
        {u"> ALL (SELECT 1)", u"c > All(Select 1)"},
    };
    ExpectTheCellsColumnFillsTheMissingOperand(trees, cases);
}

} // namespace
} // namespace velmar::test
