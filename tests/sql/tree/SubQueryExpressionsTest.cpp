/*
 * Fills TSQLSubQueryExpressions chains with stub blocks and checks the text they give, alone,
 * nested and cloned. Each item carries its own operator and All flag, which the chain writes in
 * front of that item, so the pair held by the first item never shows. The fixture's context makes
 * the nodes, while every rendering gets a fresh builder, so no format setting leaks from one check
 * to the next.
 */
#include "sql/tree/SubQueryExpressions.h"

#include "rtl/Unicode.h"
#include "sql/SQLContext.h"

#include <gtest/gtest.h>

namespace velmar {
namespace {

// Stands for a SELECT block: writes "Select <name>".
class TestBlock : public TSQLSubQueryExpression {
    VELMAR_NODE_CLASS(TestBlock, TSQLSubQueryExpression)
    std::u16string Name;
    void Assign(const TastNodeBase& source) override {
        TSQLSubQueryExpression::Assign(source);
        // The source may be another kind of node, in which case Name keeps its value.
        if (const auto* block = NodeAs<TestBlock>(source)) Name = block->Name;
    }
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& /*format*/) override {
        builder.AppendKeyword(u"Select");
        builder.RequestSpace(3);
        builder.AppendIdentifier(Name);
    }

protected:
    explicit TestBlock(TacBaseSQLContext& context) : TSQLSubQueryExpression(context) {}
};

class SubQueryExpressionsTest : public ::testing::Test {
protected:
    TacBaseSQLContext context;

    TastPtr<TestBlock> Block(const std::u16string& name, const std::u16string& op = u"Union", bool all = false) {
        TastPtr<TestBlock> block = NewNode<TestBlock>(context);
        block->Name = name;
        block->OperatorText = op;
        block->All = all;
        return block;
    }

    std::string Written(TastNode& node, bool newLines) {
        TSQLBuilderPiped builder;
        builder.MainQueryFormat().SetMainPartsFromNewLine(newLines);
        builder.SetKeywordFormat(TacKeywordFormat::akfUpperCase);
        std::string text = Utf16ToUtf8(node.GetSQLText(builder));
        // Each pass turns one CR LF pair into a bar, so the search ends and the expected texts fit
        // on one line.
        for (std::size_t pos; (pos = text.find("\r\n")) != std::string::npos;) text.replace(pos, 2, "|");
        return text;
    }
};

TEST_F(SubQueryExpressionsTest, ItemsAreJoinedByTheirOperators) {
    TastPtr<TSQLSubQueryExpressions> chain = NewNode<TSQLSubQueryExpressions>(context);
    EXPECT_EQ(Written(*chain, true), "");
    // Except All must not show up in the result, as nothing stands before this item.
    chain->Add(Block(u"a", u"Except", true));
    chain->Add(Block(u"b", u"Union", true));
    chain->Add(Block(u"c", u"Except"));
    EXPECT_EQ(Written(*chain, true), "SELECT a|UNION ALL|SELECT b|EXCEPT|SELECT c");
    EXPECT_EQ(Written(*chain, false), "SELECT a UNION ALL SELECT b EXCEPT SELECT c");
}

TEST_F(SubQueryExpressionsTest, NestedChainsAreBracketed) {
    TastPtr<TSQLSubQueryExpressions> inner = NewNode<TSQLSubQueryExpressions>(context);
    inner->OperatorText = u"Intersect";
    inner->Add(Block(u"b"));
    inner->Add(Block(u"c"));
    TastPtr<TSQLSubQueryExpressions> chain = NewNode<TSQLSubQueryExpressions>(context);
    chain->Add(Block(u"a"));
    // Taken before the move, which leaves inner empty; Remove looks the item up by this address.
    TSQLSubQueryExpression* nested = inner.get();
    chain->Add(std::move(inner));
    EXPECT_EQ(Written(*chain, false), "SELECT a INTERSECT (SELECT b UNION SELECT c)");

    TastPtr<TastNode> clone = chain->Clone(context);
    EXPECT_EQ(Written(*clone, false), "SELECT a INTERSECT (SELECT b UNION SELECT c)");
    // The nested chain sat at index 1, after block a; -1 reports an item that the chain does not
    // hold.
    EXPECT_EQ(chain->Remove(nested), 1);
    EXPECT_EQ(chain->Remove(nested), -1);
    EXPECT_EQ(chain->GetCount(), 1);
}

} // namespace
} // namespace velmar
