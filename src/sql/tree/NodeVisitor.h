#pragma once

#include "sql/tree/NodeBase.h"

#include <memory>

namespace velmar {

// What a visitor's Enter hands to the children of a node; the visitor frees it after Leave.
class TastVisitParam {
public:
    virtual ~TastVisitParam() = default;
};

// Walks a tree depth first: Enter before a node's children, Leave after them. The walk keeps its own stack,
// so trees of any depth are walked on a small thread stack.
class TastNodeVisitor {
public:
    virtual ~TastNodeVisitor() = default;

    // The children to walk, in order; by default the node's children.
    virtual TastNodeList GetChildrenToVisit(TastNodeBase& node, TastVisitParam* param, TastNodeBase* parent,
                                            TastVisitParam* parentParam);
    // Returns the parameter for the node's children.
    virtual std::unique_ptr<TastVisitParam> Enter(TastNodeBase& node, TastNodeBase* parent,
                                                  TastVisitParam* parentParam) = 0;
    // Called for every entered node, also when the walk below it raised.
    virtual void Leave(TastNodeBase& /*node*/, TastVisitParam* /*param*/, TastNodeBase* /*parent*/,
                       TastVisitParam* /*parentParam*/) {}

    void Visit(TastNodeBase& node, TastVisitParam* param) { VisitNode(node, nullptr, param); }
    void VisitNode(TastNodeBase& node, TastNodeBase* parent, TastVisitParam* parentParam);
};

} // namespace velmar
