#include "TestNodes.h"
#include "rtl/Unicode.h"
#include "sql/SQLContext.h"
#include "sql/tree/NodeVisitor.h"
#include "support/SmallStackThread.h"

#include <gtest/gtest.h>

namespace velmar {
namespace {

using test::Leaf;
using test::Pair;
using test::RunOnStackOf;
using test::TestPair;

// Ten times as deep as the parser lets a statement nest, a hundred times over for good measure.
constexpr int kDepth = 50000;
// A walk that recursed once per level would overflow this at once.
constexpr std::size_t kSmallStack = 64 * 1024;

// (x (x (x ... (x y))))
TastPtr<TastNode> DeepTree(TacBaseSQLContext& context, int depth) {
    TastPtr<TastNode> tree = Leaf(context, u"y");
    for (int i = 0; i < depth; ++i) tree = Pair(context, Leaf(context, u"x"), std::move(tree));
    return tree;
}

int DepthOf(const TastNode& tree) {
    int depth = 0;
    for (const TastNode* node = &tree; node->ClassType().InheritsFrom(TestPair::StaticClass());
         node = static_cast<const TestPair*>(node)->Right.Get())
        ++depth;
    return depth;
}

class CountingVisitor : public TastNodeVisitor {
public:
    int Entered = 0;
    int Left = 0;
    std::unique_ptr<TastVisitParam> Enter(TastNodeBase&, TastNodeBase*, TastVisitParam*) override {
        ++Entered;
        return nullptr;
    }
    void Leave(TastNodeBase&, TastVisitParam*, TastNodeBase*, TastVisitParam*) override { ++Left; }
};

// Freeing, cloning, assigning, walking, writing and the whole-tree operations all hold on a small stack for a
// tree far deeper than any parse.
TEST(DeepTreeTest, DeepTreesFitASmallStack) {
    TacBaseSQLContext context;
    TacBaseSQLContext otherContext;
    RunOnStackOf(kSmallStack, [&] {
        TastPtr<TastNode> tree = DeepTree(context, kDepth);
        TastPtr<TastNode> clone = tree->Clone(otherContext);
        tree.reset();
        EXPECT_EQ(DepthOf(*clone), kDepth);

        TastPtr<TastNode> assigned = Leaf(context, u"z");
        assigned->Assign(*clone);
        EXPECT_EQ(DepthOf(*assigned), 0) << "a leaf shares no field with a pair";
        TastPtr<TastNode> pair = Pair(context, nullptr, nullptr);
        pair->Assign(*clone);
        EXPECT_EQ(DepthOf(*pair), kDepth);

        CountingVisitor visitor;
        visitor.Visit(*clone, nullptr);
        EXPECT_EQ(visitor.Entered, 2 * kDepth + 1);
        EXPECT_EQ(visitor.Left, visitor.Entered);

        TastNodeList descendants;
        clone->GetDescendants(descendants);
        EXPECT_EQ(descendants.size(), 2u * kDepth);
        clone->UnbindTree(true);
        clone->ResetStatisticsTree();
        EXPECT_EQ(clone->UpdateStatistics(), 0);
        clone->ReplaceSubSelectsTree(
            [](TacBaseSQLContext&, TastNodeBase&, TastPtr<TastNode> statement) { return statement; });

        TSQLBuilderFast builder;
        const std::u16string text = clone->GetSQLText(builder);
        EXPECT_EQ(text.size(), 4u * kDepth + 1);
        EXPECT_EQ(Utf16ToUtf8(text.substr(0, 6)), "(x (x ");
        EXPECT_EQ(Utf16ToUtf8(text.substr(3 * kDepth - 3, 9)), "(x y)))))");
        clone.reset();
        pair.reset();
    });
}

// A thread's own objects end before the program's static ones; a tree that a static object clones and frees at
// exit is still cloned and freed soundly.
TEST(DeepTreeTest, AStaticObjectClonesAndFreesItsTreeAtExit) {
    EXPECT_EXIT(
        {
            struct Holder {
                TacBaseSQLContext Context;
                TastPtr<TastNode> Tree;
                ~Holder() {
                    TastPtr<TastNode> copy = Tree->Clone(Context);
                    Tree.reset();
                    copy.reset();
                }
            };
            static Holder holder;
            holder.Tree = DeepTree(holder.Context, 1000);
            // The thread's queues are used, so that they exist and end before the holder.
            DeepTree(holder.Context, 10)->Clone(holder.Context);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace velmar
