#pragma once

#include "sql/Grammar.h"

#include <cstddef>
#include <span>
#include <vector>

namespace velmar {

// The kinds a stretch of rules can begin with, and whether it can match nothing.
struct TacFirstInfo {
    TacKindSet Kinds;
    bool Nullable = true;
};

TacFirstInfo FirstOfElement(const std::vector<TacProduction>& productions, const TacGrammarElement& element);
// The start of the items from the given one on, read with the productions' first sets as computed so far.
TacFirstInfo FirstOfSequence(const std::vector<TacProduction>& productions, const std::vector<TacGrammarElement>& items,
                             std::size_t from = 0);
// The productions that the items can call before they have consumed a token.
void CollectLeftCalls(const std::vector<TacProduction>& productions, std::span<const TacGrammarElement> items,
                      std::vector<int>& calls);

} // namespace velmar
