#include "export/BidiText.h"

#include "rtl/Unicode.h"

#include <fribidi.h>

#include <algorithm>

namespace velmar {

namespace {

// Shaping leaves a zero-width placeholder after a ligature, where the second of its two letters stood.
bool IsPlaceholder(FriBidiChar c) { return c == 0xFEFF || c == 0x200B; }

} // namespace

std::vector<TBidiPiece> VisualPieces(std::string_view line) {
    std::vector<FriBidiChar> logical;
    logical.reserve(line.size());
    for (std::size_t pos = 0; pos < line.size();) logical.push_back(NextUtf8CodePoint(line, pos));
    const auto length = static_cast<FriBidiStrIndex>(logical.size());
    std::vector<FriBidiChar> visual(logical.size());
    std::vector<FriBidiStrIndex> stored(logical.size()); // the stored place of each drawn character
    FriBidiParType direction = FRIBIDI_PAR_ON;
    if (logical.empty() ||
        fribidi_log2vis(logical.data(), length, &direction, visual.data(), nullptr, stored.data(), nullptr) == 0)
        return {{std::string(line), {}}};
    // A letter in a joining form, a ligature or a mirrored bracket.
    const auto reshaped = [&](FriBidiStrIndex v) {
        return !IsPlaceholder(visual[v]) && visual[v] != logical[static_cast<std::size_t>(stored[v])];
    };
    std::vector<TBidiPiece> pieces;
    for (FriBidiStrIndex v = 0; v < length;) {
        FriBidiStrIndex end = v + 1;
        TBidiPiece piece;
        if (reshaped(v)) {
            while (end < length && IsPlaceholder(visual[end])) ++end;
            const auto [low, high] = std::minmax_element(stored.begin() + v, stored.begin() + end);
            for (FriBidiStrIndex i = *low; i <= *high; ++i) AppendUtf8(piece.Stored, logical[i]);
        } else {
            while (end < length && !reshaped(end)) ++end;
        }
        for (FriBidiStrIndex i = v; i < end; ++i)
            if (!IsPlaceholder(visual[i])) AppendUtf8(piece.Drawn, visual[i]);
        pieces.push_back(std::move(piece));
        v = end;
    }
    return pieces;
}

} // namespace velmar
