/*
 * Compiles wildcard masks into a flat list of states and matches texts against it.
 * ReadMaskElements turns the mask text into elements; the constructor folds any-run wildcards into
 * a flag on the state that follows them and closes the list with an end state. Matches then walks
 * states and text together, going back to the latest any-run when a comparison fails. Matching
 * leaves the compiled mask unchanged, so one TMask can test many texts.
 */
#include "sql/metadata/Mask.h"

#include "rtl/Exception.h"
#include "rtl/Unicode.h"

#include <optional>

namespace velmar {

namespace {

constexpr std::size_t kMaxStates = 129; // 128 elements and the end of the text
constexpr int kMaxSkipStates = 30;

} // namespace

std::vector<TMaskElement> ReadMaskElements(std::u16string_view mask, char16_t anyOne, char16_t anyRun) {
    std::vector<TMaskElement> elements;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        const char16_t c = mask[i];
        // The wildcards are tested before the quote and bracket, so a caller that picks one of
        // those characters as a wildcard gets the wildcard.
        if (c == anyRun) {
            elements.push_back({TMaskElementKind::AnyRun, 0});
        } else if (c == anyOne) {
            elements.push_back({TMaskElementKind::AnyOne, 0});
        } else if (c == u'"' || c == u'[') {
            const char16_t closing = c == u'"' ? u'"' : u']';
            // Neither delimiter becomes an element. Brackets only quote and form no character set:
            // "[ab]" matches the text "ab", not a single "a" or "b".
            for (++i; i < mask.size() && mask[i] != closing; ++i)
                elements.push_back({TMaskElementKind::Literal, mask[i]});
        } else {
            elements.push_back({TMaskElementKind::Literal, c});
        }
    }
    return elements;
}

TMask::TMask(std::u16string_view mask, char16_t anyOne, char16_t anyRun) {
    const std::vector<TMaskElement> elements = ReadMaskElements(mask, anyOne, anyRun);
    // Starts at 1 for the end state. With % as any-run, "a%b" needs three states: a, b with
    // SkipTo, and the end.
    std::size_t count = 1;
    for (const TMaskElement& element : elements) count += element.Kind == TMaskElementKind::AnyRun ? 0 : 1;
    if (count > kMaxStates) throw ERangeError("Range check error");

    states_.reserve(count);
    bool skipTo = false;
    int skipStates = 0;
    auto emit = [&](StateKind kind, char16_t literal) {
        // Adjacent any-run wildcards set the same flag, so they count once towards this limit.
        if (skipTo && ++skipStates > kMaxSkipStates) throw ERangeError("Invalid Mask");
        states_.push_back({skipTo, kind, literal});
        skipTo = false;
    };
    for (const TMaskElement& element : elements) {
        switch (element.Kind) {
        case TMaskElementKind::AnyRun: skipTo = true; break;
        case TMaskElementKind::AnyOne: emit(StateKind::AnyOne, 0); break;
        case TMaskElementKind::Literal: emit(StateKind::Literal, element.Char); break;
        }
    }
    // A trailing any-run wildcard lands on this state, which lets "a%" accept whatever follows the
    // a.
    emit(StateKind::Literal, 0);
}

// Backtracking needs only the latest any-run wildcard's resume point: the first attempt reaches each
// SkipTo state at the earliest position any attempt can, and from there the wildcard can absorb whatever
// a later start would have skipped. So a match takes time proportional to the text times the mask.
bool TMask::Matches(std::u16string_view text, bool caseSensitive) const {
    std::u16string folded;
    if (!caseSensitive) {
        folded.reserve(text.size());
        // Folding unit by unit keeps the length, so positions and the end test hold for the folded
        // text too.
        for (const char16_t c : text) folded += WideUpperCaseUnit(c);
        text = folded;
    }
    const std::size_t end = states_.size() - 1;
    std::size_t pos = 0;
    std::size_t first = 0;
    std::optional<std::size_t> resumePos;
    std::size_t resumeState = 0;
    for (;;) {
        std::size_t i = first;
        for (; i <= end; ++i, ++pos) {
            const State& state = states_[i];
            const char16_t literal = caseSensitive ? state.Literal : WideUpperCaseUnit(state.Literal);
            if (state.SkipTo) {
                if (i == end) {
                    pos = text.size();
                } else if (state.Kind == StateKind::Literal) {
                    while (pos < text.size() && text[pos] != literal) ++pos;
                }
                // Resuming starts one character past this attempt. For "%ab" on "aab", a is found
                // at 0 and b fails at 1; the retry from 1 finds a there and b at 2.
                resumePos = pos < text.size() ? std::optional(pos + 1) : std::nullopt;
                resumeState = i;
            }
            if (i == end) {
                if (pos != text.size()) break;
            } else if (pos >= text.size() || (state.Kind == StateKind::Literal && text[pos] != literal)) {
                break;
            }
        }
        if (i > end) return true;
        if (!resumePos) return false;
        pos = *resumePos;
        first = resumeState;
        resumePos.reset();
    }
}

bool MatchesMask(std::u16string_view text, std::u16string_view mask, bool caseSensitive, char16_t anyOne,
                 char16_t anyRun) {
    return TMask(mask, anyOne, anyRun).Matches(text, caseSensitive);
}

} // namespace velmar
