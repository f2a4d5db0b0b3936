#pragma once

#include "DialectTrees.h"
#include "RoundTrip.h"

#include "sql/SQLBuilder.h"
#include "sql/tree/ExpressionItem.h"
#include "sql/tree/NodeVisitor.h"

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>

namespace velmar::test {

// Visits every node and counts them.
class CountingVisitor : public TastNodeVisitor {
public:
    int Count = 0;
    std::unique_ptr<TastVisitParam> Enter(TastNodeBase& /*node*/, TastNodeBase* /*parent*/,
                                          TastVisitParam* /*param*/) override {
        ++Count;
        return nullptr;
    }
};

// A missing operand is a null field of the node that lacks it: the tree of each criteria cell is written,
// visited, cloned, assigned and freed with it, in every layout, and the text it writes reads back to the same
// tree. Only an empty cell gives no tree.
template <class Trees>
void ExpectMissingOperandsInEveryTreeOperation(Trees& trees, std::span<const char16_t* const> criteria) {
    for (const char16_t* text : criteria) {
        SCOPED_TRACE(Utf16ToUtf8(text));
        TastNodeHandle tree = trees.Parse(TacParseEntry::SearchCondition, text, true);
        if (!tree) {
            EXPECT_EQ(std::u16string(text).find_first_not_of(u' '), std::u16string::npos) << "only an empty cell";
            continue;
        }
        TastNodeList descendants;
        tree->GetDescendants(descendants);
        CountingVisitor visitor;
        visitor.Visit(*tree, nullptr);
        EXPECT_EQ(visitor.Count, static_cast<int>(descendants.size()) + 1);
        tree->ResetStatisticsTree();
        tree->UpdateStatistics();

        const TastPtr<TastNodeBase> clone = tree->Clone(trees.Context);
        EXPECT_EQ(NodeShape(*clone), NodeShape(*tree));
        TastPtr<TastNodeBase> assigned = tree->ClassType().Create(trees.Context);
        assigned->Assign(*tree);
        EXPECT_EQ(NodeShape(*assigned), NodeShape(*tree));
        for (const Layout& layout : kLayouts) {
            SCOPED_TRACE(layout.Name);
            const std::u16string written = WriteInLayout(layout, *tree);
            EXPECT_EQ(WriteInLayout(layout, *clone), written);
            const TastNodeHandle again = trees.Parse(TacParseEntry::SearchCondition, written, true);
            ASSERT_TRUE(again) << Utf16ToUtf8(written);
            if (layout.Trees == Compare::Exact) {
                EXPECT_EQ(NodeShape(*again), NodeShape(*tree)) << Utf16ToUtf8(written);
            }
        }
    }
}

// A criteria cell and its text once the cell's column c fills the missing left operand.
struct FilledCriterion {
    const char16_t* Text;
    const char16_t* Filled;
};

// The criteria grid puts the cell's column where the operand is missing.
template <class Trees>
void ExpectTheColumnFillsTheMissingLeftOperand(Trees& trees, std::span<const FilledCriterion> cases) {
    for (const FilledCriterion& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.Text));
        TastNodeHandle tree = trees.Parse(TacParseEntry::SearchCondition, c.Text, true);
        ASSERT_TRUE(tree);
        const TastNodeHandle column = trees.Parse(TacParseEntry::Expression, u"c");
        NodeCast<TSQLExpressionItem>(*tree).FillMissingOperand(&NodeCast<TSQLExpressionItem>(*column));
        TSQLBuilderFast builder;
        EXPECT_EQ(Utf16ToUtf8(NodeCast<TastNode>(*tree).GetSQLText(builder)), Utf16ToUtf8(c.Filled));
    }
}

} // namespace velmar::test
