#include "export/BidiText.h"

#include "rtl/Unicode.h"

#include <fribidi.h>

#include <algorithm>
#include <vector>

namespace velmar {

namespace {

constexpr char32_t kLeftToRightMark = 0x200E;
constexpr char32_t kRightToLeftMark = 0x200F;

std::vector<FriBidiChar> CodePoints(std::string_view line) {
    std::vector<FriBidiChar> out;
    out.reserve(line.size());
    for (std::size_t pos = 0; pos < line.size();) out.push_back(NextUtf8CodePoint(line, pos));
    return out;
}

// Shaping leaves a zero-width placeholder after a ligature, where the second of its two letters stood.
bool IsPlaceholder(FriBidiChar c) { return c == 0xFEFF || c == 0x200B; }

bool IsRightToLeft(FriBidiChar c) {
    const FriBidiCharType type = fribidi_get_bidi_type(c);
    return type == FRIBIDI_TYPE_RTL || type == FRIBIDI_TYPE_AL;
}

// A left-to-right letter or a digit, which extractors read as left-to-right.
bool IsLeftToRight(FriBidiChar c) {
    const FriBidiCharType type = fribidi_get_bidi_type(c);
    return type == FRIBIDI_TYPE_LTR || type == FRIBIDI_TYPE_EN || type == FRIBIDI_TYPE_AN;
}

// The line with each run turned around: a run starts at a character of its direction, goes on up to one of
// the other, and ends at its last character of its direction with the marks over it; the mark closes a
// run that a character of neither direction follows.
std::vector<FriBidiChar> TurnRuns(const std::vector<FriBidiChar>& chars, bool (*ofRun)(FriBidiChar),
                                  bool (*ofOther)(FriBidiChar), FriBidiChar mark) {
    std::vector<FriBidiChar> out;
    out.reserve(chars.size() + chars.size() / 2);
    for (std::size_t i = 0; i < chars.size();) {
        if (!ofRun(chars[i])) {
            out.push_back(chars[i++]);
            continue;
        }
        std::size_t last = i;
        for (std::size_t j = i; j < chars.size() && !ofOther(chars[j]); ++j)
            if (ofRun(chars[j]) || (last + 1 == j && fribidi_get_bidi_type(chars[j]) == FRIBIDI_TYPE_NSM)) last = j;
        out.insert(out.end(), chars.rend() - static_cast<std::ptrdiff_t>(last) - 1,
                   chars.rend() - static_cast<std::ptrdiff_t>(i));
        if (last + 1 < chars.size() && !ofOther(chars[last + 1])) out.push_back(mark);
        i = last + 1;
    }
    return out;
}

} // namespace

std::string VisualLine(std::string_view line) {
    std::vector<FriBidiChar> logical = CodePoints(line);
    std::vector<FriBidiChar> visual(logical.size());
    FriBidiParType direction = FRIBIDI_PAR_ON;
    if (logical.empty() || fribidi_log2vis(logical.data(), static_cast<FriBidiStrIndex>(logical.size()), &direction,
                                           visual.data(), nullptr, nullptr, nullptr) == 0)
        return std::string(line);
    std::string out;
    for (const FriBidiChar c : visual)
        if (!IsPlaceholder(c)) AppendUtf8(out, c);
    return out;
}

int LeftToRightBalance(std::string_view text) {
    int balance = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const FriBidiCharType type = fribidi_get_bidi_type(NextUtf8CodePoint(text, pos));
        if (type == FRIBIDI_TYPE_LTR)
            ++balance;
        else if (type == FRIBIDI_TYPE_RTL || type == FRIBIDI_TYPE_AL)
            --balance;
    }
    return balance;
}

std::string ExtractionOrder(std::string_view line, bool leftToRightPage) {
    const std::vector<FriBidiChar> chars = CodePoints(line);
    std::vector<FriBidiChar> order = leftToRightPage ? TurnRuns(chars, IsRightToLeft, IsLeftToRight, kLeftToRightMark)
                                                     : TurnRuns(chars, IsLeftToRight, IsRightToLeft, kRightToLeftMark);
    if (!leftToRightPage) std::reverse(order.begin(), order.end());
    std::string out;
    for (const FriBidiChar c : order) AppendUtf8(out, c);
    return out;
}

} // namespace velmar
