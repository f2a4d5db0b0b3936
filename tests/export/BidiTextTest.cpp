#include "export/BidiText.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace velmar::test {
namespace {

using Pieces = std::vector<std::pair<std::string, std::string>>; // each piece as drawn and as stored

Pieces PiecesOf(std::string_view line) {
    Pieces pieces;
    for (const TBidiPiece& piece : VisualPieces(line)) pieces.emplace_back(piece.Drawn, piece.Stored);
    return pieces;
}

// A character drawn as another is a piece of its own with what it stands for as stored: an Arabic letter
// in a joining form, the two letters of a ligature drawn as one, a bracket mirrored in right-to-left text.
// What is drawn as stored stays in pieces between them, in the order drawn.
TEST(BidiTextTest, CharactersDrawnAsOthersKeepWhatTheyStandFor) {
    const struct {
        const char* name;
        std::string line;
        Pieces pieces;
    } cases[] = {
        {"Latin", "abc (x)", {{"abc (x)", ""}}},
        {"HebrewAndLatin", "\u05E9\u05DC\u05D5\u05DD abc", {{"abc \u05DD\u05D5\u05DC\u05E9", ""}}},
        {"HebrewBrackets",
         "(\u05E9\u05DC\u05D5\u05DD) 7",
         {{"7 ", ""}, {"(", ")"}, {"\u05DD\u05D5\u05DC\u05E9", ""}, {")", "("}}},
        {"ArabicWithLigature",
         "\u0633\u0644\u0627\u0645 x",
         {{"x ", ""}, {"\uFEE1", "\u0645"}, {"\uFEFC", "\u0644\u0627"}, {"\uFEB3", "\u0633"}}},
        {"IsolatedLetter", "\u0628", {{"\uFE8F", "\u0628"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(PiecesOf(c.line), c.pieces) << c.name;
}

} // namespace
} // namespace velmar::test
