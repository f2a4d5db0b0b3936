/*
 * Checks how the DB2 provider parses criteria cells, conditions whose left operand may be left
 * out. The shared helpers run the sample cells through the tree operations and fill in the cell's
 * column, and the last test compares cell parsing with that of a full condition.
 */
#include "dialects/CriteriaTrees.h"
#include "dialects/DialectTrees.h"
#include "dialects/db2/DB2SyntaxProvider.h"

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

using DB2Trees = DialectTrees<TacDB2SyntaxProvider>;

// Every place where the grammar lets a criteria cell leave the left operand out.
const char16_t* const kCriteria[] = {
    u"> 5",
    u"= 5 OR <> 1 OR != 2 OR !> 3 OR !< 4 OR >= 5",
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
    u"> 5 AND < 10",
    u"< CURRENT DATE - 1 DAY",
};

TEST(DB2CriteriaTest, MissingOperandsAreNullAndEveryTreeOperationAcceptsThem) {
    DB2Trees trees;
    ExpectCriteriaTreesTakeEveryOperation(trees, kCriteria);
}

// The expected text also fixes the output's casing: "= TRUE" with column c becomes "c = True".
TEST(DB2CriteriaTest, TheCellsColumnFillsTheMissingLeftOperand) {
    DB2Trees trees;
    const FilledCriteria cases[] = {
        {u"> 5", u"c > 5"},
        {u"= TRUE", u"c = True"},
        {u"NOT LIKE 'x'", u"c Not Like 'x'"},
        {u"NOT BETWEEN 1 AND 2", u"c Not Between 1 And 2"},
        {u"NOT IN (1, 2)", u"c Not In (1, 2)"},
        {u"IS NOT NULL", u"c Is Not Null"},
    };
    ExpectTheCellsColumnFillsTheMissingOperand(trees, cases);
}

// The truth test without a left operand belongs to criteria cells: in a full condition TRUE is a name.
TEST(DB2CriteriaTest, TruthIsAConstantOnlyInACriteriaCell) {
    DB2Trees trees;
    const ShapeCase truth{u"x = TRUE", "ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{x}}, =, "
                                       "ExpressionConstant{TokenKeyword True}}"};
    // The final true selects criteria-cell parsing, where TRUE becomes a keyword constant.
    trees.ExpectShapes(TacParseEntry::SearchCondition, {truth}, true);
    // Without the flag the same text yields a column named TRUE, spelled as typed.
    trees.ExpectShapes(TacParseEntry::SearchCondition,
                       {{u"x = TRUE", "ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{x}}, =, "
                                      "ExpressionColumn{ObjectColumn{TRUE}}}"}});
    // Outside a cell the missing left operand is an error, so the parse yields nothing.
    EXPECT_FALSE(trees.Parse(TacParseEntry::SearchCondition, u"> 5"));
}

} // namespace
} // namespace velmar::test
