#include "sql/tree/NodeVisitor.h"

#include "TestNodes.h"
#include "rtl/Exception.h"
#include "rtl/Unicode.h"
#include "sql/SQLContext.h"
#include "support/RaisedBy.h"

#include <gtest/gtest.h>

namespace velmar {
namespace {

using test::Leaf;
using test::Pair;
using test::RaisedBy;
using test::TestLeaf;

// The depth of a node below the walk's start, counting the live parameters.
struct DepthParam : TastVisitParam {
    DepthParam(int depth, int& live) : Depth(depth), Live(live) { ++Live; }
    ~DepthParam() override { --Live; }
    int Depth;
    int& Live;
};

// Records "+name/depth" on Enter and "-name" on Leave; raises on entering the leaf named by FailAt.
class RecordingVisitor : public TastNodeVisitor {
public:
    std::string Log;
    std::u16string FailAt;
    int LiveParams = 0;

    std::unique_ptr<TastVisitParam> Enter(TastNodeBase& node, TastNodeBase* /*parent*/,
                                          TastVisitParam* parentParam) override {
        if (IsLeaf(node, FailAt)) throw EInvalidOperation("enter failed");
        const int depth = parentParam != nullptr ? static_cast<DepthParam*>(parentParam)->Depth + 1 : 0;
        Log += "+" + Name(node) + "/" + std::to_string(depth);
        return std::make_unique<DepthParam>(depth, LiveParams);
    }
    void Leave(TastNodeBase& node, TastVisitParam* param, TastNodeBase* /*parent*/,
               TastVisitParam* /*parentParam*/) override {
        EXPECT_NE(param, nullptr);
        Log += "-" + Name(node);
    }

private:
    static bool IsLeaf(const TastNodeBase& node, const std::u16string& value) {
        return node.ClassType().InheritsFrom(TestLeaf::StaticClass()) &&
               static_cast<const TestLeaf&>(node).Value == value;
    }
    static std::string Name(const TastNodeBase& node) {
        return node.ClassType().InheritsFrom(TestLeaf::StaticClass())
                   ? Utf16ToUtf8(static_cast<const TestLeaf&>(node).Value)
                   : "*";
    }
};

class NodeVisitorTest : public ::testing::Test {
protected:
    TacBaseSQLContext context;
    // (a (b c))
    TastPtr<TastNode> tree =
        Pair(context, Leaf(context, u"a"), Pair(context, Leaf(context, u"b"), Leaf(context, u"c")));
};

TEST_F(NodeVisitorTest, EntersBeforeAndLeavesAfterTheChildren) {
    RecordingVisitor visitor;
    visitor.Visit(*tree, nullptr);
    EXPECT_EQ(visitor.Log, "+*/0+a/1-a+*/1+b/2-b+c/2-c-*-*");
    EXPECT_EQ(visitor.LiveParams, 0);
}

// Every entered node is left and every parameter freed when a child's Enter raises.
TEST_F(NodeVisitorTest, AnEnterThatRaisesStillLeavesTheEnteredNodes) {
    RecordingVisitor visitor;
    visitor.FailAt = u"c";
    EXPECT_EQ(RaisedBy<EInvalidOperation>([&] { visitor.Visit(*tree, nullptr); }), "enter failed");
    EXPECT_EQ(visitor.Log, "+*/0+a/1-a+*/1+b/2-b-*-*");
    EXPECT_EQ(visitor.LiveParams, 0);
}

} // namespace
} // namespace velmar
