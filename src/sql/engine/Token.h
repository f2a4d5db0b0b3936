#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace velmar {

// One scanned token. Kind 0 is the end of the text in every dialect; the other kinds belong to the dialect.
// Its text lies in the scanner that read it, mostly in the scanner's copy of the text, so that a token does
// not hold a string of its own: it stays valid until the scanner reads another text or is destroyed.
struct TacToken {
    std::int32_t Kind = 0;
    std::int32_t Pos = 0; // 0-based index of the first code unit in the text
    std::int32_t Col = 0; // 1-based: Pos minus the start of its line, plus 1
    std::int32_t Line = 0; // 1-based
    std::u16string_view Text; // as written; "EOF" for the end token
};

// A token as the scanner's reader builds it, its text gathered as the reader goes.
struct TacTokenDraft {
    std::int32_t Kind = 0;
    std::int32_t Pos = 0;
    std::int32_t Col = 0;
    std::int32_t Line = 0;
    std::u16string Text;
};

// A part of a scanned text that outlives its scanner: the scanner's copy of the whole text, shared, and where
// the part lies in it.
struct TacSharedText {
    std::shared_ptr<const std::u16string> Whole;
    std::size_t Offset = 0;
    std::size_t Length = 0;

    std::u16string_view View() const { return std::u16string_view(*Whole).substr(Offset, Length); }
};

} // namespace velmar
