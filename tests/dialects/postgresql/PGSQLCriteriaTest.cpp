#include "PGSQLTrees.h"

#include "dialects/CriteriaTrees.h"

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

// Conditions typed into a criteria cell, where the column of the cell is left out: every place where the
// grammar lets the left operand be missing.
const char16_t* const kCriteria[] = {
    u"> 5",
    u"= 5",
    u"< 1 AND > 0",
    u"= = 5",
    u">= 5 OR <> 'b' OR ~ 'x'",
    u"OPERATOR(s.=~) 5",
    u"= ANY (SELECT b FROM t)",
    u"= ALL (x) AND >= SOME (SELECT 1) AND < ANY (y)",
    u"ISNULL",
    u"NOTNULL",
    u"ISNULL NOTNULL",
    u"IS NOT TRUE",
    u"IS NULL OR IS UNKNOWN OR IS FALSE IS NULL",
    u"LIKE 'a%' ESCAPE '!'",
    u"NOT LIKE 'a%'",
    u"NOT ILIKE 'a%' AND SIMILAR TO 'x'",
    u"BETWEEN 1 AND 5",
    u"NOT BETWEEN 1 AND 2 BETWEEN FALSE AND TRUE",
    u"IN (1, 2)",
    u"NOT IN (SELECT a FROM t) IN (TRUE)",
    u"> TEXT 'M'",
    u"BETWEEN DATE '2000-01-01' AND TIMESTAMP '2001-01-01 10:00' OR >= INTERVAL '1' DAY",
};

// A missing operand is a null field of the node that lacks it: the tree is written, visited, cloned, assigned
// and freed with it, in every layout, and the text it writes reads back to the same tree.
TEST(PGSQLCriteriaTest, MissingOperandsAreNullAndEveryTreeOperationAcceptsThem) {
    PGSQLTrees trees;
    ExpectCriteriaTreesTakeEveryOperation(trees, kCriteria);
}

// The criteria grid puts the cell's column where the operand is missing.
TEST(PGSQLCriteriaTest, TheCellsColumnFillsTheMissingLeftOperand) {
    PGSQLTrees trees;
    const FilledCriteria cases[] = {
        {u"> 5", u"c > 5"},
        {u">= 5", u"c >= 5"},
        {u"= ANY (SELECT b FROM t)", u"c = Any(Select b From t)"},
        {u"ISNULL", u"c IsNull"},
        {u"NOTNULL", u"c NotNull"},
        {u"IS NOT TRUE", u"c Is Not True"},
        {u"NOT LIKE 'a%'", u"c Not Like 'a%'"},
        {u"BETWEEN 1 AND 2", u"c Between 1 And 2"},
        {u"NOT IN (1, 2)", u"c Not In (1, 2)"},
        {u"= 1 OR = 2", u"c = 1 Or c = 2"},
        {u"> TEXT 'M'", u"c > Text 'M'"},
        {u"<> int4 '5' AND < DATE '2000-01-01'", u"c <> Int4 '5' And c < Date '2000-01-01'"},
    };
    ExpectTheCellsColumnFillsTheMissingOperand(trees, cases);
}

} // namespace
} // namespace velmar::test
