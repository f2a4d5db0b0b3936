/*
 * Checks the behaviour that FROM sources share, using small node classes defined here instead of
 * real tables or queries. The first test changes one source step by step and writes it after each
 * step, so each expectation builds on the alias, options and dialect set before it. The second
 * follows the removal of a datasource from a join condition, down to the point where the condition
 * itself is dropped.
 */
#include "sql/tree/FromSource.h"

#include "DialectProvider.h"
#include "rtl/Unicode.h"
#include "sql/SQLContext.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace velmar {
namespace {

// A datasource whose body is a name.
class TestSource : public TSQLFromSource {
    VELMAR_NODE_CLASS(TestSource, TSQLFromSource)
    void BuildSourceSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& /*format*/) override {
        // Also what a reference writes as long as the source has no alias.
        builder.AppendIdentifier(u"orders");
    }

protected:
    explicit TestSource(TacBaseSQLContext& context) : TSQLFromSource(context) {}
};

// An expression that uses the datasource it is bound to.
class TestColumn : public TSQLExpressionItem {
    VELMAR_NODE_CLASS(TestColumn, TSQLExpressionItem)
    TacWeakRef<TSQLFromSource> Datasource;
    void CollectUsedDatasources(std::vector<TSQLFromSource*>& list) override {
        TSQLFromSource* datasource = Datasource.Get();
        // An unbound column adds nothing, and a datasource already in the list is not added twice.
        if (datasource != nullptr && std::find(list.begin(), list.end(), datasource) == list.end())
            list.push_back(datasource);
    }

protected:
    explicit TestColumn(TacBaseSQLContext& context) : TSQLExpressionItem(context) {}
};

// An expression with an operand.
class TestCondition : public TSQLExpressionItem {
    VELMAR_NODE_CLASS(TestCondition, TSQLExpressionItem)
    TastChild<TSQLExpressionItem> Operand{*this, StaticClass()};

protected:
    explicit TestCondition(TacBaseSQLContext& context) : TSQLExpressionItem(context) {}
};

// Makes As mandatory before an alias, which outweighs the builder's wish to skip it.
class RequiringAs : public test::DialectProvider {
public:
    bool RequiresAsForObjectAlias() const override { return true; }
};

class FromSourceTest : public ::testing::Test {
protected:
    TacBaseSQLContext context;
    TSQLBuilderFast builder;

    std::string Written(const std::function<void()>& write) { return Utf16ToUtf8(TastNode::TextOf(builder, write)); }
};

TEST_F(FromSourceTest, TheAliasNamesTheSourceForItsReferences) {
    TastPtr<TestSource> source = NewNode<TestSource>(context);
    const TSQLBuilderSelectFormat& format = builder.MainQueryFormat();
    EXPECT_EQ(Written([&] { EXPECT_TRUE(source->BuildReference(builder, format)); }), "orders");
    source->Alias.Reset(NewNode<TSQLAliasObjectAlias>(context));
    source->Alias->AliasName.Reset(TastTokenIdentifier::CreateFromSQL(context, u"o"));
    EXPECT_EQ(Written([&] { EXPECT_TRUE(source->BuildReference(builder, format)); }), "o");
    source->ColumnAliases.Reset(NewNode<TastAliasExpressionsList>(context));
    source->ColumnAliases->AddIdentifier(u"x");
    source->ColumnAliases->AddIdentifier(u"y");
    EXPECT_EQ(Utf16ToUtf8(source->GetSQLText(builder)), "orders o(x, y)");
    // With the builder's default mode the text follows this flag. The next steps show the
    // precedence: skSkipIfPossible drops a written As, and a dialect that requires it brings it
    // back.
    source->Alias->AsWritten = true;
    EXPECT_EQ(Utf16ToUtf8(source->GetSQLText(builder)), "orders As o(x, y)");
    builder.SetAsKeywordInObjectAlias(TacSkipKeywordMode::skSkipIfPossible);
    EXPECT_EQ(Utf16ToUtf8(source->GetSQLText(builder)), "orders o(x, y)");
    RequiringAs provider;
    context.SetSyntaxProvider(&provider);
    EXPECT_EQ(Utf16ToUtf8(source->GetSQLText(builder)), "orders As o(x, y)");
    // The provider is a local that dies before the context, so it must not stay attached.
    context.SetSyntaxProvider(nullptr);
    EXPECT_EQ(Utf16ToUtf8(source->GetSourceSQLText(builder)), "orders");
}

// Expressions never drop their operands, so a datasource used inside one stays referenced; the FROM source
// holding the expression drops it.
TEST_F(FromSourceTest, RemovingDatasourceReferencesKeepsExpressionOperands) {
    TastPtr<TestSource> used = NewNode<TestSource>(context);
    TastPtr<TestSource> source = NewNode<TestSource>(context);
    TastPtr<TestCondition> inner = NewNode<TestCondition>(context);
    TastPtr<TestColumn> column = NewNode<TestColumn>(context);
    column->Datasource = used.get();
    inner->Operand.Reset(std::move(column));
    source->JoinCondition.Reset(std::move(inner));
    // The temporary is used nowhere, so the condition stays in place for the next check.
    EXPECT_TRUE(source->RemoveDatasourceReferences(*NewNode<TestSource>(context)));
    // False means that the node still refers to the datasource and its owner has to drop it.
    // Source does so two lines below and can then answer true.
    EXPECT_FALSE(source->JoinCondition->RemoveDatasourceReferences(*used));
    EXPECT_TRUE(NodeCast<TestCondition>(*source->JoinCondition).Operand);
    EXPECT_TRUE(source->RemoveDatasourceReferences(*used));
    EXPECT_FALSE(source->JoinCondition);
}

} // namespace
} // namespace velmar
