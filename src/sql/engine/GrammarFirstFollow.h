#pragma once

#include "sql/engine/Grammar.h"

#include <cstddef>
#include <span>
#include <vector>

namespace velmar {

TacFirstInfo FirstOfElement(const std::vector<TacProduction>& productions, const TacGrammarElement& element);
// Whether the element can match nothing: as FirstOfElement's Nullable, without the kinds, which a grammar's long
// alternatives (a name that may be any of hundreds of keywords) would make a set for each branch of.
bool MatchesNothing(const std::vector<TacProduction>& productions, const TacGrammarElement& element);
// The start of the items from the given one on, read with the productions' first sets as computed so far, or as
// kept in the items once those are final.
TacFirstInfo FirstOfSequence(const std::vector<TacProduction>& productions, const std::vector<TacGrammarElement>& items,
                             std::size_t from = 0);
// Items from the one given on, in a sequence that the items after it in enclosing sequences follow.
struct TacRestOfSequence {
    const std::vector<TacGrammarElement>* Items;
    std::size_t From;
};
// What may come after a walk down into nested sequences, the innermost rest last: the start of the rests from the
// innermost out, as far as the first that cannot match nothing; nullable where all of them can.
TacFirstInfo FirstOfRests(const std::vector<TacProduction>& productions, std::span<const TacRestOfSequence> rests);
// Calls f on each element of the items, then on the elements of its branches.
template <typename F>
void ForEachElement(std::vector<TacGrammarElement>& items, const F& f) {
    for (TacGrammarElement& element : items) {
        f(element);
        for (TacBranch& branch : element.Branches) ForEachElement(branch.Items, f);
    }
}
// Marks in into what is marked in from as well.
inline void MarkAlso(std::vector<bool>& into, const std::vector<bool>& from) {
    for (std::size_t q = 0; q < from.size(); ++q) into[q] = into[q] || from[q];
}
// The productions that the items can call before they have consumed a token.
void CollectLeftCalls(const std::vector<TacProduction>& productions, std::span<const TacGrammarElement> items,
                      std::vector<int>& calls);

} // namespace velmar
