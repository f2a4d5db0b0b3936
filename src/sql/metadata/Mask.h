#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmar {

// One element of a wildcard mask as read from its text: the any-run wildcard, the any-one wildcard, or a
// literal character (every character inside a double-quoted or bracketed run is one).
enum class TMaskElementKind : std::uint8_t { AnyRun, AnyOne, Literal };

struct TMaskElement {
    TMaskElementKind Kind;
    char16_t Char; // the literal's character; 0 for a wildcard
};

// A double quote runs to the next double quote and "[" to the next "]"; a run that is not closed ends with
// the mask. The in-memory matcher and the LIKE patterns of the metadata filter both read masks this way.
std::vector<TMaskElement> ReadMaskElements(std::u16string_view mask, char16_t anyOne, char16_t anyRun);

// A compiled wildcard mask. The any-run wildcard matches any run of characters, the empty one included, and
// the any-one wildcard exactly one character, as LIKE reads its two wildcards; so any-run followed by
// any-one matches one character or more.
class TMask {
public:
    // Raises ERangeError "Range check error" for a mask of more than 128 elements and ERangeError
    // "Invalid Mask" when more than 30 elements (the end of the mask counted) follow an any-run wildcard.
    TMask(std::u16string_view mask, char16_t anyOne, char16_t anyRun);

    // Characters compare as UTF-16 code units; without case sensitivity after upper-casing each one.
    bool Matches(std::u16string_view text, bool caseSensitive) const;

private:
    enum class StateKind : std::uint8_t { Literal, AnyOne };
    struct State {
        bool SkipTo; // an any-run wildcard stands before this state
        StateKind Kind;
        char16_t Literal;
    };

    // The last state stands for the end of the text.
    std::vector<State> states_;
};

bool MatchesMask(std::u16string_view text, std::u16string_view mask, bool caseSensitive, char16_t anyOne,
                 char16_t anyRun);

} // namespace velmar
