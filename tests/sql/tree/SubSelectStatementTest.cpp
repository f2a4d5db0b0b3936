/*
 * Builds SELECT statements node by node and checks the SQL written for them, along with cloning,
 * subquery replacement, statistics and proxies that make their statement on demand. Small
 * factories put together blocks and chains, the tests hang further parts on them, and the
 * fixture's Written renders the tree through the shared builder. Format changes stay in that
 * builder for the rest of a test, so they must come before the rendering they are meant for. Nodes
 * are handed over by moving their pointers, so a raw pointer needed later is taken before the
 * move.
 */
#include "sql/tree/SubSelectStatement.h"

#include "SourcesTestTrees.h"
#include "rtl/Exception.h"
#include "sql/tree/GroupByList.h"
#include "sql/tree/OrderByClause.h"
#include "sql/tree/SelectItem.h"
#include "sql/tree/StatsObjects.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubQuerySelectMode.h"
#include "sql/tree/WithClause.h"

#include "support/SmallStackThread.h"

#include <stdexcept>

namespace velmar {
namespace {

using test::TestExpression;

// A statement made by the query builder's model: a SELECT block reading the model's table.
class TestProxy : public TSQLSubSelectStatementProxy {
    VELMAR_NODE_CLASS(TestProxy, TSQLSubSelectStatementProxy)
    std::u16string Table = u"model";
    bool FailWriting = false;
    // Mutable, because CreateStatement is const yet has to leave a trace of its calls for the
    // tests.
    mutable int Made = 0;
    // Weak, so that watching the statement does not keep it alive: Get returns null once the last
    // owner has let go.
    mutable TacWeakRef<TSQLSubSelectStatement> LastMade;

    // Defined further down, since it needs MakeBlock, which is not declared yet at this point.
    TastPtr<TSQLSubSelectStatement> CreateStatement(TacBaseSQLContext& context) const override;

protected:
    explicit TestProxy(TacBaseSQLContext& context) : TSQLSubSelectStatementProxy(context) {}
};

// Makes its statement as a copy of a kept one and reads the copy before handing it out, as the query
// builder's proxies do.
class CopyingProxy : public TSQLSubSelectStatementProxy {
    VELMAR_NODE_CLASS(CopyingProxy, TSQLSubSelectStatementProxy)
    TastPtr<TSQLSubSelectStatement> Kept;
    // Starts at -1 to tell a proxy that was never asked from one whose copy came out with 0 items.
    mutable int ItemsSeen = -1;

    TastPtr<TSQLSubSelectStatement> CreateStatement(TacBaseSQLContext& context) const override {
        TastPtr<TSQLSubSelectStatement> copy;
        // This can run while the tree holding the proxy is itself being cloned. The copy has to be
        // complete when CloneApart returns, because the next statement already counts its items.
        TastNodeBase::CloneApart([&] { copy = Kept->Clone(context); });
        ItemsSeen = copy->GetCount();
        return copy;
    }

protected:
    explicit CopyingProxy(TacBaseSQLContext& context) : TSQLSubSelectStatementProxy(context) {}
};

// Raises while it is written.
class FailingExpression : public TSQLExpressionItem {
    VELMAR_NODE_CLASS(FailingExpression, TSQLExpressionItem)
    void DoBuildSQL(TSQLBuilder& /*builder*/, const TSQLBuilderSelectFormat& /*format*/) override {
        throw std::runtime_error("write failed");
    }

protected:
    explicit FailingExpression(TacBaseSQLContext& context) : TSQLExpressionItem(context) {}
};

// A query expression that is neither a SELECT block nor a chain.
class OtherQueryExpression : public TSQLSubQueryExpression {
    VELMAR_NODE_CLASS(OtherQueryExpression, TSQLSubQueryExpression)

protected:
    explicit OtherQueryExpression(TacBaseSQLContext& context) : TSQLSubQueryExpression(context) {}
};

// A dialect that writes a row limit after the select mode and a locking clause at the end of a SELECT block.
class LimitingExtender : public TastExtender {
    VELMAR_NODE_CLASS(LimitingExtender, TastExtender)
    void BuildSQLForNode(TastNode& node, TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override {
        auto& block = NodeCast<TSQLSubQuerySelectExpression>(node);
        builder.AppendKeyword(u"Select");
        // Covers the select mode, the row limit and the list. The matching EndBlock comes before
        // the From part, so that the later main parts start at the outer indent again.
        builder.BeginBlock(format.IndentInPart());
        block.BuildSelectMode(builder, format);
        builder.RequestSpace(3);
        builder.AppendKeywordAndSpace(u"Top", 3);
        builder.AppendNumber(u"10");
        block.BuildSelectList(builder, format);
        builder.EndBlock();
        block.BuildFromPart(builder, format);
        block.BuildWherePart(builder, format);
        block.BuildGroupByPart(builder, format);
        block.BuildHavingPart(builder, format);
        block.BuildOrderByPart(builder, format);
        // Follows the same switch as the main parts: a line break before For when they start new
        // lines, otherwise one space.
        builder.NewLineOrSpace(format.MainPartsFromNewLine(), 1);
        builder.AppendKeywordAndSpace(u"For", 3);
        builder.AppendKeyword(u"Update");
    }

protected:
    explicit LimitingExtender(TacBaseSQLContext& context) : TastExtender(context) {}
};

// Gives a block with a From clause of one table and neither mode nor select list, which is why the
// expected texts read "Select From a". It is a free function because TestProxy and DeepQuery need
// it outside the fixture.
TastPtr<TSQLSubQuerySelectExpression> MakeBlock(TacBaseSQLContext& context, const std::u16string& table) {
    TastPtr<TSQLSubQuerySelectExpression> block = NewNode<TSQLSubQuerySelectExpression>(context);
    block->FromClause.Reset(NewNode<TSQLFromClause>(context));
    TastPtr<TSQLFromObject> from = NewNode<TSQLFromObject>(context);
    from->ObjectName.Reset(NewNode<TSQLDatabaseObject>(context));
    from->ObjectName->AddName(table, false);
    block->FromClause->Add(std::move(from));
    return block;
}

TastPtr<TSQLSubSelectStatement> TestProxy::CreateStatement(TacBaseSQLContext& context) const {
    // Counted before anything is built, so a statement whose writing fails later is counted too.
    ++Made;
    TastPtr<TSQLSubSelectStatement> statement = NewNode<TSQLSubSelectStatement>(context);
    TastPtr<TSQLSubQuerySelectExpression> block = MakeBlock(context, Table);
    // Placed in the Where part, so creation succeeds and the exception comes up in the middle of
    // writing, when the statement already exists.
    if (FailWriting) block->Where.Reset(NewNode<FailingExpression>(context));
    statement->Add(std::move(block));
    LastMade = statement.get();
    return statement;
}

class SubSelectStatementTest : public test::SourcesTreeTest {
protected:
    TastPtr<TSQLSubQuerySelectExpression> MakeBlock(const std::u16string& table) {
        // The qualifier is needed: inside the class the plain name finds this one-argument member,
        // which hides the free function.
        return velmar::MakeBlock(context, table);
    }

    // SELECT DISTINCT a, b FROM t WHERE w GROUP BY a HAVING h ORDER BY b DESC
    TastPtr<TSQLSubQuerySelectExpression> MakeFullBlock() {
        TastPtr<TSQLSubQuerySelectExpression> block = MakeBlock(u"t");
        block->SelectMode.Reset(NewNode<TSQLSubQuerySelectModeDistinct>(context));
        block->SelectItems.Reset(NewNode<TSQLSelectItems>(context));
        for (const char16_t* name : {u"a", u"b"}) {
            TastPtr<TSQLSelectItemExpression> item = NewNode<TSQLSelectItemExpression>(context);
            item->Expression.Reset(MakeExpression(name));
            block->SelectItems->Add(std::move(item));
        }
        block->Where.Reset(MakeExpression(u"w"));
        block->GroupBy.Reset(NewNode<TSQLGroupByList>(context));
        block->GroupBy->Add(MakeExpression(u"a"));
        block->Having.Reset(MakeExpression(u"h"));
        block->OrderBy.Reset(NewNode<TSQLOrderByClause>(context));
        TastPtr<TSQLOrderByItem> order = NewNode<TSQLOrderByItem>(context);
        order->Expression.Reset(MakeExpression(u"b"));
        // Shows as the trailing "Desc" in the expected texts.
        order->Descending = true;
        block->OrderBy->Add(std::move(order));
        return block;
    }

    // Three blocks joined by the operators; the third's operator is Except.
    TastPtr<TSQLSubSelectStatement> MakeChain(TastPtr<TSQLSubQueryExpression> second) {
        TastPtr<TSQLSubSelectStatement> statement = NewNode<TSQLSubSelectStatement>(context);
        TastPtr<TSQLSubQuerySelectExpression> first = MakeBlock(u"a");
        // A marker that must stay invisible: if a chain wrote the operator of its first item,
        // Intersect would turn up in the expected text.
        first->OperatorText = u"Intersect";
        statement->Add(std::move(first));
        // Keeps whatever operator and All flag the caller gave it, so each test chooses how the
        // middle item is joined.
        statement->Add(std::move(second));
        TastPtr<TSQLSubQuerySelectExpression> third = MakeBlock(u"c");
        third->OperatorText = u"Except";
        statement->Add(std::move(third));
        return statement;
    }
};

// One layout of the block from MakeFullBlock: the format settings to apply and the exact text they
// must give.
struct BlockCase {
    const char* Name;
    bool MainPartsFromNewLine;
    bool NewLineAfterPartKeywords;
    // Spaces put before contents that start a new line. With 4, a break after the keyword gives
    // "FROM", then four spaces and "t". Where nothing inside a part breaks, the value leaves no
    // trace in the text.
    int IndentInPart;
    // Breaks after an item's comma, not before the first item: "Distinct a," stays on the keyword
    // line and b follows on the next, indented by IndentInPart.
    bool ItemsOnTheirOwnLines;
    TacKeywordFormat KeywordCase;
    const char* Expected;
};

// All rows render the same tree, so their texts differ in line breaks, indents and keyword case
// alone. Names such as a and t keep their case even when the keywords are written in upper or
// lower case.
const BlockCase kBlockCases[] = {
    {"defaults", true, false, 2, false, TacKeywordFormat::akfFirstUpper,
     "Select Distinct a, b\nFrom t\nWhere w\nGroup By a\nHaving h\nOrder By b Desc"},
    {"one line", false, false, 2, false, TacKeywordFormat::akfFirstUpper,
     "Select Distinct a, b From t Where w Group By a Having h Order By b Desc"},
    {"lower case", false, false, 2, false, TacKeywordFormat::akfLowerCase,
     "select distinct a, b from t where w group by a having h order by b desc"},
    {"contents on their own lines", true, true, 2, false, TacKeywordFormat::akfFirstUpper,
     "Select Distinct\n  a, b\nFrom\n  t\nWhere\n  w\nGroup By\n  a\nHaving\n  h\nOrder By\n  b Desc"},
    {"contents indented by four", false, true, 4, false, TacKeywordFormat::akfUpperCase,
     "SELECT DISTINCT\n    a, b FROM\n    t WHERE\n    w GROUP BY\n    a HAVING\n    h ORDER BY\n    b DESC"},
    {"select items on their own lines", true, false, 2, true, TacKeywordFormat::akfFirstUpper,
     "Select Distinct a,\n  b\nFrom t\nWhere w\nGroup By a\nHaving h\nOrder By b Desc"},
};

class SelectBlockWritingTest : public SubSelectStatementTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(SelectBlockWritingTest, WritesItsPartsAsTheFormatSays) {
    const BlockCase& c = GetParam();
    // Has to be a reference: the setters below must reach the format inside the builder that
    // Written uses, and a copy would lose them.
    TSQLBuilderSelectFormat& format = builder.MainQueryFormat();
    format.SetMainPartsFromNewLine(c.MainPartsFromNewLine);
    format.SetNewLineAfterPartKeywords(c.NewLineAfterPartKeywords);
    format.SetIndentInPart(c.IndentInPart);
    format.SelectListFormat().SetNewLineAfterItem(c.ItemsOnTheirOwnLines);
    builder.SetKeywordFormat(c.KeywordCase);
    EXPECT_EQ(Written(*MakeFullBlock()), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Formats, SelectBlockWritingTest, ::testing::ValuesIn(kBlockCases), test::CaseName<BlockCase>);

TEST_F(SubSelectStatementTest, AnExtenderPlacesItsClausesAmongThePartWriters) {
    // Registered for the class of the block, not for one node, so the tree is built as in the
    // other tests and just its writing changes. Top 10 then lands between Distinct and the list,
    // and For Update after the Order By part.
    provider.RegisterExtender(TSQLSubQuerySelectExpression::StaticClass(), LimitingExtender::StaticClass());
    TastPtr<TSQLSubQuerySelectExpression> block = MakeFullBlock();
    EXPECT_EQ(Written(*block),
              "Select Distinct Top 10 a, b\nFrom t\nWhere w\nGroup By a\nHaving h\nOrder By b Desc\nFor Update");
}

TEST_F(SubSelectStatementTest, ABlockWritesOnlyThePartsItHas) {
    TastPtr<TSQLSubQuerySelectExpression> block = NewNode<TSQLSubQuerySelectExpression>(context);
    // With no parts at all the keyword stands alone, without a trailing space or line break.
    EXPECT_EQ(Written(*block), "Select");
    block->Where.Reset(MakeExpression(u"w"));
    EXPECT_EQ(Written(*block), "Select\nWhere w");

    // Pairs a mode class with its text. Holding the class as a value lets one loop create all four
    // modes at run time.
    struct Mode {
        const TastNodeClass* Class;
        const char* Expected;
    };
    for (const Mode& mode : {Mode{&TSQLSubQuerySelectModeAll::StaticClass(), "Select All\nWhere w"},
                             Mode{&TSQLSubQuerySelectModeDistinct::StaticClass(), "Select Distinct\nWhere w"},
                             Mode{&TSQLSubQuerySelectModeDistinctRow::StaticClass(), "Select DistinctRow\nWhere w"},
                             Mode{&TSQLSubQuerySelectModeUnique::StaticClass(), "Select Unique\nWhere w"}}) {
        // Create returns a general node, hence the cast. Reset replaces the mode of the previous
        // pass, so the same block serves for every case and its Where part stays in place.
        block->SelectMode.Reset(NodeCast<TSQLSubQuerySelectMode>(mode.Class->Create(context)));
        EXPECT_EQ(Written(*block), mode.Expected);
    }
}

TEST_F(SubSelectStatementTest, AChainWritesTheOperatorsOfItsLaterItemsOnly) {
    TastPtr<TSQLSubQuerySelectExpression> second = MakeBlock(u"b");
    // The flag belongs to the second item and therefore affects the join between a and b: "Union
    // All" there, a plain "Except" before c.
    second->All = true;
    TastPtr<TSQLSubSelectStatement> statement = MakeChain(std::move(second));
    EXPECT_EQ(Written(*statement), "Select\nFrom a\nUnion All\nSelect\nFrom b\nExcept\nSelect\nFrom c");
    // The same tree is rendered again under other settings, which shows that the layout comes from
    // the builder and nothing of the first writing stays in the nodes.
    builder.MainQueryFormat().SetMainPartsFromNewLine(false);
    builder.SetKeywordFormat(TacKeywordFormat::akfUpperCase);
    EXPECT_EQ(Written(*statement), "SELECT FROM a UNION ALL SELECT FROM b EXCEPT SELECT FROM c");
}

TEST_F(SubSelectStatementTest, ANestedChainIsBracketedAfterItsOperator) {
    TastPtr<TSQLSubQueryExpressions> nested = NewNode<TSQLSubQueryExpressions>(context);
    // Set on the nested chain as an item of the outer one, so Minus comes before the opening
    // bracket. Inside the brackets b2 brings its own Union, and b1, being first there, writes
    // none.
    nested->OperatorText = u"Minus";
    nested->Add(MakeBlock(u"b1"));
    nested->Add(MakeBlock(u"b2"));
    TastPtr<TSQLSubSelectStatement> statement = MakeChain(std::move(nested));
    builder.MainQueryFormat().SetMainPartsFromNewLine(false);
    EXPECT_EQ(Written(*statement), "Select From a Minus (Select From b1 Union Select From b2) Except Select From c");
}

TEST_F(SubSelectStatementTest, AStatementWritesItsWithClauseFirst) {
    TastPtr<TSQLWithClause> with = NewNode<TSQLWithClause>(context);
    for (const char16_t* name : {u"x", u"y"}) {
        TastPtr<TSQLWithClauseItem> item = NewNode<TSQLWithClauseItem>(context);
        item->Name.Reset(TastTokenIdentifier::CreateWithCase(context, name, false));
        item->Query.Reset(NewNode<TSQLSubSelectStatement>(context));
        item->Query->Add(MakeBlock(u"t"));
        with->Add(std::move(item));
    }
    // Column aliases go to the first item alone, so one text covers both forms: "x(a, b) As" and
    // "y As".
    auto& first = NodeCast<TSQLWithClauseItem>(*with->GetItem(0));
    first.ColumnAliases.Reset(NewNode<TastAliasExpressionsList>(context));
    first.ColumnAliases->AddIdentifier(u"a");
    first.ColumnAliases->AddIdentifier(u"b");

    TastPtr<TSQLSubSelectStatement> statement = NewNode<TSQLSubSelectStatement>(context);
    statement->WithClause.Reset(std::move(with));
    statement->Add(MakeBlock(u"x"));
    // Queries in the With clause have their own format. Turning line breaks off here keeps
    // "(Select From t)" on one line while the main query still breaks before From.
    builder.CTESubQueryFormat().SetMainPartsFromNewLine(false);
    EXPECT_EQ(Written(*statement), "With x(a, b) As (Select From t),\n  y As (Select From t)\nSelect\nFrom x");

    statement->WithClause->RecursiveKeyword.Reset(NewToken<TastTokenKeyword>(context, u"Recursive"));
    // Joins the main parts into one line, yet the With items keep their break after the comma and
    // the indent of two, as this setting does not govern them.
    builder.MainQueryFormat().SetMainPartsFromNewLine(false);
    builder.SetKeywordFormat(TacKeywordFormat::akfUpperCase);
    EXPECT_EQ(Written(*statement), "WITH RECURSIVE x(a, b) AS (SELECT FROM t),\n  y AS (SELECT FROM t) SELECT FROM x");
}

TEST_F(SubSelectStatementTest, AStatementIndentsItselfByTheGlobalIndent) {
    TastPtr<TSQLSubSelectStatement> statement = NewNode<TSQLSubSelectStatement>(context);
    statement->Add(MakeFullBlock());
    // Applies to lines opened by a break: From and the parts after it move in by 4 spaces, while
    // the first line starts at column 0, since no break comes before it.
    builder.MainQueryFormat().SetIndentGlobal(4);
    EXPECT_EQ(Written(*statement),
              "Select Distinct a, b\n    From t\n    Where w\n    Group By a\n    Having h\n    Order By b Desc");
}

TEST_F(SubSelectStatementTest, ACloneWritesTheSameAndSurvivesItsSource) {
    TastPtr<TSQLSubSelectStatement> statement = MakeChain(MakeFullBlock());
    // An empty clause, so that cloning also meets a With clause that has no items.
    statement->WithClause.Reset(NewNode<TSQLWithClause>(context));
    // Kept as the reference before anything is changed; both later checks of the copy compare with
    // it.
    const std::string text = Written(*statement);
    // Declared before the copy, so it is destroyed after it and the copy's nodes never outlive the
    // context they belong to.
    TacBaseSQLContext other;
    TastPtr<TSQLSubSelectStatement> copy = statement->Clone(other);
    EXPECT_EQ(Written(*copy), text);
    EXPECT_NE(copy->GetItem(1), statement->GetItem(1));
    EXPECT_EQ(&copy->GetItem(1)->Context(), &other);

    // Changing the source first, then freeing it, catches two ways of sharing: a Where part common
    // to both trees would vanish from the copy's text, and a borrowed node would be gone after the
    // reset.
    NodeCast<TSQLSubQuerySelectExpression>(*statement->GetItem(1)).Where.Reset();
    statement.reset();
    EXPECT_EQ(Written(*copy), text);
}

TEST_F(SubSelectStatementTest, TheFirstSelectIsFoundInsideNestedChains) {
    TastPtr<TSQLSubQueryExpressions> nested = NewNode<TSQLSubQueryExpressions>(context);
    TastPtr<TSQLSubQueryExpressions> empty = NewNode<TSQLSubQueryExpressions>(context);
    TastPtr<TSQLSubQuerySelectExpression> inner = MakeBlock(u"b");
    TSQLSubQuerySelectExpression* expected = inner.get();
    // The empty chain goes in front on purpose. The search has to pass over it and go on to the
    // next item of the nested chain, which gives b and not c.
    nested->Add(std::move(empty));
    nested->Add(std::move(inner));
    TastPtr<TSQLSubSelectStatement> statement = NewNode<TSQLSubSelectStatement>(context);
    // A statement without items has no first SELECT and answers null.
    EXPECT_EQ(statement->GetFirstSelect(), nullptr);
    statement->Add(std::move(nested));
    statement->Add(MakeBlock(u"c"));
    EXPECT_EQ(statement->GetFirstSelect(), expected);

    TastPtr<TSQLSubSelectStatement> other = NewNode<TSQLSubSelectStatement>(context);
    // Unlike an empty chain, an item of another kind ends the search: the result is null although
    // the next item is a SELECT block.
    other->Add(NewNode<OtherQueryExpression>(context));
    other->Add(MakeBlock(u"c"));
    // A chain led by a block of another kind (a VALUES list) has no first SELECT.
    EXPECT_EQ(other->GetFirstSelect(), nullptr);
}

TEST_F(SubSelectStatementTest, AProxyWritesAFreshStatementEachTimeAndFreesIt) {
    TastPtr<TestProxy> proxy = NewNode<TestProxy>(context);
    builder.MainQueryFormat().SetMainPartsFromNewLine(false);
    EXPECT_EQ(Written(*proxy), "Select From model");
    EXPECT_EQ(proxy->Made, 1);
    // Null already here, so the statement made for this writing was released by the time the text
    // was returned.
    EXPECT_EQ(proxy->LastMade.Get(), nullptr);
    // Changed between two writings to show that the text is not kept: the second call asks for a
    // new statement, which reads the new table name.
    proxy->Table = u"changed";
    EXPECT_EQ(Written(*proxy), "Select From changed");
    EXPECT_EQ(proxy->Made, 2);

    proxy->FailWriting = true;
    EXPECT_THROW(proxy->GetSQLText(builder), std::runtime_error);
    // The count went up, so the exception came from writing a finished statement and not from
    // making it. The null reference below then shows that the statement is freed on the way out of
    // a failure as well.
    EXPECT_EQ(proxy->Made, 3);
    EXPECT_EQ(proxy->LastMade.Get(), nullptr);
}

TEST_F(SubSelectStatementTest, CloningATreeTurnsItsProxiesIntoStatements) {
    TastPtr<TSQLFromQuery> derived = NewNode<TSQLFromQuery>(context);
    // The derived table accepts a proxy wherever a statement is expected, as the proxy derives
    // from the statement class.
    derived->Statement.Reset(NewNode<TestProxy>(context));
    derived->Alias.Reset(MakeAlias(u"q"));
    TastPtr<TSQLFromSource> copy = derived->Clone(context);
    const TSQLSubSelectStatement* statement = NodeCast<TSQLFromQuery>(*copy).Statement.Get();
    ASSERT_NE(statement, nullptr);
    // The clone holds what the proxy made and not another proxy, so later changes to the proxy
    // cannot alter its text.
    EXPECT_EQ(NodeAs<TSQLSubSelectStatementProxy>(*statement), nullptr);
    // Derived tables are written with their own format; MainQueryFormat would not change the line
    // breaks inside the brackets.
    builder.FromSubQueryFormat().SetMainPartsFromNewLine(false);
    EXPECT_EQ(Written(*copy), "(Select From model) q");
}

TEST_F(SubSelectStatementTest, AProxyThatCopiesWhileTheTreeIsClonedGetsACompleteCopy) {
    TastPtr<TSQLFromQuery> derived = NewNode<TSQLFromQuery>(context);
    TastPtr<CopyingProxy> proxy = NewNode<CopyingProxy>(context);
    proxy->Kept = NewNode<TSQLSubSelectStatement>(context);
    proxy->Kept->Add(MakeBlock(u"kept"));
    // Bound before the pointer is moved. The node itself stays where it is, owned by derived from
    // then on, so the reference remains valid until the end of the test.
    const CopyingProxy& made = *proxy;
    derived->Statement.Reset(std::move(proxy));
    derived->Alias.Reset(MakeAlias(u"q"));
    TastPtr<TSQLFromSource> copy = derived->Clone(context);
    // 1 is the kept block. With 0 the proxy would have seen a copy whose items were not filled in
    // yet, and with -1 it would not have been asked at all.
    EXPECT_EQ(made.ItemsSeen, 1);
    builder.FromSubQueryFormat().SetMainPartsFromNewLine(false);
    EXPECT_EQ(Written(*copy), "(Select From kept) q");
}

TEST_F(SubSelectStatementTest, OnlyTheOutermostSubQueriesAreReplacedByProxies) {
    // SELECT FROM (SELECT FROM (SELECT FROM t) r) q
    auto derived = [&](TastPtr<TSQLSubSelectStatement> statement, const char16_t* alias) {
        TastPtr<TSQLSubQuerySelectExpression> block = NewNode<TSQLSubQuerySelectExpression>(context);
        block->FromClause.Reset(NewNode<TSQLFromClause>(context));
        TastPtr<TSQLFromQuery> from = NewNode<TSQLFromQuery>(context);
        from->Statement.Reset(std::move(statement));
        from->Alias.Reset(MakeAlias(alias));
        block->FromClause->Add(std::move(from));
        TastPtr<TSQLSubSelectStatement> outer = NewNode<TSQLSubSelectStatement>(context);
        outer->Add(std::move(block));
        return outer;
    };
    TastPtr<TSQLSubSelectStatement> innermost = NewNode<TSQLSubSelectStatement>(context);
    innermost->Add(MakeBlock(u"t"));
    // Reads from the inside out: the inner call wraps the query on t as r, the outer one wraps
    // that result as q, which gives three levels of SELECT with two derived tables.
    TastPtr<TSQLSubSelectStatement> statement = derived(derived(std::move(innermost), u"r"), u"q");

    std::vector<TastPtr<TastNode>> taken;
    // Called with the derived table that holds the subquery and with ownership of the subquery
    // itself; the returned node takes its place.
    statement->ReplaceSubSelectsTree([&](TacBaseSQLContext& ctx, TastNodeBase& parent, TastPtr<TastNode> sub) {
        EXPECT_NE(NodeAs<TSQLFromQuery>(&parent), nullptr);
        // Stored, because the subquery would otherwise be freed on return and its text could not
        // be checked below.
        taken.push_back(std::move(sub));
        return TastPtr<TastNode>(NewNode<TestProxy>(ctx));
    });
    // One call for two nested derived tables: the walk does not go down into a subquery it has
    // handed over. The text of taken[0] confirms it, as "(Select From t) r" is still there and not
    // replaced.
    ASSERT_EQ(taken.size(), 1u);
    builder.FromSubQueryFormat().SetMainPartsFromNewLine(false);
    EXPECT_EQ(Written(*taken[0]), "Select\nFrom (Select From t) r");
    EXPECT_EQ(Written(*statement), "Select\nFrom (Select From model) q");
}

TEST_F(SubSelectStatementTest, StatisticsCollectTheObjectsAndColumnsOfTheWholeStatement) {
    // WITH x AS (SELECT FROM orders o WHERE o.id) SELECT FROM x, f() g WHERE x.id
    TastPtr<TSQLWithClauseItem> cte = NewNode<TSQLWithClauseItem>(context);
    cte->Name.Reset(TastTokenIdentifier::CreateWithCase(context, u"x", false));
    cte->Query.Reset(NewNode<TSQLSubSelectStatement>(context));
    TastPtr<TSQLSubQuerySelectExpression> cteBlock = NewNode<TSQLSubQuerySelectExpression>(context);
    cteBlock->FromClause.Reset(NewNode<TSQLFromClause>(context));
    TastPtr<TSQLFromObject> orders = MakeTable({u"orders"}, u"o");
    TastPtr<TestExpression> ordersCondition = MakeExpression(u"");
    // The column is tied to its table before the table is moved into the From clause; after that,
    // orders is empty and would give a null data source.
    ordersCondition->Column.Reset(MakeColumn(u"id", orders.get()));
    cteBlock->FromClause->Add(std::move(orders));
    cteBlock->Where.Reset(std::move(ordersCondition));
    cte->Query->Add(std::move(cteBlock));

    TastPtr<TSQLSubSelectStatement> statement = NewNode<TSQLSubSelectStatement>(context);
    statement->WithClause.Reset(NewNode<TSQLWithClause>(context));
    TSQLWithClauseItem* boundCte = cte.get();
    statement->WithClause->Add(std::move(cte));
    TastPtr<TSQLSubQuerySelectExpression> block = NewNode<TSQLSubQuerySelectExpression>(context);
    block->FromClause.Reset(NewNode<TSQLFromClause>(context));
    TastPtr<TSQLFromObject> x = MakeTable({u"x"});
    // Marks x as a reference to the With item and not a real table, which keeps it out of the
    // collected objects.
    x->BoundCTE = boundCte;
    TSQLFromObject* boundX = x.get();
    block->FromClause->Add(std::move(x));
    TastPtr<TSQLFromFunction> function = NewNode<TSQLFromFunction>(context);
    function->FunctionName.Reset(MakeName({u"f"}));
    // The name is tied to the function source it belongs to, so the function can be listed as an
    // object together with its alias g.
    function->FunctionName->Datasource = function.get();
    function->Alias.Reset(MakeAlias(u"g"));
    block->FromClause->Add(std::move(function));
    TastPtr<TestExpression> condition = MakeExpression(u"");
    condition->Column.Reset(MakeColumn(u"id", boundX));
    block->Where.Reset(std::move(condition));
    statement->Add(std::move(block));

    // Statistics are reset over the whole tree before they are collected, so the lists read below
    // come from the one update that follows.
    statement->ResetStatisticsTree();
    EXPECT_GT(statement->UpdateStatistics(), 0);
    std::vector<std::string> objects;
    for (int i = 0; i < statement->StatsObjects()->GetCount(); ++i) {
        const TacStatsObject& object = statement->StatsObjects()->GetItem(i);
        // Each entry becomes the object's name followed by its aliases, so orders with the alias o
        // reads "orders o".
        std::string text = test::PartsText(object.ObjectName());
        for (int k = 0; k < object.Aliases().GetCount(); ++k)
            text += " " + Utf16ToUtf8(object.Aliases().GetIdentifier(k)->Text());
        objects.push_back(text);
    }
    // The table inside the With item comes first, then the function. There is no entry for x,
    // because it is bound to the With item.
    EXPECT_EQ(objects, (std::vector<std::string>{"orders o", "f g"}));
    std::vector<std::string> columns;
    for (int i = 0; i < statement->StatsColumns()->GetCount(); ++i) {
        const TacStatsColumn& column = statement->StatsColumns()->GetItem(i);
        columns.push_back(test::PartsText(column.ObjectName()) + "." + test::PartsText(column.FieldName()));
    }
    // Columns carry the name of their source and not its alias: o.id is listed as orders.id. A
    // column read through the With item does count, under x, although x is missing from the
    // objects.
    EXPECT_EQ(columns, (std::vector<std::string>{"orders.id", "x.id"}));
}

// SELECT FROM (SELECT FROM ( ... SELECT FROM t ...) q) q, as deep as the depth, each level binding a column
// of its derived table in its WHERE.
TastPtr<TSQLSubSelectStatement> DeepQuery(TacBaseSQLContext& context, int depth) {
    // Works from the inside out in a loop, each pass wrapping the statement so far in one more
    // derived table, so building needs no stack per level. A depth of 0 gives just "Select From
    // t".
    TastPtr<TSQLSubSelectStatement> statement = NewNode<TSQLSubSelectStatement>(context);
    statement->Add(MakeBlock(context, u"t"));
    for (int i = 0; i < depth; ++i) {
        TastPtr<TSQLFromQuery> derived = NewNode<TSQLFromQuery>(context);
        derived->Statement.Reset(std::move(statement));
        derived->Alias.Reset(NewNode<TSQLAliasObjectAlias>(context));
        derived->Alias->AliasName.Reset(TastTokenIdentifier::CreateWithCase(context, u"q", false));
        TastPtr<TestExpression> condition = NewNode<TestExpression>(context);
        condition->Column.Reset(NewNode<TSQLObjectColumn>(context));
        condition->Column->AddName(u"id", false);
        // Set while derived still owns the node; the move into the From clause below empties that
        // pointer.
        condition->Column->Datasource = derived.get();
        TastPtr<TSQLSubQuerySelectExpression> block = NewNode<TSQLSubQuerySelectExpression>(context);
        block->FromClause.Reset(NewNode<TSQLFromClause>(context));
        block->FromClause->Add(std::move(derived));
        block->Where.Reset(std::move(condition));
        // The old pointer was emptied when its statement went into the derived table, so the
        // variable now takes the new outer level for the next pass.
        statement = NewNode<TSQLSubSelectStatement>(context);
        statement->Add(std::move(block));
    }
    return statement;
}

TEST_F(SubSelectStatementTest, DeepQueriesAreWrittenCopiedCountedAndFreedOnASmallStack) {
    // On the 64 KB stack used below this leaves about 13 bytes per level (65536 / 5000), far less
    // than one call needs. Any step that called itself once per level would overflow.
    constexpr int kDepth = 5000;
    // Both formats are kept on one line, so the text does not grow with line breaks and indents at
    // each of the 5000 levels.
    TSQLBuilderFast oneLine;
    oneLine.FromSubQueryFormat().SetMainPartsFromNewLine(false);
    oneLine.MainQueryFormat().SetMainPartsFromNewLine(false);
    test::RunOnStackOf(64 * 1024, [&] {
        TastPtr<TSQLSubSelectStatement> statement = DeepQuery(context, kDepth);
        TastPtr<TSQLSubSelectStatement> copy = statement->Clone(context);
        const std::u16string text = statement->GetSQLText(oneLine);
        EXPECT_EQ(copy->GetSQLText(oneLine), text);
        // One level opens with "Select From (", 13 characters, so 40 characters cover three levels
        // and the first letter of the fourth.
        EXPECT_EQ(text.substr(0, 40), u"Select From (Select From (Select From (S");
        statement->ResetStatisticsTree();
        EXPECT_GT(statement->UpdateStatistics(), 0);
        // Dropping the bindings must not alter the text, which is built from the names in the
        // tree; the next check compares it with the text from before.
        statement->UnbindTree(true);
        EXPECT_EQ(statement->GetSQLText(oneLine), text);
        // Released inside the lambda, so that freeing 5000 nested levels also has to fit on the
        // small stack.
        statement.reset();
        copy.reset();
    });
}

TEST_F(SubSelectStatementTest, AProxyHasNoChainAndRefusesToTakeOne) {
    TastPtr<TestProxy> proxy = NewNode<TestProxy>(context);
    TastPtr<TSQLSubSelectStatement> statement = MakeChain(MakeBlock(u"b"));
    // Caught by hand, not with EXPECT_THROW, because the message counts too: it has to name the
    // refused call and the proxy class. FAIL returns from the test when nothing is raised.
    try {
        proxy->Assign(*statement);
        FAIL() << "Assign did not raise";
    } catch (const Exception& error) {
        EXPECT_EQ(std::string(error.what()), "Assign can't be called with TSQLSubSelectStatementProxy");
    }
    try {
        proxy->Add(MakeBlock(u"x"));
        FAIL() << "Add did not raise";
    } catch (const Exception& error) {
        EXPECT_EQ(std::string(error.what()), "Add can't be called with TSQLSubSelectStatementProxy");
    }
    // Reading calls, unlike the changing ones above, do not raise: the proxy answers as an empty
    // chain, with no children, a count of 0 and null for any item asked for here.
    TastNodeList children;
    proxy->GetChildren(children);
    EXPECT_TRUE(children.empty());
    EXPECT_EQ(proxy->GetCount(), 0);
    EXPECT_EQ(proxy->GetItem(0), nullptr);
    EXPECT_EQ(proxy->GetFirstSelect(), nullptr);
    EXPECT_EQ(proxy->Extract(0), nullptr);
    // Still 0, so none of the calls above made a statement just to answer.
    EXPECT_EQ(proxy->Made, 0);
}

} // namespace
} // namespace velmar
