#pragma once

#include "dialects/firebird/FirebirdTextSearch.h"
#include "sql/engine/SelectTreeBuilder.h"

#include <utility>

namespace velmar::firebird {

// The CONTAINING and STARTING tests that the Firebird and InterBase grammars write alike, by the names P of their
// Predicate: :Containing [ NOT ]:ContainingNegated CONTAINING Expression:Contained | :Starting [ NOT ]:StartingNegated
// STARTING [ WITH ]:WithWord Expression:Start; the nodes are the classes of the dialect at hand.
template <class P, class Containing, class Starting>
TastPtr<TSQLExpressionItem> TextSearchTail(const TacSelectTreeBuilder& builder, TastPtr<TSQLExpressionItem> operand,
                                           const TacRecordView& tail) {
    if (tail.Decision() == P::Containing)
        return MakeTextSearch<Containing>(builder.Context(), std::move(operand), tail.Taken(P::ContainingNegated),
                                          builder.MakeExpression(tail.Sub(P::Contained)));
    TastPtr<Starting> starting =
        MakeTextSearch<Starting>(builder.Context(), std::move(operand), tail.Taken(P::StartingNegated),
                                 builder.MakeExpression(tail.Sub(P::Start)));
    starting->WithKeyword = tail.Taken(P::WithWord);
    return starting;
}

} // namespace velmar::firebird
