#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace velmar {

// The tables of a TrueType face by their four-letter tags.
using TTrueTypeTables = std::map<std::string, std::string>;

// A TrueType font program holding only the outlines of the given glyphs, the components of composite ones
// and glyph 0, for embedding in a document. Glyph numbers stay as they are, so a document refers to the
// glyphs by their numbers in the whole face; the glyphs after the last one kept are cut off. The tables
// outlines need (head, hhea, maxp, loca, glyf, hmtx) must be given; the hinting tables (cvt, fpgm, prep) are
// kept when given. Throws Exception when a table is shorter than its contents say.
std::string SubsetTrueType(const TTrueTypeTables& tables, const std::set<std::uint16_t>& glyphs);

} // namespace velmar
