/*
 * Checks the walk that swaps the sub-select statements of a tree for proxies made by a factory.
 * The tests build trees from pairs, leaves and a list, pass ReplaceSubSelectsTree a factory, and
 * look at the text written afterwards or the exception raised. The fixture's factory moves the
 * statement into its proxy and records the parent, so a test can also tell how many statements
 * were replaced and under which node.
 */
#include "TestNodes.h"
#include "rtl/Exception.h"
#include "rtl/Unicode.h"
#include "sql/SQLContext.h"
#include "sql/tree/NodeWithList.h"
#include "support/RaisedBy.h"

#include <gtest/gtest.h>

namespace velmar {
namespace {

using test::Leaf;
using test::Pair;
using test::TestPair;

// Stands for a sub-select statement: a pair written in brackets.
class TestStatement : public TestPair {
    VELMAR_NODE_CLASS(TestStatement, TestPair)
    bool IsSubSelectStatement() const override { return true; }

protected:
    explicit TestStatement(TacBaseSQLContext& context) : TestPair(context) {}
};

// Stands for the query builder's proxy: it keeps the statement it took over out of the tree.
class TestProxy : public TestStatement {
    VELMAR_NODE_CLASS(TestProxy, TestStatement)
    TastPtr<TastNode> Statement;
    void GetChildren(TastNodeList& /*list*/) const override {}
    // Writes a fixed word instead of the statement held, so a replaced place can be told from the
    // text alone.
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& /*format*/) override {
        builder.AppendIdentifier(u"proxy");
    }

protected:
    explicit TestProxy(TacBaseSQLContext& context) : TestStatement(context) {}
};

class ReplaceSubSelectsTest : public ::testing::Test {
protected:
    TacBaseSQLContext context;
    // One entry for each call of makeProxy, so the size is the number of replacements.
    std::vector<TastNodeBase*> parents;

    TastNodeBase::TastProxyFactory makeProxy = [this](TacBaseSQLContext& in, TastNodeBase& parent,
                                                      TastPtr<TastNode> statement) -> TastPtr<TastNode> {
        parents.push_back(&parent);
        TastPtr<TestProxy> proxy = NewNode<TestProxy>(in);
        // Ownership passes to the proxy; without this the statement would end with the call, and
        // the test could not find it again by its address.
        proxy->Statement = std::move(statement);
        return proxy;
    };

    TastPtr<TestStatement> Statement(TastPtr<TastNode> left, TastPtr<TastNode> right) {
        TastPtr<TestStatement> statement = NewNode<TestStatement>(context);
        statement->Left.Reset(std::move(left));
        statement->Right.Reset(std::move(right));
        return statement;
    }

    std::string Written(TastNode& node) {
        TSQLBuilderFast builder;
        return Utf16ToUtf8(node.GetSQLText(builder));
    }
};

// Only the outer sub-query of a nested pair is replaced: the proxy lists no children, so the walk does not
// enter the statement it took over.
TEST_F(ReplaceSubSelectsTest, OnlyTheOuterSubQueryIsReplaced) {
    TastPtr<TestStatement> outer = Statement(Leaf(context, u"a"), Statement(Leaf(context, u"b"), nullptr));
    // Taken before the move below, which leaves outer empty; the address later proves that the
    // proxy holds the same node and not a copy.
    TastNode* outerAddress = outer.get();
    TastPtr<TestPair> tree = Pair(context, Leaf(context, u"x"), std::move(outer));
    tree->ReplaceSubSelectsTree(makeProxy);
    EXPECT_EQ(Written(*tree), "(x proxy)");
    ASSERT_EQ(parents.size(), 1u);
    EXPECT_EQ(parents[0], tree.get());
    EXPECT_EQ(static_cast<TestProxy&>(*tree->Right).Statement.get(), outerAddress);
}

TEST_F(ReplaceSubSelectsTest, ListItemsAreReplacedInPlace) {
    TastPtr<TastNodeWithList> list = NewNode<TastNodeWithList>(context);
    list->AddKeyword(u"Exists");
    list->AddNode(Statement(Leaf(context, u"a"), nullptr), true);
    list->ReplaceSubSelectsTree(makeProxy);
    EXPECT_EQ(Written(*list), "Exists proxy");
    EXPECT_EQ(parents.size(), 1u);
}

TEST_F(ReplaceSubSelectsTest, AProxyMustBeAStatement) {
    // A statement with both sides null still counts as a sub-select, since the answer comes from
    // its class and not from its content.
    TastPtr<TestPair> tree = Pair(context, Statement(nullptr, nullptr), nullptr);
    const auto wrong = [this](TacBaseSQLContext& in, TastNodeBase&, TastPtr<TastNode>) -> TastPtr<TastNode> {
        return Leaf(in, u"leaf");
    };
    EXPECT_EQ(test::RaisedBy<EInvalidCast>([&] { tree->ReplaceSubSelectsTree(wrong); }),
              "Invalid class typecast: a sub-select proxy must be a sub-select statement");
}

} // namespace
} // namespace velmar
