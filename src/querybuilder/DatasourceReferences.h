#pragma once

#include "sql/tree/NodeBase.h"

namespace velmar {

class TSQLFromSource;

// Frees what in part uses the datasource node: the items of a list or the conjuncts of an AND that use it,
// else the children of the part that do. The whole part goes when it uses the node itself or nothing of a list
// or an AND is left.
void RemoveReferencesIn(TastPtr<TastNodeBase>& part, const TSQLFromSource& node);

template <class TNode>
void RemoveReferencesIn(TastPtr<TNode>& part, const TSQLFromSource& node) {
    TastPtr<TastNodeBase> base(part.release());
    RemoveReferencesIn(base, node);
    part.reset(static_cast<TNode*>(base.release()));
}

template <class TNode>
void RemoveReferencesIn(TastChild<TNode>& part, const TSQLFromSource& node) {
    TastPtr<TNode> taken = part.Release();
    RemoveReferencesIn(taken, node);
    part.Reset(std::move(taken));
}

} // namespace velmar
