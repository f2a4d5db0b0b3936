/*
 * Walks a tree with a vector of frames in place of recursion. Each turn of the loop works on the
 * top frame: it enters the node's next child and pushes a frame for it, or leaves the node when no
 * child remains. An error ends the walk, but the nodes still on the stack get their Leave,
 * innermost first, before it is thrown on.
 */
#include "sql/tree/NodeVisitor.h"

#include <vector>

namespace velmar {

TastNodeList TastNodeVisitor::GetChildrenToVisit(TastNodeBase& node, TastVisitParam* /*param*/,
                                                 TastNodeBase* /*parent*/, TastVisitParam* /*parentParam*/) {
    TastNodeList children;
    node.GetChildren(children);
    return children;
}

void TastNodeVisitor::VisitNode(TastNodeBase& node, TastNodeBase* parent, TastVisitParam* parentParam) {
    struct Frame {
        TastNodeBase* Node;
        TastNodeBase* Parent;
        TastVisitParam* ParentParam;
        std::unique_ptr<TastVisitParam> Param;
        TastNodeList Children;
        bool ChildrenListed = false;
        std::size_t Next = 0;
    };
    std::vector<Frame> frames;
    // The frame leaves the stack before its Leave runs, so a Leave that raises is not called again.
    const auto leaveTop = [&] {
        Frame frame = std::move(frames.back());
        frames.pop_back();
        frame.Children.clear();
        Leave(*frame.Node, frame.Param.get(), frame.Parent, frame.ParentParam);
    };
    try {
        frames.push_back({&node, parent, parentParam, Enter(node, parent, parentParam), {}});
        while (!frames.empty()) {
            Frame& top = frames.back();
            // Listed after Enter, so changes it makes to the children are seen, and with the frame
            // already stacked, so a listing that raises still leads to Leave.
            if (!top.ChildrenListed) {
                top.Children = GetChildrenToVisit(*top.Node, top.Param.get(), top.Parent, top.ParentParam);
                top.ChildrenListed = true;
            }
            if (top.Next == top.Children.size()) {
                leaveTop();
                continue;
            }
            TastNodeBase* child = top.Children[top.Next++];
            std::unique_ptr<TastVisitParam> childParam = Enter(*child, top.Node, top.Param.get());
            // The push may move the frames, so top must not be used after it; the parameter stays
            // put on the heap, owned by the parent's frame.
            frames.push_back({child, top.Node, top.Param.get(), std::move(childParam), {}});
        }
    } catch (...) {
        while (!frames.empty()) {
            try {
                leaveTop();
            } catch (...) {
                // The first error is the one reported.
            }
        }
        throw;
    }
}

} // namespace velmar
