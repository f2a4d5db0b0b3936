#pragma once

#include "sql/tree/NodeBase.h"

#include <functional>
#include <type_traits>

namespace velmar {

class TSQLFromSource;

// Whether a part of a clause uses what is being removed.
using TacUsesPredicate = std::function<bool(TastNodeBase& part)>;

// Frees what in part uses: the items of a list or the conjuncts of an AND that use it, else the whole part
// when it uses it. The whole part goes as well when nothing of a list or an AND is left.
void RemoveUsesIn(TastPtr<TastNodeBase>& part, const TacUsesPredicate& uses);

// Frees what in part uses the datasource node: as RemoveUsesIn, but of a part that is neither list nor AND
// only the children that use it go, unless it uses the node itself.
void RemoveReferencesIn(TastPtr<TastNodeBase>& part, const TSQLFromSource& node);

template <class TNode, class TWhat>
void RemoveReferencesIn(TastPtr<TNode>& part, const TWhat& what) {
    TastPtr<TastNodeBase> base(part.release());
    if constexpr (std::is_same_v<TWhat, TSQLFromSource>)
        RemoveReferencesIn(base, what);
    else
        RemoveUsesIn(base, what);
    part.reset(static_cast<TNode*>(base.release()));
}

template <class TNode, class TWhat>
void RemoveReferencesIn(TastChild<TNode>& part, const TWhat& what) {
    TastPtr<TNode> taken = part.Release();
    RemoveReferencesIn(taken, what);
    part.Reset(std::move(taken));
}

} // namespace velmar
