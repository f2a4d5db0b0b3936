/*
 * Checks how the Informix additions to a SELECT tree are written, cloned and assigned: row limits
 * on a block, a FOR clause on a statement, and the substring, constructor and collection
 * expressions. The tests parse plain SQL, attach the Informix parts by hand through
 * InformixHandTrees, and compare the text a builder writes. EveryPart supplies one statement with
 * all the parts, and kEveryPart is its expected text, shared by the layout, clone and assign
 * tests. A change to either must be matched in the other.
 */
#include "InformixHandTrees.h"

#include "dialects/ExtendedCommonTrees.h"
#include "dialects/RoundTrip.h"
#include "rtl/Exception.h"
#include "sql/SQLBuilder.h"
#include "sql/SQLBuilderSelectFormat.h"
#include "sql/tree/SelectItem.h"

#include <gtest/gtest.h>

#include <string>

namespace velmar::test {
namespace {

using namespace velmar::informix;

class InformixExtendersTest : public ::testing::Test {
public:
    // Gives the text in the fast builder's default layout, which puts the whole statement on one
    // line.
    static std::string Written(TastNode& node) {
        TSQLBuilderFast builder;
        return Utf16ToUtf8(node.GetSQLText(builder));
    }
    // The piped builder's default layout breaks the line before clauses such as From and Where
    // instead of running them on.
    static std::string WrittenPiped(TastNode& node) {
        TSQLBuilderPiped builder;
        return Utf16ToUtf8(node.GetSQLText(builder));
    }
    // The expression in place of the first select item's.
    static void SetFirstItem(TSQLSelectStatement& statement, TastPtr<TSQLExpressionItem> expression) {
        // The first item must be an expression item, as the cast expects; Reset hands it the new
        // expression in place of the old one.
        NodeCast<TSQLSelectItemExpression>(*InformixHandTrees::Block(statement).SelectItems->GetItem(0))
            .Expression.Reset(std::move(expression));
    }

    // Every Informix part at once: row limits on both blocks of a union, a FOR clause, and the three nodes.
    TastPtr<TSQLSelectStatement> EveryPart() {
        // The first block's x, b and c are only placeholders: each gives way to an Informix node
        // below, while d stays a plain column.
        TastPtr<TSQLSelectStatement> statement =
            trees.Statement(u"select distinct x, b, c, d from t where a > 0 Union All select b, c, d, e from u "
                            u"order by 1");
        // The arguments are the block's index, the skip count, the limit keyword and its count;
        // block 0 is written as Skip 10 First 5.
        trees.SetRowLimits(*statement, 0, u"10", u"First", u"5");
        trees.SetRowLimits(*statement, 1, u"", u"Limit", u"2");
        SetFirstItem(*statement, trees.Substring(u"name", u"1", u"3"));
        auto& items = *InformixHandTrees::Block(*statement).SelectItems;
        NodeCast<TSQLSelectItemExpression>(*items.GetItem(1))
            .Expression.Reset(trees.Constructor(u"Row", {u"1", u"'a'"}));
        TastPtr<TinfSQLCollectionSubquery> collection = trees.Collection(u"select v from w");
        // The inner limits are set before the move below, after which collection no longer holds
        // the node.
        trees.SetRowLimits(*collection->Query, 0, u"", u"Middle", u"3");
        NodeCast<TSQLSelectItemExpression>(*items.GetItem(2)).Expression.Reset(std::move(collection));
        InformixHandTrees::StatementParts(*statement).ForClause.Reset(trees.ForClause({u"For", u"Read", u"Only"}));
        return statement;
    }
    static constexpr const char* kEveryPart =
        "Select Skip 10 First 5 Distinct name[1,3], Row(1, 'a'), MultiSet(Select Middle 3 v From w), d From t "
        "Where a > 0 Union All Select Limit 2 b, c, d, e From u Order By 1 For Read Only";

    // Public because the case functions reach it through a reference to this class, which
    // protected access would not allow from the derived test classes.
    InformixHandTrees trees;
};

// Without row limits or a FOR clause, each layout writes a statement as the common writer does.
TEST_F(InformixExtendersTest, WithoutItsPartsAStatementIsWrittenAsTheCommonWriterWritesIt) {
    ExpectWrittenAsTheCommonWriterWritesThem(trees);
}

TEST_F(InformixExtendersTest, EachPartIsWrittenInItsPlace) {
    using Trees = InformixHandTrees;
    // Each case gives its name, the plain SQL to parse, the function that attaches the Informix
    // parts, and the expected text in the one-line and then the line-broken layout.
    const WrittenCase<InformixExtendersTest> cases[] = {
        {"SKIP and FIRST before the select mode", u"select distinct a from t",
         [](InformixExtendersTest& test, TSQLSelectStatement& statement) {
             test.trees.SetRowLimits(statement, 0, u"10", u"First", u"5");
         },
         "Select Skip 10 First 5 Distinct a From t", "Select Skip 10 First 5 Distinct a\r\nFrom t"},
        {"LIMIT without SKIP", u"select a, b from t where a > 1",
         [](InformixExtendersTest& test, TSQLSelectStatement& statement) {
             test.trees.SetRowLimits(statement, 0, u"", u"Limit", u"3");
         },
         "Select Limit 3 a, b From t Where a > 1", "Select Limit 3 a, b\r\nFrom t\r\nWhere a > 1"},
        {"SKIP without a row limit", u"select all a from t",
         [](InformixExtendersTest& test, TSQLSelectStatement& statement) {
             // No keyword and no count means no row limit, so only Skip 7 is written, ahead of
             // All.
             test.trees.SetRowLimits(statement, 0, u"7", nullptr, u"");
         },
         "Select Skip 7 All a From t", "Select Skip 7 All a\r\nFrom t"},
        {"MIDDLE, the counts as they were read, before every later part",
         u"select a from t where a > 1 group by a having a < 9 order by a",
         [](InformixExtendersTest& test, TSQLSelectStatement& statement) {
             // The counts are kept as text, not numbers: 007 keeps its zeros, and a skip of 0 is
             // still written.
             test.trees.SetRowLimits(statement, 0, u"0", u"Middle", u"007");
         },
         "Select Skip 0 Middle 007 a From t Where a > 1 Group By a Having a < 9 Order By a",
         "Select Skip 0 Middle 007 a\r\nFrom t\r\nWhere a > 1\r\nGroup By a\r\nHaving a < 9\r\nOrder By a"},
        {"each block of a union its own row limits", u"select a from t Union All select b from u",
         [](InformixExtendersTest& test, TSQLSelectStatement& statement) {
             test.trees.SetRowLimits(statement, 0, u"", u"First", u"1");
             test.trees.SetRowLimits(statement, 1, u"1", u"Limit", u"2");
         },
         "Select First 1 a From t Union All Select Skip 1 Limit 2 b From u",
         "Select First 1 a\r\nFrom t\r\nUnion All\r\nSelect Skip 1 Limit 2 b\r\nFrom u"},
        {"FOR READ ONLY after the ORDER BY of a union", u"select a from t Union select b from u order by 1",
         [](InformixExtendersTest& test, TSQLSelectStatement& statement) {
             // The clause hangs on the statement, not on a block, so the union has a single one,
             // after its Order By.
             Trees::StatementParts(statement).ForClause.Reset(test.trees.ForClause({u"For", u"Read", u"Only"}));
         },
         "Select a From t Union Select b From u Order By 1 For Read Only",
         "Select a\r\nFrom t\r\nUnion\r\nSelect b\r\nFrom u\r\nOrder By 1\r\nFor Read Only"},
        {"FOR UPDATE OF two columns with row limits", u"select a, b from t",
         [](InformixExtendersTest& test, TSQLSelectStatement& statement) {
             test.trees.SetRowLimits(statement, 0, u"", u"First", u"1");
             // The comma is passed as a word of its own, yet it is written without a blank before
             // it: a, b.
             Trees::StatementParts(statement).ForClause.Reset(
                 test.trees.ForClause({u"For", u"Update", u"Of", u"a", u",", u"b"}));
         },
         "Select First 1 a, b From t For Update Of a, b", "Select First 1 a, b\r\nFrom t\r\nFor Update Of a, b"},
        {"the block of a MULTISET sub-query keeps its row limits, another sub-query has none",
         u"select a from t where a in (select b from u)",
         [](InformixExtendersTest& test, TSQLSelectStatement& statement) {
             TastPtr<TinfSQLCollectionSubquery> collection = test.trees.Collection(u"select b from u order by b");
             test.trees.SetRowLimits(*collection->Query, 0, u"2", u"First", u"3");
             InformixExtendersTest::SetFirstItem(statement, std::move(collection));
         },
         "Select MultiSet(Select Skip 2 First 3 b From u Order By b) From t Where a In (Select b From u)",
         "Select MultiSet(Select Skip 2 First 3 b From u Order By b)\r\nFrom t\r\nWhere a In (Select b From u)"},
    };
    ExpectWrittenCases<InformixExtendersTest>(*this, cases);
}

// The three expression nodes, standing alone: the substring without blanks in its brackets, the constructor's name
// as a keyword with its items, the collection's name before its sub-query.
TEST_F(InformixExtendersTest, TheExpressionNodesWriteTheirInformixForms) {
    // The substring node adds no brackets round its operand: t.name || 'x' is followed directly by
    // [2,10], and (a || b) has brackets only because its text does. In upper case the
    // constructor's own name changes, but the Row(1) passed as an item to MultiSet stays as it is.
    const struct {
        TastPtr<TastNode> Node;
        const char* Written;
        const char* UpperCase;
    } cases[] = {
        {trees.Substring(u"name", u"1", u"3"), "name[1,3]", "name[1,3]"},
        {trees.Substring(u"t.name || 'x'", u"2", u"10"), "t.name || 'x'[2,10]", "t.name || 'x'[2,10]"},
        {trees.Substring(u"(a || b)", u"1", u"1"), "(a || b)[1,1]", "(a || b)[1,1]"},
        {trees.Constructor(u"Row", {u"1", u"'a'"}), "Row(1, 'a')", "ROW(1, 'a')"},
        {trees.Constructor(u"Set", {u"a + 1"}), "Set(a + 1)", "SET(a + 1)"},
        {trees.Constructor(u"List", {}), "List()", "LIST()"},
        {trees.Constructor(u"MultiSet", {u"Row(1)", u"x"}), "MultiSet(Row(1), x)", "MULTISET(Row(1), x)"},
        {trees.Collection(u"select a from t where b = 1"), "MultiSet(Select a From t Where b = 1)",
         "MULTISET(SELECT a FROM t WHERE b = 1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Written);
        EXPECT_EQ(Written(*c.Node), c.Written);
        TSQLBuilderFast upper;
        upper.SetKeywordFormat(TacKeywordFormat::akfUpperCase);
        EXPECT_EQ(Utf16ToUtf8(c.Node->GetSQLText(upper)), c.UpperCase);
    }
}

// The layouts that move the Informix parts: keyword case reaches every Informix word, a new line after SELECT
// comes after the row limits and the mode, and the FOR clause is indented with the statement's other parts.
TEST_F(InformixExtendersTest, TheLayoutsPlaceTheInformixParts) {
    const TastPtr<TSQLSelectStatement> statement = EveryPart();
    EXPECT_EQ(Written(*statement), kEveryPart);

    TSQLBuilderFast upper;
    upper.SetKeywordFormat(TacKeywordFormat::akfUpperCase);
    EXPECT_EQ(Utf16ToUtf8(statement->GetSQLText(upper)),
              "SELECT SKIP 10 FIRST 5 DISTINCT name[1,3], ROW(1, 'a'), MULTISET(SELECT MIDDLE 3 v FROM w), d FROM t "
              "WHERE a > 0 UNION ALL SELECT LIMIT 2 b, c, d, e FROM u ORDER BY 1 FOR READ ONLY");

    TSQLBuilderPiped piped;
    // The whole statement takes 180 characters on one line, so with a margin of 200 the width
    // itself should force no break.
    piped.SetRightMargin(200);
    piped.MainQueryFormat().SetNewLineAfterPartKeywords(true);
    piped.MainQueryFormat().SetIndentGlobal(4);
    const std::string written = Utf16ToUtf8(statement->GetSQLText(piped));
    // Only the telling places are checked: the break after Distinct shows that Select, the row
    // limits and the mode stay together as one heading.
    EXPECT_TRUE(written.starts_with("Select Skip 10 First 5 Distinct\r\n")) << written;
    // The indent of 4 appears as the four blanks before For, while the statement's first line has
    // none.
    EXPECT_TRUE(written.ends_with("\r\n    For Read Only")) << written;
    EXPECT_NE(written.find("\r\n    From\r\n"), std::string::npos) << written;
}

TEST_F(InformixExtendersTest, EveryLayoutWritesEveryPart) {
    const TastPtr<TSQLSelectStatement> statement = EveryPart();
    ExpectEveryLayoutWritesEveryPart(*statement, kEveryPart);
}

// A clone is written as the original and holds copies of every part, none shared.
TEST_F(InformixExtendersTest, ClonesCarryEveryPart) {
    const TastPtr<TSQLSelectStatement> statement = EveryPart();
    const TastPtr<TastNode> clone = statement->Clone(trees.Context);
    EXPECT_EQ(Written(*clone), kEveryPart);

    const auto& copy = NodeCast<TSQLSelectStatement>(*clone);
    // Different addresses show that the keyword and the clause were copied, not shared; equal text
    // alone could not tell the two apart.
    EXPECT_NE(InformixHandTrees::BlockParts(copy).RowLimitKeyword.Get(),
              InformixHandTrees::BlockParts(*statement).RowLimitKeyword.Get());
    EXPECT_NE(InformixHandTrees::StatementParts(copy).ForClause.Get(),
              InformixHandTrees::StatementParts(*statement).ForClause.Get());
    // Changing the original leaves the clone as it was.
    InformixHandTrees::BlockParts(*statement).SkipCount.clear();
    // The keyword is changed in place rather than replaced, so a clone sharing the node would now
    // read Limit.
    InformixHandTrees::BlockParts(*statement).RowLimitKeyword->SetText(u"Limit");
    InformixHandTrees::StatementParts(*statement).ForClause.Reset();
    // Items 0 and 1 of the first block are the substring and the constructor that EveryPart placed
    // there, which the casts below rely on.
    auto& items = *InformixHandTrees::Block(*statement).SelectItems;
    NodeCast<TinfSQLSubstringOperator>(*NodeCast<TSQLSelectItemExpression>(*items.GetItem(0)).Expression).EndText =
        u"9";
    NodeCast<TinfSQLConctructorExpression>(*NodeCast<TSQLSelectItemExpression>(*items.GetItem(1)).Expression)
        .ConstructorName = u"List";
    EXPECT_EQ(Written(*clone), kEveryPart);
}

// Assign copies a class's plain values with its children; a node of another class gives only what they share.
TEST_F(InformixExtendersTest, AssignCopiesThePlainValues) {
    const TastPtr<TSQLSelectStatement> source = EveryPart();
    const TastPtr<TSQLSelectStatement> target = trees.Statement(u"select 1 from v");
    // The target starts with limits of its own, and with fewer items and blocks than the source,
    // so Assign has to overwrite as well as add.
    trees.SetRowLimits(*target, 0, u"4", u"Middle", u"4");
    target->Assign(*source);
    EXPECT_EQ(Written(*target), kEveryPart);

    // A source without parts takes the target's away.
    target->Assign(*trees.Statement(u"select c from v"));
    EXPECT_EQ(Written(*target), "Select c From v");

    const struct {
        TastPtr<TastNode> Source;
        TastPtr<TastNode> Target;
        const char* Written;
    } cases[] = {
        {trees.Substring(u"a", u"2", u"4"), NewNode<TinfSQLSubstringOperator>(trees.Context), "a[2,4]"},
        {trees.Constructor(u"Set", {u"1", u"2"}), NewNode<TinfSQLConctructorExpression>(trees.Context), "Set(1, 2)"},
        {trees.Collection(u"select a from t"), NewNode<TinfSQLCollectionSubquery>(trees.Context),
         "MultiSet(Select a From t)"},
        // From a plain scalar sub-query the collection takes the query and keeps its name.
        {trees.Expression(u"(select b from u)"), trees.Collection(u"select a from t"), "MultiSet(Select b From u)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Written);
        c.Target->Assign(*c.Source);
        EXPECT_EQ(Written(*c.Target), c.Written);
    }

    // The extender is also assigned on its own, from the parts of the source's first block, to
    // check the stored values rather than the written text.
    auto extender = NewNode<TinfSQLSubQuerySelectExpressionExtender>(trees.Context);
    extender->Assign(InformixHandTrees::BlockParts(*source));
    EXPECT_EQ(extender->SkipCount, u"10");
    EXPECT_EQ(extender->RowLimitCount, u"5");
    ASSERT_TRUE(extender->RowLimitKeyword);
    EXPECT_EQ(extender->RowLimitKeyword->Text(), u"First");
}

TEST_F(InformixExtendersTest, TheExtendersRefuseANodeOfAnotherClass) {
    // A bare column expression is neither a SELECT block nor a SELECT statement, the two kinds of
    // node these extenders are attached to.
    TastPtr<TSQLExpressionItem> expression = trees.Expression(u"a");
    TSQLBuilderFast builder;
    const TastPtr<TastExtender> extenders[] = {
        NewNode<TinfSQLSubQuerySelectExpressionExtender>(trees.Context),
        NewNode<TinfSQLSelectStatementExtender>(trees.Context),
    };
    for (const TastPtr<TastExtender>& extender : extenders) {
        SCOPED_TRACE(extender->ClassType().Name);
        // The refusal is an exception, not empty output, so an extender used with the wrong kind
        // of node shows up as soon as it is written.
        EXPECT_THROW(extender->BuildSQLForNode(*expression, builder, builder.MainQueryFormat()), EInvalidCast);
    }
}

} // namespace
} // namespace velmar::test
