#pragma once

#include "sql/reference/RandomDerivation.h"

#include <string>

namespace velmar::test {

// Compares the engine with the reference on one generated input: a derivation of a random entry of the
// grammar up to the depth, mutated up to twice, parsed with random parser conditions and a server version the
// grammar tests. Empty when they agree or the input is too long for the reference, else the difference and
// the tokens. With a small nesting limit, one of 2 to 31 levels within the input's reach, the engine with every
// pruning is the measure (CompareWithReference).
std::string CompareOnRandomInput(const TacGrammar& grammar, const ChoiceSource& choose, int depth,
                                 bool smallNestingLimit = false);

} // namespace velmar::test
