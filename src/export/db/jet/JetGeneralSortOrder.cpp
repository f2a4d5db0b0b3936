#include "export/db/jet/JetGeneralSortOrder.h"

#include "export/db/jet/JetLayout.h"

#include <algorithm>
#include <vector>

namespace velmar {

namespace {

constexpr char kEndOfCodes = 0x01; // Jet 4: after the primary codes, and before each later part
constexpr char kEnd = 0x00;
constexpr char kNoAccent = 0x02; // the accent of a character that has none, before one that has
constexpr unsigned char kPlainMark = 0x03; // the mark of a Special character that is left out at the end
constexpr char kControlMidfix = 0x06;
constexpr char kMarksEnd[] = {'\xFF', '\x02', '\x80', '\xFF', '\x80'};
constexpr char kMarksBeforeControls = '\xFF';

std::string BigEndian(std::uint32_t value, std::size_t size) {
    std::string bytes;
    JetAppendBigEndian(bytes, value, static_cast<int>(size));
    return bytes;
}

// Trailing spaces do not count in a key.
std::u16string_view WithoutTrailingSpaces(std::u16string_view text) {
    while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
    return text;
}

} // namespace

TJetGeneralSortOrder::TCharCodes TJetGeneralSortOrder::Of(char16_t c) const {
    const auto next = std::upper_bound(runs_.begin(), runs_.end(), c,
                                       [](char16_t value, const TJetCodeRun& run) { return value < run.First; });
    const TJetCodeRun& run = *(next - 1);
    return {run.Class, BigEndian(run.Code + run.Step * (c - run.First), run.CodeSize),
            BigEndian(run.Extra, run.ExtraSize), run.Flag};
}

std::size_t TJetGeneralSortOrder::Unplaced(std::u16string_view text) const {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (Of(text[i]).Class == TJetCharClass::Unplaced) return i;
    return std::u16string_view::npos;
}

std::string TJetGeneralSortOrder::Codes(std::u16string_view text, bool ascending) const {
    std::string codes = jet4_ ? Jet4Codes(WithoutTrailingSpaces(text)) : Jet3Codes(WithoutTrailingSpaces(text));
    if (ascending) return codes;
    for (char& b : codes) b = static_cast<char>(~b);
    // Jet 4 closes the complemented codes with one byte more.
    if (jet4_) codes.push_back(kEnd);
    return codes;
}

// Jet 3: the primary codes, then, where an accented character occurs, a nibble per character from the first
// accent on: 0, then for each accent a 2 per Significant character since the one before, and the accent
// itself, then 0 again. Without accents, a 0x00 byte ends the codes.
std::string TJetGeneralSortOrder::Jet3Codes(std::u16string_view text) const {
    std::string codes;
    std::vector<unsigned char> nibbles;
    std::size_t significant = 0;
    for (char16_t c : text) {
        const TCharCodes ch = Of(c);
        codes += ch.Code;
        if (ch.Class == TJetCharClass::Significant) ++significant;
        if (ch.Class != TJetCharClass::Accented) continue;
        if (nibbles.empty()) nibbles.push_back(0);
        nibbles.insert(nibbles.end(), significant, kNoAccent);
        nibbles.push_back(static_cast<unsigned char>(ch.Extra.back()) & 0x0F);
        significant = 0;
    }
    if (nibbles.empty()) return codes + kEnd;
    nibbles.push_back(0);
    for (std::size_t i = 0; i < nibbles.size(); i += 2)
        codes.push_back(static_cast<char>(nibbles[i] << 4 | (i + 1 < nibbles.size() ? nibbles[i + 1] : 0)));
    return codes;
}

// Jet 4: the primary codes and 0x01; the accents, one (or two bytes) per coded character up to the last
// accented one, kNoAccent for those without; then, where the text holds Special or Control characters,
// 0x01 0x01, the Special characters' marks packed three to a byte, and the Control characters each with
// its place; 0x00 last.
std::string TJetGeneralSortOrder::Jet4Codes(std::u16string_view text) const {
    std::string codes;
    std::string accents;
    bool accentsBegun = false;
    std::size_t place = 0; // characters with a code so far
    std::size_t accented = 0; // of those, how many the accents cover
    std::size_t leadingMarks = 0; // a modifier before any character: its byte starts the accents
    std::vector<unsigned char> marks;
    std::string controls;
    auto coverPlaces = [&] {
        if (accented >= place) return;
        accents.append(place - accented, kNoAccent);
        accented = place;
    };
    for (char16_t c : text) {
        const TCharCodes ch = Of(c);
        switch (ch.Class) {
        case TJetCharClass::Plain:
        case TJetCharClass::Accented:
        case TJetCharClass::Special:
            codes += ch.Code;
            if (!ch.Extra.empty()) {
                coverPlaces();
                accents += ch.Extra;
                ++accented;
                accentsBegun = true;
            }
            if (ch.Class == TJetCharClass::Special) marks.push_back(ch.Flag);
            ++place;
            break;
        case TJetCharClass::Modifier:
            accentsBegun = true;
            coverPlaces();
            if (accents.empty()) {
                accents = ch.Code;
                leadingMarks = 1;
            } else {
                accents.back() = static_cast<char>(accents.back() + ch.Code.back());
            }
            break;
        case TJetCharClass::Control: {
            // The place counts accent bytes written and characters not yet covered by them.
            const std::size_t at = accentsBegun ? accents.size() + (place - accented) - leadingMarks : place;
            JetAppendBigEndian(controls, 0x8000 | (7 + 4 * at), 2);
            controls += kControlMidfix;
            controls += ch.Code;
            break;
        }
        default: break;
        }
    }
    codes += kEndOfCodes;
    while (!accents.empty() && static_cast<unsigned char>(accents.back()) <= kNoAccent) accents.pop_back();
    codes += accents;
    if (marks.empty() && controls.empty()) return codes + kEnd;
    codes.append(2, kEndOfCodes);
    if (!marks.empty()) {
        while (!marks.empty() && marks.back() == kPlainMark) marks.pop_back();
        for (std::size_t i = 0; i < marks.size(); i += 3) {
            unsigned char packed = 0x80;
            for (std::size_t j = 0; j < 3 && i + j < marks.size(); ++j)
                packed = static_cast<unsigned char>(packed | marks[i + j] << (4 - 2 * j));
            codes.push_back(static_cast<char>(packed));
        }
        codes.append(kMarksEnd, sizeof kMarksEnd);
        if (!controls.empty()) codes += kMarksBeforeControls;
    }
    if (!controls.empty()) codes += kEndOfCodes + controls;
    return codes + kEnd;
}

} // namespace velmar
