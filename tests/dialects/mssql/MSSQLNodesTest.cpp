/*
 * Parses the common part of a SELECT, hangs SQL Server's own clauses on the extenders of its nodes
 * by hand, and compares the text the tree writes back. The New helpers of the fixture make
 * detached parts, the Parts helpers reach the extender that holds them, and a test joins the two
 * with Reset before it calls Written or WrittenPiped. Parts of a block (TOP, INTO), of a GROUP BY
 * list, of a FROM source, of an expression and of the whole statement (COMPUTE, FOR) sit on
 * different extenders, so a part must be set on the right node. The later tests take the same
 * trees through line layout, quoting, cloning, assignment and a node of the wrong class.
 */
#include "MSSQLHandTrees.h"

#include "dialects/ExtendedCommonTrees.h"
#include "dialects/mssql/MSSQLExtenders.h"
#include "dialects/mssql/MSSQLNodes.h"
#include "rtl/Exception.h"
#include "sql/SQLBuilder.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionOperation.h"
#include "sql/tree/FromGroup.h"
#include "sql/tree/QualifiedName.h"
#include "sql/tree/SelectItem.h"
#include "sql/tree/SubQueryTopPart.h"

#include <gtest/gtest.h>

#include <string>

namespace velmar::test {
namespace {

using mssql::TMSSQLCollate;
using mssql::TMSSQLExpressionItemExtender;
using mssql::TMSSQLFromSourceExtender;
using mssql::TMSSQLGroupByListExtender;
using mssql::TMSSQLGrouping;
using mssql::TMSSQLSelectStatementExtender;
using mssql::TMSSQLSubQuerySelectExpressionExtender;
using mssql::TSQLComputeClause;
using mssql::TSQLComputeItem;
using mssql::TSQLExpressionFulltextSearchItem;
using mssql::TSQLFromFullTextQuery;

using SelectExtender = TMSSQLSubQuerySelectExpressionExtender;
using StatementExtender = TMSSQLSelectStatementExtender;

// The case tables set the parts through the fixture's helpers.
class MSSQLNodesTest : public ::testing::Test {
public:
    // A new builder for each call, so no setting or text carries over from one comparison to the
    // next. This layout keeps the whole statement on one line.
    static std::string Written(TastNode& node) {
        TSQLBuilderFast builder;
        return Utf16ToUtf8(node.GetSQLText(builder));
    }
    // The same with the layout that puts each main part on its own line; the lines are joined with
    // \r\n, which the expected text has to spell out.
    static std::string WrittenPiped(TastNode& node) {
        TSQLBuilderPiped builder;
        return Utf16ToUtf8(node.GetSQLText(builder));
    }

    // The index picks the block of a union: 0 is the first or only SELECT, 1 the one after the
    // first Union. The statement is const, yet the extender comes back writable, and the tests set
    // parts through it.
    SelectExtender& SelectParts(const TSQLSelectStatement& statement, int index = 0) {
        return MSSQLHandTrees::ExtenderOf<SelectExtender>(MSSQLHandTrees::Block(statement, index));
    }
    // This extender hangs on the statement itself, not on a block, so a union has one COMPUTE and
    // one FOR for all its blocks.
    StatementExtender& StatementParts(const TSQLSelectStatement& statement) {
        return MSSQLHandTrees::ExtenderOf<StatementExtender>(statement);
    }
    // Reads the GROUP BY of the first block without a null check, so the statement must have been
    // parsed from a text that has one.
    TMSSQLGroupByListExtender& GroupByParts(const TSQLSelectStatement& statement) {
        return MSSQLHandTrees::ExtenderOf<TMSSQLGroupByListExtender>(*MSSQLHandTrees::Block(statement).GroupBy);
    }

    // The class passed as Top decides between a row count and a percentage; both come back as
    // TSQLSubQueryTopRows, the type the extender's Top is set from. Without ties, WithTies stays
    // null and nothing is written for it.
    template <class Top>
    TastPtr<TSQLSubQueryTopRows> NewTop(const char16_t* count, bool withTies) {
        TastPtr<Top> top = NewNode<Top>(trees.Context);
        // The count is parsed as an expression and not stored as a number, so brackets survive:
        // "(2)" is written as Top (2), "10" as Top 10.
        top->RowCount.Reset(trees.Expression(count));
        if (withTies) top->WithTies.Reset(NewNode<TSQLSubQueryTopWithTies>(trees.Context));
        return top;
    }
    // The function is a parsed name, not a function call; the brackets around the expression
    // appear only when the item is written, as in Sum(a).
    TastPtr<TSQLComputeItem> NewComputeItem(const char16_t* function, const char16_t* expression) {
        TastPtr<TSQLComputeItem> item = NewNode<TSQLComputeItem>(trees.Context);
        item->FunctionName.Reset(trees.NameOf<TSQLQualifiedName>(function));
        item->Expression.Reset(trees.Expression(expression));
        return item;
    }
    // Items are written in the order given, separated by commas. A null "by" leaves ByList null,
    // and then no By is written; otherwise the list holds that one expression.
    TastPtr<TSQLComputeClause> NewCompute(std::initializer_list<std::pair<const char16_t*, const char16_t*>> items,
                                          const char16_t* by) {
        TastPtr<TSQLComputeClause> compute = NewNode<TSQLComputeClause>(trees.Context);
        for (const auto& [function, expression] : items) compute->Add(NewComputeItem(function, expression));
        if (by != nullptr) {
            TastPtr<TSQLExpressionsList> list = NewNode<TSQLExpressionsList>(trees.Context);
            list->Add(trees.Expression(by));
            compute->ByList.Reset(std::move(list));
        }
        return compute;
    }
    // The flag asks for a blank before the token. The first keyword gets none, because the writer
    // of the statement separates the clause itself: with a blank on one line, with a line break in
    // the piped layout. So For, Xml, Auto gives "For Xml Auto".
    TastPtr<TastNodeWithList> NewTokens(std::initializer_list<const char16_t*> keywords) {
        TastPtr<TastNodeWithList> list = NewNode<TastNodeWithList>(trees.Context);
        bool first = true;
        for (const char16_t* keyword : keywords) {
            list->AddKeyword(keyword, !first);
            first = false;
        }
        return list;
    }
    // Only the opening bracket asks for a blank before it, which gives "With (NoLock)" with
    // nothing between the brackets and the hint.
    TastPtr<TastNodeWithList> NewHints(const char16_t* hint) {
        TastPtr<TastNodeWithList> hints = NewNode<TastNodeWithList>(trees.Context);
        hints->AddKeyword(u"With");
        hints->AddSymbol(u"(", true);
        hints->AddKeyword(hint);
        hints->AddSymbol(u")");
        return hints;
    }
    // The name goes through the identifier entry of the parser, so it must be a single identifier;
    // the cast takes the token out of the result.
    TastPtr<TMSSQLCollate> NewCollate(const char16_t* name) {
        TastPtr<TMSSQLCollate> collate = NewNode<TMSSQLCollate>(trees.Context);
        collate->CollationName.Reset(NodeCast<TastTokenIdentifier>(trees.Parse(TacParseEntry::Identifier, name)));
        return collate;
    }
    TastPtr<TSQLObjectColumn> NewColumn(const char16_t* name) {
        TastPtr<TSQLObjectColumn> column = NewNode<TSQLObjectColumn>(trees.Context);
        column->AddPartText(name);
        return column;
    }
    // A null column leaves Column unset, which is written as a star; a null count leaves out the
    // fourth argument altogether. The table and the search text are the same in every case.
    TastPtr<TSQLFromFullTextQuery> NewFullTextTable(const char16_t* keyword, const char16_t* column,
                                                    const char16_t* count) {
        TastPtr<TSQLFromFullTextQuery> source = NewNode<TSQLFromFullTextQuery>(trees.Context);
        source->Keyword.Reset(NewToken<TastTokenKeyword>(trees.Context, keyword));
        source->ObjectName.Reset(trees.NameOf<TSQLDatabaseObject>(u"dbo.docs"));
        if (column != nullptr) source->Column.Reset(NewColumn(column));
        source->SearchText.Reset(NewToken<TastTokenString>(trees.Context, u"'word'"));
        if (count != nullptr) source->TopCount.Reset(NewToken<TastTokenNumber>(trees.Context, count));
        return source;
    }
    // The token holds the literal as SQL spells it, outer quotes and doubled inner quote included,
    // so the writer must pass it on without escaping it again.
    TastPtr<TSQLExpressionFulltextSearchItem> NewSearch(const char16_t* keyword, const char16_t* column) {
        TastPtr<TSQLExpressionFulltextSearchItem> search = NewNode<TSQLExpressionFulltextSearchItem>(trees.Context);
        search->Keyword.Reset(NewToken<TastTokenKeyword>(trees.Context, keyword));
        if (column != nullptr) search->Column.Reset(NewColumn(column));
        search->SearchText.Reset(NewToken<TastTokenString>(trees.Context, u"'it''s'"));
        return search;
    }

    // Shared by all the helpers, which make their nodes in its Context. GoogleTest builds a new
    // fixture for each test, so tests do not share it, while the cases of one table do.
    MSSQLHandTrees trees;
};

// Without any part of SQL Server's own, each layout writes a statement as the common writer does.
TEST_F(MSSQLNodesTest, WithoutItsPartsAStatementIsWrittenAsTheCommonWriterWritesIt) {
    ExpectWrittenAsTheCommonWriterWritesThem(trees);
}

// Each case gives a name, a text with only the common parts, a step that sets SQL Server's parts
// on the parsed tree, and the text expected back.
TEST_F(MSSQLNodesTest, EachPartIsWrittenInItsPlace) {
    const WrittenCase<MSSQLNodesTest> cases[] = {
        {"TOP with ties and INTO", u"select a from t",
         [](MSSQLNodesTest& test, TSQLSelectStatement& statement) {
             // Both parts sit on the block, but are written apart: Top before the select list,
             // Into between the list and From.
             test.SelectParts(statement).Top.Reset(test.NewTop<TSQLSubQueryTopRows>(u"10", true));
             test.SelectParts(statement).Into.Reset(test.trees.NameOf<TSQLQualifiedName>(u"dbo.newtab"));
         },
         "Select Top 10 With Ties a Into dbo.newtab From t"},
        {"TOP PERCENT after DISTINCT", u"select distinct a from t",
         [](MSSQLNodesTest& test, TSQLSelectStatement& statement) {
             test.SelectParts(statement).Top.Reset(test.NewTop<TSQLSubQueryTopPercent>(u"5", false));
         },
         "Select Distinct Top 5 Percent a From t"},
        {"INTO without FROM", u"select 1 from t",
         [](MSSQLNodesTest& test, TSQLSelectStatement& statement) {
             // The text is parsed with a FROM, which is then dropped, so Into has to be written
             // with no From clause to lead up to.
             MSSQLHandTrees::Block(statement).FromClause.Reset();
             test.SelectParts(statement).Into.Reset(test.trees.NameOf<TSQLQualifiedName>(u"tmp_copy"));
         },
         "Select 1 Into tmp_copy"},
        {"each block of a union its own TOP", u"select a from t Union select b from u",
         [](MSSQLNodesTest& test, TSQLSelectStatement& statement) {
             // Only the second block gets a Top; the first one's stays null and its text must not
             // change.
             test.SelectParts(statement, 1).Top.Reset(test.NewTop<TSQLSubQueryTopRows>(u"(2)", false));
         },
         "Select a From t Union Select Top (2) b From u"},
        {"GROUP BY ALL WITH CUBE", u"select a, b, Count(*) from t group by a, b",
         [](MSSQLNodesTest& test, TSQLSelectStatement& statement) {
             // One extender writes on both sides of the list: All before the first expression,
             // With Cube after the last.
             test.GroupByParts(statement).All = true;
             test.GroupByParts(statement).Grouping = TMSSQLGrouping::Cube;
         },
         "Select a, b, Count(*) From t Group By All a, b With Cube"},
        {"GROUP BY WITH ROLLUP, then HAVING", u"select a, Count(*) from t group by a having Count(*) > 1",
         [](MSSQLNodesTest& test, TSQLSelectStatement& statement) {
             // With Rollup belongs to the list, so it comes before the Having that was already in
             // the parsed text.
             test.GroupByParts(statement).Grouping = TMSSQLGrouping::Rollup;
         },
         "Select a, Count(*) From t Group By a With Rollup Having Count(*) > 1"},
        {"COMPUTE with BY, after ORDER BY", u"select a, b, c from t order by c",
         [](MSSQLNodesTest& test, TSQLSelectStatement& statement) {
             // The names are given as "sum" and "COUNT" and come out as Sum and Count: a known
             // aggregate takes the writer's spelling, whatever case it was given in.
             test.StatementParts(statement).Compute.Reset(test.NewCompute({{u"sum", u"a"}, {u"COUNT", u"b"}}, u"c"));
         },
         "Select a, b, c From t Order By c Compute Sum(a), Count(b) By c"},
        {"COMPUTE of a name no aggregate list holds", u"select a from t",
         [](MSSQLNodesTest& test, TSQLSelectStatement& statement) {
             // A name the writer does not know keeps the letters it was given, so stdev stays in
             // lower case where sum would become Sum.
             test.StatementParts(statement).Compute.Reset(test.NewCompute({{u"stdev", u"a + 1"}}, nullptr));
         },
         "Select a From t Compute stdev(a + 1)"},
        {"FOR XML after COMPUTE", u"select a from t",
         [](MSSQLNodesTest& test, TSQLSelectStatement& statement) {
             test.StatementParts(statement).Compute.Reset(test.NewCompute({{u"max", u"a"}}, nullptr));
             test.StatementParts(statement).ForClause.Reset(test.NewTokens({u"For", u"Xml", u"Auto"}));
         },
         "Select a From t Compute Max(a) For Xml Auto"},
        {"FOR BROWSE alone", u"select a from t",
         [](MSSQLNodesTest& test, TSQLSelectStatement& statement) {
             test.StatementParts(statement).ForClause.Reset(test.NewTokens({u"For", u"Browse"}));
         },
         "Select a From t For Browse"},
        {"table hints after the alias", u"select x.a from t x, u",
         [](MSSQLNodesTest& test, TSQLSelectStatement& statement) {
             // Hints belong to each source, not to the clause: the first source has an alias,
             // which they follow, and the second has none, so they follow its name.
             TSQLFromClause& from = *MSSQLHandTrees::Block(statement).FromClause;
             MSSQLHandTrees::ExtenderOf<TMSSQLFromSourceExtender>(*from.GetItem(0))
                 .Hints.Reset(test.NewHints(u"NoLock"));
             MSSQLHandTrees::ExtenderOf<TMSSQLFromSourceExtender>(*from.GetItem(1))
                 .Hints.Reset(test.NewHints(u"Index"));
         },
         "Select x.a From t x With (NoLock), u With (Index)"},
        {"COLLATE after a selected and a compared expression", u"select a from t where b = 'x'",
         [](MSSQLNodesTest& test, TSQLSelectStatement& statement) {
             // The casts rely on the shape of this text: the only select item is an expression,
             // and the condition is a binary operator whose Operand is its left side, b. The
             // collation therefore lands before the equals sign and not after 'x'.
             TSQLSubQuerySelectExpression& block = MSSQLHandTrees::Block(statement);
             TSQLExpressionItem& selected =
                 *NodeCast<TSQLSelectItemExpression>(*block.SelectItems->GetItem(0)).Expression;
             MSSQLHandTrees::ExtenderOf<TMSSQLExpressionItemExtender>(selected).Collate.Reset(
                 test.NewCollate(u"Latin1_General_CI_AS"));
             TSQLExpressionItem& compared = *NodeCast<TSQLExpressionOperatorBinary>(*block.Where).Operand;
             MSSQLHandTrees::ExtenderOf<TMSSQLExpressionItemExtender>(compared).Collate.Reset(
                 test.NewCollate(u"SQL_Latin1_General_CP1_CS_AS"));
         },
         "Select a Collate Latin1_General_CI_AS From t Where b Collate SQL_Latin1_General_CP1_CS_AS = 'x'"},
    };
    ExpectWrittenCases<MSSQLNodesTest>(*this, cases);
}

// With the main parts on lines of their own, INTO, COMPUTE and FOR are main parts.
TEST_F(MSSQLNodesTest, IntoComputeAndForStartLinesOfTheirOwn) {
    const TastPtr<TSQLSelectStatement> statement = trees.Statement(u"select a from t");
    SelectParts(*statement).Top.Reset(NewTop<TSQLSubQueryTopRows>(u"1", false));
    SelectParts(*statement).Into.Reset(trees.NameOf<TSQLQualifiedName>(u"x"));
    StatementParts(*statement).Compute.Reset(NewCompute({{u"sum", u"a"}}, nullptr));
    StatementParts(*statement).ForClause.Reset(NewTokens({u"For", u"Browse"}));
    // Top is not a main part: it stays on the line of Select, while Into, Compute and For each
    // begin a new one.
    EXPECT_EQ(WrittenPiped(*statement), "Select Top 1 a\r\nInto x\r\nFrom t\r\nCompute Sum(a)\r\nFor Browse");
}

// A collation's name is a server word: the main window, which quotes every name, leaves it as it stands.
TEST_F(MSSQLNodesTest, ACollationNameIsNeverQuoted) {
    const TastPtr<TSQLSelectStatement> statement = trees.Statement(u"select a from t");
    TSQLExpressionItem& selected =
        *NodeCast<TSQLSelectItemExpression>(*MSSQLHandTrees::Block(*statement).SelectItems->GetItem(0)).Expression;
    MSSQLHandTrees::ExtenderOf<TMSSQLExpressionItemExtender>(selected).Collate.Reset(
        NewCollate(u"Latin1_General_CI_AS"));
    // Written makes a builder with default settings, so this test needs its own to turn quoting
    // on. The quotes around a and t prove that the setting took effect.
    TSQLBuilderFast builder;
    builder.SetQuoteIdentifiers(TacIdentQuotation::icAll);
    EXPECT_EQ(Utf16ToUtf8(statement->GetSQLText(builder)), "Select \"a\" Collate Latin1_General_CI_AS From \"t\"");
}

TEST_F(MSSQLNodesTest, FullTextSourcesAndPredicatesWriteStarForNoColumn) {
    const struct {
        TastPtr<TastNode> Node;
        const char* Written;
    } cases[] = {
        {NewFullTextTable(u"ContainsTable", nullptr, nullptr), "ContainsTable(dbo.docs,*,'word')"},
        {NewFullTextTable(u"FreeTextTable", u"body", u"10"), "FreeTextTable(dbo.docs,body,'word',10)"},
        {NewSearch(u"Contains", nullptr), "Contains(*,'it''s')"},
        {NewSearch(u"FreeText", u"body"), "FreeText(body,'it''s')"},
    };
    // The clone is written as well as the original, since a column or count that is null must stay
    // null in the copy: otherwise the star or the missing fourth argument would change.
    for (const auto& c : cases) {
        EXPECT_EQ(Written(*c.Node), c.Written);
        const TastPtr<TastNode> clone = c.Node->Clone(trees.Context);
        EXPECT_EQ(Written(*clone), c.Written);
    }
}

// The full-text table is a FROM source like any other: its alias and hints follow the brackets.
TEST_F(MSSQLNodesTest, AFullTextTableTakesAnAliasAndHints) {
    TastPtr<TSQLFromFullTextQuery> source = NewFullTextTable(u"ContainsTable", u"body", nullptr);
    TastPtr<TSQLAliasObjectAlias> alias = NewNode<TSQLAliasObjectAlias>(trees.Context);
    // With AsWritten set the alias comes out as "As k"; the alias parsed from "t x" in the table
    // of cases comes out without As.
    alias->AsWritten = true;
    alias->AliasName.Reset(NodeCast<TastTokenIdentifier>(trees.Parse(TacParseEntry::Identifier, u"k")));
    source->Alias.Reset(std::move(alias));
    // The provider registers this extender for TSQLFromSource. The node here is a
    // TSQLFromFullTextQuery made by hand, not by the parser, and it must carry the extender too,
    // or there would be nothing to hold the hints.
    MSSQLHandTrees::ExtenderOf<TMSSQLFromSourceExtender>(*source).Hints.Reset(NewHints(u"NoLock"));
    EXPECT_EQ(Written(*source), "ContainsTable(dbo.docs,body,'word') As k With (NoLock)");
}

// The predicate has no comparison operator, so the node itself has to report that it is a
// condition.
TEST_F(MSSQLNodesTest, AFullTextPredicateIsACondition) { EXPECT_TRUE(NewSearch(u"Contains", u"body")->IsCondition()); }

// A clone is written as the original and holds copies of every part, none shared.
TEST_F(MSSQLNodesTest, ClonesCarryEveryPart) {
    // One statement with a part on the block, the list, the source and the statement, so that an
    // extender left out of cloning shows up as missing text.
    const TastPtr<TSQLSelectStatement> statement = trees.Statement(u"select a from t group by a");
    SelectParts(*statement).Top.Reset(NewTop<TSQLSubQueryTopPercent>(u"50", true));
    SelectParts(*statement).Into.Reset(trees.NameOf<TSQLQualifiedName>(u"db.dbo.copy"));
    GroupByParts(*statement).All = true;
    GroupByParts(*statement).Grouping = TMSSQLGrouping::Rollup;
    StatementParts(*statement).Compute.Reset(NewCompute({{u"avg", u"a"}}, u"a"));
    StatementParts(*statement).ForClause.Reset(NewTokens({u"For", u"Xml", u"Raw"}));
    MSSQLHandTrees::ExtenderOf<TMSSQLFromSourceExtender>(*MSSQLHandTrees::Block(*statement).FromClause->GetItem(0))
        .Hints.Reset(NewHints(u"TabLock"));

    const TastPtr<TastNode> clone = statement->Clone(trees.Context);
    const char* written = "Select Top 50 Percent With Ties a Into db.dbo.copy From t With (TabLock) Group By All a "
                          "With Rollup Compute Avg(a) By a For Xml Raw";
    EXPECT_EQ(Written(*statement), written);
    EXPECT_EQ(Written(*clone), written);
    const auto& copy = NodeCast<TSQLSelectStatement>(*clone);
    // Equal text would not reveal a part that both trees point to, so the pointers are compared
    // too. The GROUP BY flags and the table hints are checked through the text alone.
    EXPECT_NE(SelectParts(copy).Top.Get(), SelectParts(*statement).Top.Get());
    EXPECT_NE(SelectParts(copy).Into.Get(), SelectParts(*statement).Into.Get());
    EXPECT_NE(StatementParts(copy).Compute.Get(), StatementParts(*statement).Compute.Get());
    EXPECT_NE(StatementParts(copy).ForClause.Get(), StatementParts(*statement).ForClause.Get());
}

// Assigning a GROUP BY list, or its extender alone, copies the ALL flag and the CUBE or ROLLUP choice.
TEST_F(MSSQLNodesTest, AssigningAGroupByListCopiesAllAndTheGrouping) {
    const TastPtr<TSQLSelectStatement> source = trees.Statement(u"select a from t group by a");
    GroupByParts(*source).All = true;
    GroupByParts(*source).Grouping = TMSSQLGrouping::Cube;

    // The target starts with other expressions and no flags: b and c must be gone afterwards,
    // which shows that Assign replaces the list instead of adding to it.
    const TastPtr<TSQLSelectStatement> target = trees.Statement(u"select a from t group by b, c");
    MSSQLHandTrees::Block(*target).GroupBy->Assign(*MSSQLHandTrees::Block(*source).GroupBy);
    EXPECT_EQ(Written(*target), "Select a From t Group By All a With Cube");

    // This extender belongs to no list, so the values can only have come through its own Assign.
    TastPtr<TMSSQLGroupByListExtender> extender = NewNode<TMSSQLGroupByListExtender>(trees.Context);
    extender->Assign(GroupByParts(*source));
    EXPECT_TRUE(extender->All);
    EXPECT_EQ(extender->Grouping, TMSSQLGrouping::Cube);
}

// Calls the extender directly with a node that is not a SELECT block. It must throw EInvalidCast
// instead of writing the parts of a block around a plain expression.
TEST_F(MSSQLNodesTest, TheSelectBlockExtenderRefusesAnotherNode) {
    TastPtr<SelectExtender> extender = NewNode<SelectExtender>(trees.Context);
    TastPtr<TSQLExpressionItem> expression = trees.Expression(u"a");
    TSQLBuilderFast builder;
    EXPECT_THROW(extender->BuildSQLForNode(*expression, builder, builder.MainQueryFormat()), EInvalidCast);
}

} // namespace
} // namespace velmar::test
