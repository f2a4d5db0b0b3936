/*
 * Builds PostgreSQL tree nodes by hand, without a parser, and checks the text they write. The
 * context is tied to the PostgreSQL provider first, because statements and SELECT blocks get their
 * extenders from it when they are made. The tests then fill the fields one at a time and write the
 * tree after each step, so that a wrong text points to the field set last. Some nodes are cloned
 * too, to see that their own fields are copied.
 */
#include "dialects/postgresql/PGSQLExpressionArraySelection.h"
#include "dialects/postgresql/PGSQLExtenders.h"
#include "dialects/postgresql/PGSQLOperator.h"
#include "dialects/postgresql/PGSQLPositionalParam.h"
#include "dialects/postgresql/PGSQLSyntaxProvider.h"
#include "rtl/Unicode.h"
#include "sql/SQLBuilder.h"
#include "sql/SQLContext.h"
#include "sql/tree/ExpressionItemWithList.h"
#include "sql/tree/Limit.h"
#include "sql/tree/QualifiedName.h"
#include "sql/tree/SelectItem.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubSelectStatement.h"
#include "sql/tree/Token.h"

#include <gtest/gtest.h>

#include <string>

namespace velmar::test {
namespace {

class PGSQLNodesTest : public ::testing::Test {
protected:
    PGSQLNodesTest() { context.SetSyntaxProvider(&provider); }

    static std::string Written(TastNode& node) {
        TSQLBuilderFast builder;
        return Utf16ToUtf8(node.GetSQLText(builder));
    }
    TastPtr<TSQLExpressionItem> Number(const char16_t* digits) {
        TastPtr<TSQLExpressionConstant> constant = NewNode<TSQLExpressionConstant>(context);
        constant->AddNumber(digits);
        return constant;
    }

    // Declared before the context, so it is destroyed after it: the context is given a pointer to
    // this object.
    TacPGSQLSyntaxProvider provider;
    TacBaseSQLContext context;
};

TEST_F(PGSQLNodesTest, OperatorParameterAndSubscriptsAreWrittenWithoutBlanks) {
    TastPtr<TPGSQLOperator> op = NewNode<TPGSQLOperator>(context);
    op->Text.push_back(u'+');
    EXPECT_EQ(Written(*op), "Operator(+)");
    // Until here the schema is null, and the operator is written without a name or a dot.
    op->Schema.Reset(TastTokenIdentifier::CreateWithCase(context, u"pg_catalog", false));
    EXPECT_EQ(Written(*op), "Operator(pg_catalog.+)");

    TastPtr<TPGSQLPositionalParam> param = NewNode<TPGSQLPositionalParam>(context);
    param->Number = 12;
    EXPECT_EQ(Written(*param), "$12");
    const TastPtr<TastNodeBase> copy = param->Clone(context);
    EXPECT_EQ(NodeCast<TPGSQLPositionalParam>(*copy).Number, 12);

    TastPtr<TPGSQLExpressionArraySelection> item =
        TSQLExpressionExpressionItem::CreateWithOperand<TPGSQLExpressionArraySelection>(context, Number(u"7"));
    item->Index.Reset(Number(u"1"));
    EXPECT_EQ(Written(*item), "7[1]");
    // The colon depends on this field: with no upper bound the index is a single subscript, 7[1],
    // and with one it becomes the slice 7[1:2].
    item->UpperBound.Reset(Number(u"2"));
    EXPECT_EQ(Written(*item), "7[1:2]");
}

// LIMIT and OFFSET after the whole query, INTO between the select list and FROM.
TEST_F(PGSQLNodesTest, LimitOffsetAndIntoStandInTheirPlaces) {
    TastPtr<TSQLSelectStatement> statement = NewNode<TSQLSelectStatement>(context);
    ASSERT_TRUE(statement->Extender);
    auto& limits = NodeCast<TPgSQLSubSelectStatementExtender>(*statement->Extender);
    TastPtr<TSQLSubQuerySelectExpression> block = NewNode<TSQLSubQuerySelectExpression>(context);
    ASSERT_TRUE(block->Extender);
    // This reference stays valid when the block is moved into the statement below, since the move
    // hands over the pointer and leaves the node where it is.
    auto& into = NodeCast<TPgSQLSubQuerySelectExpressionExtender>(*block->Extender);
    block->SelectItems.Reset(NewNode<TSQLSelectItems>(context));
    block->SelectItems->Add(NewNode<TSQLSelectItemAllColumns>(context));
    statement->Add(std::move(block));

    TastPtr<TSQLOffset> offset = NewNode<TSQLOffset>(context);
    // OFFSET is set first and LIMIT later, yet the text ends in "Limit 10 Offset 5": the place of
    // each clause comes from the writer, not from the order of assignment.
    offset->Offset = 5;
    limits.OffsetClause.Reset(std::move(offset));
    EXPECT_EQ(Written(*statement), "Select * Offset 5");
    TastPtr<TSQLLimit> limit = NewNode<TSQLLimit>(context);
    limit->RowCount = 10;
    limits.LimitClause.Reset(std::move(limit));

    TastPtr<TPgSQLSelectIntoClause> clause = NewNode<TPgSQLSelectIntoClause>(context);
    clause->Temporary = true;
    clause->TableName.Reset(NewNode<TSQLQualifiedName>(context));
    clause->TableName->AddName(u"s", false);
    clause->TableName->AddName(u"New T", true);
    into.IntoClause.Reset(std::move(clause));
    EXPECT_EQ(Written(*statement), "Select * Into Temporary Table s.\"New T\" Limit 10 Offset 5");
    // Clearing the flag drops only the word Temporary; Table stays.
    into.IntoClause->Temporary = false;
    EXPECT_EQ(Written(*statement), "Select * Into Table s.\"New T\" Limit 10 Offset 5");
    const TastPtr<TastNodeBase> copy = into.IntoClause->Clone(context);
    EXPECT_FALSE(NodeCast<TPgSQLSelectIntoClause>(*copy).Temporary);
}

} // namespace
} // namespace velmar::test
