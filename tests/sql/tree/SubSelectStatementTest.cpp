#include "sql/tree/SubSelectStatement.h"

#include "SourcesTestTrees.h"
#include "rtl/Exception.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubQuerySelectMode.h"
#include "sql/tree/WithClause.h"

#include <stdexcept>

namespace velmar {
namespace {

// A statement made by the query builder's model: a SELECT block reading the model's table.
class TestProxy : public TSQLSubSelectStatementProxy {
    VELMAR_NODE_CLASS(TestProxy, TSQLSubSelectStatementProxy)
    std::u16string Table = u"model";
    bool FailWriting = false;
    mutable int Made = 0;
    mutable TacWeakRef<TSQLSubSelectStatement> LastMade;

    TastPtr<TSQLSubSelectStatement> CreateStatement(TacBaseSQLContext& context) const override;

protected:
    explicit TestProxy(TacBaseSQLContext& context) : TSQLSubSelectStatementProxy(context) {}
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
    ++Made;
    TastPtr<TSQLSubSelectStatement> statement = NewNode<TSQLSubSelectStatement>(context);
    TastPtr<TSQLSubQuerySelectExpression> block = MakeBlock(context, Table);
    if (FailWriting) block->Where.Reset(NewNode<FailingExpression>(context));
    statement->Add(std::move(block));
    LastMade = statement.get();
    return statement;
}

class SubSelectStatementTest : public test::SourcesTreeTest {
protected:
    TastPtr<TSQLSubQuerySelectExpression> MakeBlock(const std::u16string& table) {
        return velmar::MakeBlock(context, table);
    }

    TastPtr<TSQLSubQuerySelectExpression> MakeFullBlock() {
        TastPtr<TSQLSubQuerySelectExpression> block = MakeBlock(u"t");
        block->SelectMode.Reset(NewNode<TSQLSubQuerySelectModeDistinct>(context));
        block->Where.Reset(MakeExpression(u"w"));
        block->Having.Reset(MakeExpression(u"h"));
        return block;
    }

    // Three blocks joined by the operators; the third's operator is Except.
    TastPtr<TSQLSubSelectStatement> MakeChain(TastPtr<TSQLSubQueryExpression> second) {
        TastPtr<TSQLSubSelectStatement> statement = NewNode<TSQLSubSelectStatement>(context);
        TastPtr<TSQLSubQuerySelectExpression> first = MakeBlock(u"a");
        first->OperatorText = u"Intersect";
        statement->Add(std::move(first));
        statement->Add(std::move(second));
        TastPtr<TSQLSubQuerySelectExpression> third = MakeBlock(u"c");
        third->OperatorText = u"Except";
        statement->Add(std::move(third));
        return statement;
    }
};

struct BlockCase {
    const char* Name;
    bool MainPartsFromNewLine;
    TacKeywordFormat KeywordCase;
    const char* Expected;
};

const BlockCase kBlockCases[] = {
    {"defaults", true, TacKeywordFormat::akfFirstUpper, "Select Distinct\nFrom t\nWhere w\nHaving h"},
    {"one line", false, TacKeywordFormat::akfFirstUpper, "Select Distinct From t Where w Having h"},
    {"lower case", false, TacKeywordFormat::akfLowerCase, "select distinct from t where w having h"},
};

class SelectBlockWritingTest : public SubSelectStatementTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(SelectBlockWritingTest, WritesItsPartsAsTheFormatSays) {
    const BlockCase& c = GetParam();
    TSQLBuilderSelectFormat& format = builder.MainQueryFormat();
    format.SetMainPartsFromNewLine(c.MainPartsFromNewLine);
    builder.SetKeywordFormat(c.KeywordCase);
    EXPECT_EQ(Written(*MakeFullBlock()), c.Expected);
}

TEST_F(SubSelectStatementTest, PartContentsGoOnTheirOwnIndentedLinesWhenAsked) {
    TastPtr<TSQLSubQuerySelectExpression> block = MakeFullBlock();
    TSQLBuilderSelectFormat& format = builder.MainQueryFormat();
    format.SetNewLineAfterPartKeywords(true);
    format.SetIndentInPart(4);
    auto parts = [&] {
        return Utf16ToUtf8(TastNode::TextOf(builder, [&] {
            builder.AppendKeyword(u"Select");
            block->BuildFromPart(builder, format);
            block->BuildWherePart(builder, format);
            block->BuildHavingPart(builder, format);
        }));
    };
    EXPECT_EQ(parts(), "Select\r\nFrom\r\n    t\r\nWhere\r\n    w\r\nHaving\r\n    h");
    format.SetMainPartsFromNewLine(false);
    EXPECT_EQ(parts(), "Select From\r\n    t Where\r\n    w Having\r\n    h");
}

INSTANTIATE_TEST_SUITE_P(Formats, SelectBlockWritingTest, ::testing::ValuesIn(kBlockCases), test::CaseName<BlockCase>);

TEST_F(SubSelectStatementTest, ABlockWritesOnlyThePartsItHas) {
    TastPtr<TSQLSubQuerySelectExpression> block = NewNode<TSQLSubQuerySelectExpression>(context);
    EXPECT_EQ(Written(*block), "Select");
    block->Where.Reset(MakeExpression(u"w"));
    EXPECT_EQ(Written(*block), "Select\nWhere w");

    struct Mode {
        const TastNodeClass* Class;
        const char* Expected;
    };
    for (const Mode& mode : {Mode{&TSQLSubQuerySelectModeAll::StaticClass(), "Select All\nWhere w"},
                             Mode{&TSQLSubQuerySelectModeDistinct::StaticClass(), "Select Distinct\nWhere w"},
                             Mode{&TSQLSubQuerySelectModeDistinctRow::StaticClass(), "Select DistinctRow\nWhere w"},
                             Mode{&TSQLSubQuerySelectModeUnique::StaticClass(), "Select Unique\nWhere w"}}) {
        block->SelectMode.Reset(NodeCast<TSQLSubQuerySelectMode>(mode.Class->Create(context)));
        EXPECT_EQ(Written(*block), mode.Expected);
    }
}

TEST_F(SubSelectStatementTest, AChainWritesTheOperatorsOfItsLaterItemsOnly) {
    TastPtr<TSQLSubQuerySelectExpression> second = MakeBlock(u"b");
    second->All = true;
    TastPtr<TSQLSubSelectStatement> statement = MakeChain(std::move(second));
    EXPECT_EQ(Written(*statement), "Select\nFrom a\nUnion All\nSelect\nFrom b\nExcept\nSelect\nFrom c");
    builder.MainQueryFormat().SetMainPartsFromNewLine(false);
    builder.SetKeywordFormat(TacKeywordFormat::akfUpperCase);
    EXPECT_EQ(Written(*statement), "SELECT FROM a UNION ALL SELECT FROM b EXCEPT SELECT FROM c");
}

TEST_F(SubSelectStatementTest, ANestedChainIsBracketedAfterItsOperator) {
    TastPtr<TSQLSubQueryExpressions> nested = NewNode<TSQLSubQueryExpressions>(context);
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
    auto& first = NodeCast<TSQLWithClauseItem>(*with->GetItem(0));
    first.ColumnAliases.Reset(NewNode<TastAliasExpressionsList>(context));
    first.ColumnAliases->AddIdentifier(u"a");
    first.ColumnAliases->AddIdentifier(u"b");

    TastPtr<TSQLSubSelectStatement> statement = NewNode<TSQLSubSelectStatement>(context);
    statement->WithClause.Reset(std::move(with));
    statement->Add(MakeBlock(u"x"));
    builder.CTESubQueryFormat().SetMainPartsFromNewLine(false);
    EXPECT_EQ(Written(*statement), "With x(a, b) As (Select From t),\n  y As (Select From t)\nSelect\nFrom x");

    statement->WithClause->RecursiveKeyword.Reset(NewToken<TastTokenKeyword>(context, u"Recursive"));
    builder.MainQueryFormat().SetMainPartsFromNewLine(false);
    builder.SetKeywordFormat(TacKeywordFormat::akfUpperCase);
    EXPECT_EQ(Written(*statement), "WITH RECURSIVE x(a, b) AS (SELECT FROM t),\n  y AS (SELECT FROM t) SELECT FROM x");
}

TEST_F(SubSelectStatementTest, AStatementIndentsItselfByTheGlobalIndent) {
    TastPtr<TSQLSubSelectStatement> statement = NewNode<TSQLSubSelectStatement>(context);
    statement->Add(MakeFullBlock());
    builder.MainQueryFormat().SetIndentGlobal(4);
    EXPECT_EQ(Written(*statement), "Select Distinct\n    From t\n    Where w\n    Having h");
}

TEST_F(SubSelectStatementTest, ACloneWritesTheSameAndSurvivesItsSource) {
    TastPtr<TSQLSubSelectStatement> statement = MakeChain(MakeFullBlock());
    statement->WithClause.Reset(NewNode<TSQLWithClause>(context));
    const std::string text = Written(*statement);
    TacBaseSQLContext other;
    TastPtr<TSQLSubSelectStatement> copy = statement->Clone(other);
    EXPECT_EQ(Written(*copy), text);
    EXPECT_NE(copy->GetItem(1), statement->GetItem(1));
    EXPECT_EQ(&copy->GetItem(1)->Context(), &other);

    NodeCast<TSQLSubQuerySelectExpression>(*statement->GetItem(1)).Where.Reset();
    statement.reset();
    EXPECT_EQ(Written(*copy), text);
}

TEST_F(SubSelectStatementTest, TheFirstSelectIsFoundInsideNestedChains) {
    TastPtr<TSQLSubQueryExpressions> nested = NewNode<TSQLSubQueryExpressions>(context);
    TastPtr<TSQLSubQueryExpressions> empty = NewNode<TSQLSubQueryExpressions>(context);
    TastPtr<TSQLSubQuerySelectExpression> inner = MakeBlock(u"b");
    TSQLSubQuerySelectExpression* expected = inner.get();
    nested->Add(std::move(empty));
    nested->Add(std::move(inner));
    TastPtr<TSQLSubSelectStatement> statement = NewNode<TSQLSubSelectStatement>(context);
    EXPECT_EQ(statement->GetFirstSelect(), nullptr);
    statement->Add(std::move(nested));
    statement->Add(MakeBlock(u"c"));
    EXPECT_EQ(statement->GetFirstSelect(), expected);

    TastPtr<TSQLSubSelectStatement> other = NewNode<TSQLSubSelectStatement>(context);
    other->Add(NewNode<OtherQueryExpression>(context));
    other->Add(MakeBlock(u"c"));
    EXPECT_THROW(other->GetFirstSelect(), EInvalidCast);
}

TEST_F(SubSelectStatementTest, AProxyWritesAFreshStatementEachTimeAndFreesIt) {
    TastPtr<TestProxy> proxy = NewNode<TestProxy>(context);
    builder.MainQueryFormat().SetMainPartsFromNewLine(false);
    EXPECT_EQ(Written(*proxy), "Select From model");
    EXPECT_EQ(proxy->Made, 1);
    EXPECT_EQ(proxy->LastMade.Get(), nullptr);
    proxy->Table = u"changed";
    EXPECT_EQ(Written(*proxy), "Select From changed");
    EXPECT_EQ(proxy->Made, 2);

    proxy->FailWriting = true;
    EXPECT_THROW(proxy->GetSQLText(builder), std::runtime_error);
    EXPECT_EQ(proxy->Made, 3);
    EXPECT_EQ(proxy->LastMade.Get(), nullptr);
}

TEST_F(SubSelectStatementTest, CloningATreeTurnsItsProxiesIntoStatements) {
    TastPtr<TSQLFromQuery> derived = NewNode<TSQLFromQuery>(context);
    derived->Statement.Reset(NewNode<TestProxy>(context));
    derived->Alias.Reset(MakeAlias(u"q"));
    TastPtr<TSQLFromSource> copy = derived->Clone(context);
    const TSQLSubSelectStatement* statement = NodeCast<TSQLFromQuery>(*copy).Statement.Get();
    ASSERT_NE(statement, nullptr);
    EXPECT_EQ(NodeAs<TSQLSubSelectStatementProxy>(*statement), nullptr);
    builder.FromSubQueryFormat().SetMainPartsFromNewLine(false);
    EXPECT_EQ(Written(*copy), "(Select From model) q");
}

TEST_F(SubSelectStatementTest, AProxyHasNoChainAndRefusesToTakeOne) {
    TastPtr<TestProxy> proxy = NewNode<TestProxy>(context);
    TastPtr<TSQLSubSelectStatement> statement = MakeChain(MakeBlock(u"b"));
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
    TastNodeList children;
    proxy->GetChildren(children);
    EXPECT_TRUE(children.empty());
    EXPECT_EQ(proxy->GetCount(), 0);
    EXPECT_EQ(proxy->GetItem(0), nullptr);
    EXPECT_EQ(proxy->GetFirstSelect(), nullptr);
    EXPECT_EQ(proxy->Extract(0), nullptr);
    EXPECT_EQ(proxy->Made, 0);
}

} // namespace
} // namespace velmar
