#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace velmar {

class TacStartTable;

// One punctuation mark of a dialect: its characters, which the grammar names in single quotes, its token kind and
// who reads it.
struct TacPunctuation {
    enum class Read : std::uint8_t {
        // One character that is a whole token by itself.
        Whole,
        // A mark that the scanner kit reads as the longest mark the text goes on with from its first character.
        Longest,
        // A mark that a reader of its own reads (the dot's, a name's, an operator run's); the table names its kind.
        Apart,
    };
    std::u16string_view Chars;
    int Kind;
    Read By;
};

// The kinds of the one-character marks by character, `otherwise` for every other ASCII character.
constexpr std::array<std::int16_t, 128> OneCharacterKinds(std::span<const TacPunctuation> marks, int otherwise) {
    std::array<std::int16_t, 128> kinds{};
    kinds.fill(static_cast<std::int16_t>(otherwise));
    for (const TacPunctuation& mark : marks)
        if (mark.Chars.size() == 1) kinds[mark.Chars[0]] = static_cast<std::int16_t>(mark.Kind);
    return kinds;
}

// A dialect's punctuation, stated once: the start states of the marks the kit reads, the kinds of the one-character
// marks and the quoted names of the token vocabulary all come from it.
class TacPunctuationTable {
public:
    explicit TacPunctuationTable(std::span<const TacPunctuation> marks);
    // A table of no marks, for a scanner that reads its punctuation itself.
    static const TacPunctuationTable& None();

    std::span<const TacPunctuation> Marks() const { return marks_; }
    // The kind of a one-character mark, else -1.
    int KindOf(char16_t c) const { return c < 128 ? singleKinds_[c] : -1; }
    // Gives the first character of every mark the kit reads the state; a whole mark is a whole token of it.
    void SetStartStates(TacStartTable& table, std::uint16_t state) const;

    struct Match {
        std::size_t Length;
        int Kind; // -1 where the characters are no mark
    };
    // The longest mark that the kit reads from the first character on, with the text after that character; the
    // first character alone where no longer mark goes on there.
    Match Longest(char16_t first, std::u16string_view after) const {
        Match match{1, KindOf(first)};
        if (first >= 128) return match;
        for (std::size_t i = longerBegin_[first]; i < longerBegin_[first + 1u]; ++i) {
            const std::u16string_view rest = longer_[i].Chars.substr(1);
            if (rest.size() >= match.Length && after.starts_with(rest)) match = {rest.size() + 1, longer_[i].Kind};
        }
        return match;
    }

private:
    std::span<const TacPunctuation> marks_;
    std::array<std::int16_t, 128> singleKinds_;
    // The marks of more than one character the kit reads, by their first character: those of c from
    // longerBegin_[c] up to longerBegin_[c + 1].
    std::vector<TacPunctuation> longer_;
    std::array<std::uint8_t, 129> longerBegin_{};
};

} // namespace velmar
