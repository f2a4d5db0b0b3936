#pragma once

#include <cstdint>
#include <string>

namespace velmar {

// One scanned token. Kind 0 is the end of the text in every dialect; the other kinds belong to the dialect.
struct TacToken {
    std::int32_t Kind = 0;
    std::int32_t Pos = 0; // 0-based index of the first code unit in the text
    std::int32_t Col = 0; // 1-based: Pos minus the start of its line, plus 1
    std::int32_t Line = 0; // 1-based
    std::u16string Text; // as written; "EOF" for the end token
};

} // namespace velmar
