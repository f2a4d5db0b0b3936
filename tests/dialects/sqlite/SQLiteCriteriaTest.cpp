/*
 * Checks SQLite conditions typed without their left operand, as in a criteria cell holding only ">
 * 5". Three tables of texts go to checkers shared between dialects: one puts the trees through the
 * tree operations, one compares the text once a column fills the gap, one compares the cell's text
 * and the whole query built from it. Each test makes its own trees or provider, so no state passes
 * between them.
 */
#include "SQLiteTrees.h"

#include "dialects/CriteriaCells.h"
#include "dialects/CriteriaTrees.h"

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

// Every place where the grammar lets an operand be missing.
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

TEST(SQLiteCriteriaTest, MissingOperandsAreNullAndEveryTreeOperationAcceptsThem) {
    SQLiteTrees trees;
    ExpectCriteriaTreesTakeEveryOperation(trees, kCriteria);
}

TEST(SQLiteCriteriaTest, TheCellsColumnFillsTheMissingLeftOperand) {
    SQLiteTrees trees;
    // Each gap is filled on its own, so "= 1 OR = 2" must give c twice. Expected texts use the
    // writer's spelling: Like and IsNull change case, GLOB stays in capitals.
    const FilledCriteria cases[] = {
        {u"> 5", u"c > 5"},
        {u"IS NOT NULL", u"c Is Not Null"},
        {u"NOT LIKE 'a%'", u"c Not Like 'a%'"},
        {u"GLOB 'a*'", u"c GLOB 'a*'"},
        {u"BETWEEN 1 AND 2", u"c Between 1 And 2"},
        {u"NOT IN (1, 2)", u"c Not In (1, 2)"},
        {u"ISNULL", u"c IsNull"},
        {u"= 1 OR = 2", u"c = 1 Or c = 2"},
    };
    ExpectTheCellsColumnFillsTheMissingOperand(trees, cases);
}

// SQLite reads a quoted current_date that names no column as a string: the value word stays bare, the names are
// quoted.
TEST(SQLiteCriteriaTest, ACellKeepsItsBuiltinsBare) {
    TacSQLiteSyntaxProvider provider;
    // Each case holds the typed text, the cell's text and the full query, where column a fills the
    // gap.
    const CriteriaCellCase cases[] = {
        {u"> current_date", u"> current_date", u"Select `a` From `t` Where `a` > current_date"},
        {u"= upper(a) OR = CURRENT_TIMESTAMP", u"= Upper(`a`) Or = CURRENT_TIMESTAMP",
         u"Select `a` From `t` Where (`a` = Upper(`a`) Or `a` = CURRENT_TIMESTAMP)"},
        {u"= \"current_date\"", u"= \"current_date\"", u"Select `a` From `t` Where `a` = \"current_date\""},
    };
    ExpectCriteriaCellsKeepBuiltinsBare(provider, cases);
}

} // namespace
} // namespace velmar::test
