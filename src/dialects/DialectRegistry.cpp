/*
 * Sorts the dialects linked into the program by rank once, on the first request, and serves
 * lookups from that one list. RegisteredDialects hands out a view of a static vector that nothing
 * changes afterwards.
 */
#include "dialects/DialectRegistry.h"

#include "rtl/Exception.h"

#include <algorithm>
#include <string>

namespace velmar {

// Defined by the list the build generates from the dialect folders' registrations.
std::vector<const TacDialect*> LinkedDialects();

std::vector<const TacDialect*> RankDialects(std::vector<const TacDialect*> dialects) {
    std::ranges::sort(dialects, {}, &TacDialect::Rank);
    // Compares each pair, not just neighbours: equal ranks end up side by side after the sort, but
    // equal names may stand far apart, say at ranks 3 and 9.
    for (std::size_t i = 0; i < dialects.size(); ++i) {
        for (std::size_t j = i + 1; j < dialects.size(); ++j) {
            if (dialects[i]->Rank() == dialects[j]->Rank() || dialects[i]->Name() == dialects[j]->Name())
                throw EListError("The dialects " + std::string(dialects[i]->Name()) + " and " +
                                 std::string(dialects[j]->Name()) + " share a name or a rank");
        }
    }
    return dialects;
}

std::span<const TacDialect* const> RegisteredDialects() {
    static const std::vector<const TacDialect*> dialects = RankDialects(LinkedDialects());
    return dialects;
}

const TacDialect* FindDialect(std::string_view name) {
    for (const TacDialect* dialect : RegisteredDialects())
        if (dialect->Name() == name) return dialect;
    return nullptr;
}

} // namespace velmar
