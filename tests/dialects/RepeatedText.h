#pragma once

#include <string>

namespace velmar::test {

// The piece n times over, for statements that nest or run long.
inline std::string Repeat(const std::string& piece, int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += piece;
    return text;
}

} // namespace velmar::test
