#pragma once

#include "sql/SQLBuilder.h"
#include "sql/tree/NodeBase.h"

#include <string>

namespace velmar::test {

// Small node and extender classes standing for the node families in tests of the tree's common machinery.

// A leaf that writes its text as an identifier.
class TestLeaf : public TastNode {
    VELMAR_NODE_CLASS(TestLeaf, TastNode)
    std::u16string Value;
    void Assign(const TastNodeBase& source) override {
        TastNode::Assign(source);
        if (const auto* same = NodeAs<TestLeaf>(source)) Value = same->Value;
    }
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& /*format*/) override {
        builder.AppendIdentifier(Value);
    }

protected:
    explicit TestLeaf(TacBaseSQLContext& context) : TastNode(context) {}
};

// Two children written as "(left right)".
class TestPair : public TastNode {
    VELMAR_NODE_CLASS(TestPair, TastNode)
    TastChild<TastNode> Left{*this, StaticClass()};
    TastChild<TastNode> Right{*this, StaticClass()};
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override {
        builder.AppendSymbol(u"(");
        BuildChildSQL(Left.Get(), builder, format, true);
        BuildChildSQL(Right.Get(), builder, format, false);
        builder.AppendSymbol(u")");
    }

protected:
    explicit TestPair(TacBaseSQLContext& context) : TastNode(context) {}
};

// A pair with a third child of its own.
class TestTriple : public TestPair {
    VELMAR_NODE_CLASS(TestTriple, TestPair)
    TastChild<TastNode> Third{*this, StaticClass()};

protected:
    explicit TestTriple(TacBaseSQLContext& context) : TestPair(context) {}
};

// Two children of its own at the same places as a pair's.
class TestTwin : public TastNode {
    VELMAR_NODE_CLASS(TestTwin, TastNode)
    TastChild<TastNode> First{*this, StaticClass()};
    TastChild<TastNode> Second{*this, StaticClass()};

protected:
    explicit TestTwin(TacBaseSQLContext& context) : TastNode(context) {}
};

// An extender with an option and a clause node of its own; it writes its clause after the node.
class TestExtender : public TastExtender {
    VELMAR_NODE_CLASS(TestExtender, TastExtender)
    TastChild<TastNode> Clause{*this, StaticClass()};
    bool Option = false;
    void Assign(const TastNodeBase& source) override {
        TastExtender::Assign(source);
        if (const auto* same = NodeAs<TestExtender>(source)) Option = same->Option;
    }
    void BuildSQLForNode(TastNode& node, TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override {
        node.DoBuildSQL(builder, format);
        builder.RequestSpace(3);
        builder.AppendKeyword(u"Extended");
        builder.RequestSpace(3);
        BuildChildSQL(Clause.Get(), builder, format, false);
    }

protected:
    explicit TestExtender(TacBaseSQLContext& context) : TastExtender(context) {}
};

class TestExtenderDerived : public TestExtender {
    VELMAR_NODE_CLASS(TestExtenderDerived, TestExtender)
    TastChild<TastNode> Extra{*this, StaticClass()};

protected:
    explicit TestExtenderDerived(TacBaseSQLContext& context) : TestExtender(context) {}
};

template <class T = TestLeaf>
TastPtr<T> Leaf(TacBaseSQLContext& context, const std::u16string& value) {
    TastPtr<T> leaf = NewNode<T>(context);
    leaf->Value = value;
    return leaf;
}

inline TastPtr<TestPair> Pair(TacBaseSQLContext& context, TastPtr<TastNode> left, TastPtr<TastNode> right) {
    TastPtr<TestPair> pair = NewNode<TestPair>(context);
    pair->Left.Reset(std::move(left));
    pair->Right.Reset(std::move(right));
    return pair;
}

} // namespace velmar::test
