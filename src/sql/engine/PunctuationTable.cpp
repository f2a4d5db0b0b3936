/*
 * Turns a dialect's list of marks into lookups by first character: the constructor groups the
 * longer marks for Longest, and SetStartStates enters the marks the kit reads into a scanner's
 * start table. The table keeps only a view of the list, which must outlive it.
 */
#include "sql/engine/PunctuationTable.h"

#include "sql/engine/BaseScanner.h"

#include <algorithm>
#include <cassert>

namespace velmar {

TacPunctuationTable::TacPunctuationTable(std::span<const TacPunctuation> marks)
    : marks_(marks), singleKinds_(OneCharacterKinds(marks, -1)) {
    for (const TacPunctuation& mark : marks) {
        assert(!mark.Chars.empty() && mark.Chars[0] < 128);
        assert(mark.By != TacPunctuation::Read::Whole || mark.Chars.size() == 1);
        if (mark.Chars.size() > 1 && mark.By == TacPunctuation::Read::Longest) longer_.push_back(mark);
    }
    // The loop below passes over the marks once, in character order; a mark out of order would
    // stop it there for good.
    std::ranges::stable_sort(longer_, {}, [](const TacPunctuation& mark) { return mark.Chars[0]; });
    // A character without longer marks gets an empty run, its begin equal to the next one's: with
    // '<=' and '<>' alone, the entries up to '<' are 0 and those from '=' on are 2.
    std::size_t at = 0;
    for (std::size_t c = 0; c < 128; ++c) {
        longerBegin_[c] = static_cast<std::uint8_t>(at);
        while (at < longer_.size() && longer_[at].Chars[0] == c) ++at;
    }
    longerBegin_[128] = static_cast<std::uint8_t>(at);
    // A mark the kit reads starts with no character that another reader reads, nor with a whole mark.
    for (const TacPunctuation& mark : longer_) {
        [[maybe_unused]] const auto sameStart = [&](const TacPunctuation& other) {
            return other.Chars.size() == 1 && other.Chars[0] == mark.Chars[0] &&
                   other.By != TacPunctuation::Read::Longest;
        };
        assert(std::ranges::none_of(marks, sameStart));
    }
}

const TacPunctuationTable& TacPunctuationTable::None() {
    static const TacPunctuationTable none({});
    return none;
}

void TacPunctuationTable::SetStartStates(TacStartTable& table, std::uint16_t state) const {
    for (const TacPunctuation& mark : marks_) {
        // Marks read Apart get no state here.
        if (mark.By == TacPunctuation::Read::Whole)
            table.SetWholeToken(mark.Chars[0], state, mark.Kind);
        else if (mark.By == TacPunctuation::Read::Longest)
            table.SetState(mark.Chars[0], state);
    }
}

} // namespace velmar
