#pragma once

#include <string>
#include <string_view>

namespace velmar {

// A line of UTF-8 text as it is drawn from left to right, by the Unicode bidirectional algorithm: the
// line's direction taken from its first strong character, right-to-left runs reversed, mirrored brackets
// swapped, and Arabic letters in their joining forms and ligatures.
std::string VisualLine(std::string_view line);

// Left-to-right letters less right-to-left ones: how a text extractor that sees no paragraph directions
// tells whether a page runs from the left (zero or more) or from the right.
int LeftToRightBalance(std::string_view text);

// The characters of a line in the order that gives it back as stored to such an extractor, which reads a
// line from left to right and turns it around run by run: on a page it takes as running from the left,
// each right-to-left run (from a right-to-left letter to the last one before a left-to-right letter or a
// digit) is turned around; on a page from the right, each left-to-right run is, and then the whole line.
// The extractor takes the blanks and punctuation after a run into it, so a directional mark closes a run
// that they follow.
std::string ExtractionOrder(std::string_view line, bool leftToRightPage);

} // namespace velmar
