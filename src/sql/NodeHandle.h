#pragma once

#include <memory>

namespace velmar {

class TastNodeBase;

// Frees a syntax-tree node that a dialect's tree builder handed out. The node classes are complete only
// beside the builders; the SQL core's parse entries merely pass the nodes on, so the builder gives the
// way to free its node along with it.
struct TastNodeHandleDeleter {
    void (*Free)(TastNodeBase* node) = nullptr;
    void operator()(TastNodeBase* node) const {
        if (Free != nullptr) Free(node);
    }
};

// A node made by a tree builder, owned; empty where the text gave no node.
using TastNodeHandle = std::unique_ptr<TastNodeBase, TastNodeHandleDeleter>;

template <class Node>
TastNodeHandle MakeNodeHandle(std::unique_ptr<Node> node) {
    return TastNodeHandle(node.release(), TastNodeHandleDeleter{[](TastNodeBase* n) { delete static_cast<Node*>(n); }});
}

} // namespace velmar
