#pragma once

#include <cstdint>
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

} // namespace velmar
