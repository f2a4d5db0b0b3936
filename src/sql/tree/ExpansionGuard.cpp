#include "sql/tree/ExpansionGuard.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace velmar {

namespace {

using Expansion = std::pair<const void*, std::u16string>;

// The expansions under way on this thread, innermost last; the statements of one thread are written one at a
// time.
std::vector<Expansion>& Expansions() {
    thread_local std::vector<Expansion> expansions;
    return expansions;
}

} // namespace

TacExpansionGuard::TacExpansionGuard(const void* owner, std::u16string name) {
    std::vector<Expansion>& expansions = Expansions();
    Expansion expansion{owner, std::move(name)};
    entered_ = std::find(expansions.begin(), expansions.end(), expansion) == expansions.end();
    if (entered_) expansions.push_back(std::move(expansion));
}

TacExpansionGuard::~TacExpansionGuard() {
    if (entered_) Expansions().pop_back();
}

} // namespace velmar
