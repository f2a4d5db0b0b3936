#include "SQLiteTrees.h"

#include "dialects/Criteria.h"

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

// Conditions typed into a criteria cell, where the column of the cell is left out: every place where the
// grammar lets an operand be missing.
const char16_t* const kCriteria[] = {
    u"> 5",
    u"= 5",
    u"== 'a' OR <> 'b' OR != 'c'",
    u"IS NULL",
    u"IS NOT NULL AND ISNULL AND NOTNULL",
    u"LIKE 'a%' ESCAPE '!'",
    u"NOT LIKE 'a%'",
    u"NOT GLOB 'a*' OR REGEXP 'x' OR MATCH 'y'",
    u"BETWEEN 1 AND 10",
    u"NOT BETWEEN AND",
    u"IN (1, 2)",
    u"NOT IN (SELECT a FROM t)",
    u"IN ()",
    u"IN (, 1, )",
    u"< 1 AND > 0",
    u"=",
    u"= 1 IS NULL",
    u"NOT = 1",
    u"",
    u"AND OR",
    u"a = AND b =",
    u"CASE WHEN THEN 1 END = 1",
    u"f(, ) > CAST( AS integer)",
    u"x IN (SELECT WHERE LIMIT 1)",
};

// A missing operand is a null field of the node that lacks it: the tree is written, visited, cloned, assigned
// and freed with it, in every layout, and the text it writes reads back to the same tree.
TEST(SQLiteCriteriaTest, MissingOperandsAreNullAndEveryTreeOperationAcceptsThem) {
    SQLiteTrees trees;
    ExpectMissingOperandsInEveryTreeOperation(trees, kCriteria);
}

// The criteria grid puts the cell's column where the operand is missing.
TEST(SQLiteCriteriaTest, TheCellsColumnFillsTheMissingLeftOperand) {
    SQLiteTrees trees;
    const FilledCriterion cases[] = {
        {u"> 5", u"c > 5"},
        {u"IS NOT NULL", u"c Is Not Null"},
        {u"NOT LIKE 'a%'", u"c Not Like 'a%'"},
        {u"GLOB 'a*'", u"c GLOB 'a*'"},
        {u"BETWEEN 1 AND 2", u"c Between 1 And 2"},
        {u"NOT IN (1, 2)", u"c Not In (1, 2)"},
        {u"ISNULL", u"c IsNull"},
        {u"= 1 OR = 2", u"c = 1 Or c = 2"},
    };
    ExpectTheColumnFillsTheMissingLeftOperand(trees, cases);
}

} // namespace
} // namespace velmar::test
