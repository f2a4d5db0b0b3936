#include "PGSQLTrees.h"

#include "rtl/Exception.h"

#include <gtest/gtest.h>

#include <string>

namespace velmar::test {
namespace {

struct PgShapeCase {
    const char16_t* Text;
    const char* Shape;
    TacParseEntry Entry = TacParseEntry::Expression;
};

// The nodes the builders make, with the PostgreSQL nodes and the clauses held by the extenders.
const PgShapeCase kShapes[] = {
    {u"a <> 1 AND b IS NOT NULL OR NOT c",
     "ExpressionOr{ExpressionAnd{ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{a}}, <>, "
     "ExpressionConstant{TokenNumber 1}}, ExpressionIsNull[NOT]{ExpressionColumn{ObjectColumn{b}}}}, "
     "ExpressionNot{ExpressionColumn{ObjectColumn{c}}}}"},
    {u"- -a[1:2] + $3 * 2",
     "ExpressionOperatorBinary{ExpressionOperatorPrefix{ExpressionOperatorPrefix{TPGSQLExpressionArraySelection{"
     "ExpressionColumn{ObjectColumn{a}}, ExpressionConstant{TokenNumber 1}, ExpressionConstant{TokenNumber 2}}, -}, "
     "-}, +, ExpressionOperatorBinary{TPGSQLPositionalParam, *, ExpressionConstant{TokenNumber 2}}}"},
    {u"SELECT a INTO TEMP t FROM u LIMIT 2 OFFSET 3",
     "SelectStatement{TPgSQLSubSelectStatementExtender{Limit[rows 2], Offset}, "
     "SubQuerySelectExpression{TPgSQLSubQuerySelectExpressionExtender{TPgSQLSelectIntoClause{QualifiedName{t}}}, "
     "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{a}}}}, "
     "FromClause{FromObject{DatabaseObject{u}}}}}",
     TacParseEntry::SelectStatement},
};

TEST(PGSQLTreeShapeTest, TheBuildersMakeTheseNodes) {
    PGSQLTrees trees;
    for (const PgShapeCase& c : kShapes) {
        SCOPED_TRACE(Utf16ToUtf8(c.Text));
        const TastNodeHandle tree = trees.Parse(c.Entry, c.Text);
        ASSERT_TRUE(tree);
        EXPECT_EQ(NodeShape(*tree), c.Shape);
    }
}

// A form the builders do not read yet says so instead of building a wrong tree.
TEST(PGSQLTreeShapeTest, AFormWithoutABuilderIsNamed) {
    PGSQLTrees trees;
    try {
        trees.Parse(TacParseEntry::Expression, u"CAST(a AS integer)");
        FAIL() << "no error";
    } catch (const EInvalidOperation& error) {
        EXPECT_EQ(error.Message(), "The PostgreSQL tree builders do not read this form of ValueExpressionPrimary yet");
    }
}

} // namespace
} // namespace velmar::test
