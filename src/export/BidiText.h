#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmar {

// A piece of a line in the order it is drawn: Drawn holds its characters as they are drawn from left to
// right. A character drawn as another one (an Arabic letter in the joining form of its place in the word,
// two letters joined in a ligature, a bracket mirrored in right-to-left text) is a piece of its own, whose
// Stored holds the character or two it stands for, in the order the line stores them; Stored is empty
// where the piece reads as drawn.
struct TBidiPiece {
    std::string Drawn;
    std::string Stored;
};

// A line of UTF-8 text in the pieces it is drawn in from left to right, by the Unicode bidirectional
// algorithm: the line's direction taken from its first strong character, right-to-left runs reversed,
// mirrored brackets swapped, and Arabic letters in their joining forms. The pieces' Drawn texts joined are
// the whole line as drawn.
std::vector<TBidiPiece> VisualPieces(std::string_view line);

} // namespace velmar
