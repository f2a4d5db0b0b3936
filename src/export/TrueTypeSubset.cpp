/*
 * Builds a smaller TrueType font from a face's tables. GlyphTable decodes the glyph offsets and
 * lists the parts of composites, from which the set of kept glyphs grows; the highest one fixes
 * the glyph count that loca, hmtx, hhea and maxp must agree on. The new tables gather in a map
 * whose order serves both the directory and the data, and the whole font's checksum goes in last.
 * Numbers are big-endian; U16 and U32 throw past the end of the data, while Put16 and Put32 do not
 * check.
 */
#include "export/TrueTypeSubset.h"

#include "rtl/Exception.h"

#include <string_view>
#include <vector>

namespace velmar {

namespace {

// Composite glyph flags.
constexpr std::uint16_t kArgsAreWords = 0x0001;
constexpr std::uint16_t kHasScale = 0x0008;
constexpr std::uint16_t kMoreComponents = 0x0020;
constexpr std::uint16_t kHasXYScale = 0x0040;
constexpr std::uint16_t kHasTwoByTwo = 0x0080;

[[noreturn]] void Malformed(const std::string& tag) { throw Exception("The font's " + tag + " table is damaged"); }

std::uint16_t U16(const std::string& data, std::size_t at, const char* tag) {
    if (at + 2 > data.size()) Malformed(tag);
    return static_cast<std::uint16_t>(static_cast<unsigned char>(data[at]) << 8 |
                                      static_cast<unsigned char>(data[at + 1]));
}

std::uint32_t U32(const std::string& data, std::size_t at, const char* tag) {
    return static_cast<std::uint32_t>(U16(data, at, tag)) << 16 | U16(data, at + 2, tag);
}

void Put16(std::string& data, std::size_t at, std::uint16_t value) {
    data[at] = static_cast<char>(value >> 8);
    data[at + 1] = static_cast<char>(value & 0xFF);
}

void Put32(std::string& data, std::size_t at, std::uint32_t value) {
    Put16(data, at, static_cast<std::uint16_t>(value >> 16));
    Put16(data, at + 2, static_cast<std::uint16_t>(value & 0xFFFF));
}

void Append16(std::string& data, std::uint16_t value) {
    data += static_cast<char>(value >> 8);
    data += static_cast<char>(value & 0xFF);
}

void Append32(std::string& data, std::uint32_t value) {
    Append16(data, static_cast<std::uint16_t>(value >> 16));
    Append16(data, static_cast<std::uint16_t>(value & 0xFFFF));
}

const std::string& Required(const TTrueTypeTables& tables, const std::string& tag) {
    const auto it = tables.find(tag);
    if (it == tables.end()) throw Exception("The font has no " + tag + " table");
    return it->second;
}

// Adds the table as big-endian 32-bit words, wrapping on overflow. Bytes missing from the last
// word count as zero, so padding does not change the sum: 00 00 00 01 02 gives 1 + 0x02000000 =
// 0x02000001.
std::uint32_t Checksum(const std::string& table) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < table.size(); i += 4) {
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 4; ++k)
            word = word << 8 | (i + k < table.size() ? static_cast<unsigned char>(table[i + k]) : 0u);
        sum += word;
    }
    return sum;
}

// The glyph outlines of a face: where each glyph's bytes start and end in the glyf table.
class GlyphTable {
public:
    // Keeps a reference to the glyf string, so the table map must outlive this object. There is
    // one offset more than glyphs, since a glyph ends where the next begins.
    GlyphTable(const TTrueTypeTables& tables, std::uint16_t count)
        : glyf_(Required(tables, "glyf")), offsets_(static_cast<std::size_t>(count) + 1) {
        const std::string& head = Required(tables, "head");
        const std::string& loca = Required(tables, "loca");
        const bool longOffsets = U16(head, 50, "head") != 0;
        for (std::size_t g = 0; g < offsets_.size(); ++g)
            offsets_[g] = longOffsets ? U32(loca, g * 4, "loca") : 2u * U16(loca, g * 2, "loca");
        // Outline subtracts neighbouring offsets without checking them, so their order and range
        // are settled here.
        for (std::size_t g = 0; g + 1 < offsets_.size(); ++g)
            if (offsets_[g] > offsets_[g + 1] || offsets_[g + 1] > glyf_.size()) Malformed("loca");
    }

    std::string_view Outline(std::uint16_t glyph) const {
        return std::string_view(glyf_).substr(offsets_[glyph], offsets_[glyph + 1u] - offsets_[glyph]);
    }

    // The glyphs a composite glyph is made of; none for a simple or empty one.
    std::vector<std::uint16_t> Components(std::uint16_t glyph) const {
        std::vector<std::uint16_t> parts;
        // With only this glyph's bytes at hand, U16 throws when a component record runs past the
        // outline instead of reading into the next glyph.
        const std::string outline(Outline(glyph));
        if (outline.size() < 10 || static_cast<std::int16_t>(U16(outline, 0, "glyf")) >= 0) return parts;
        std::size_t at = 10;
        for (;;) {
            const std::uint16_t flags = U16(outline, at, "glyf");
            parts.push_back(U16(outline, at + 2, "glyf"));
            // Flags and glyph number take four bytes, the arguments four or two more. With flags
            // 0x0021 a record at 10 has word arguments and no scale, so the next starts at 18.
            at += 4 + ((flags & kArgsAreWords) ? 4 : 2);
            if (flags & kHasScale)
                at += 2;
            else if (flags & kHasXYScale)
                at += 4;
            else if (flags & kHasTwoByTwo)
                at += 8;
            if (!(flags & kMoreComponents)) return parts;
        }
    }

private:
    const std::string& glyf_;
    std::vector<std::uint32_t> offsets_;
};

} // namespace

std::string SubsetTrueType(const TTrueTypeTables& tables, const std::set<std::uint16_t>& glyphs) {
    const std::string& maxp = Required(tables, "maxp");
    const std::string& hhea = Required(tables, "hhea");
    const std::string& hmtx = Required(tables, "hmtx");
    const std::uint16_t count = U16(maxp, 4, "maxp");
    if (count == 0) Malformed("maxp");
    const GlyphTable outlines(tables, count);

    // Glyph 0 draws the characters a face lacks; components come with the composites made of them.
    std::set<std::uint16_t> kept{0};
    std::vector<std::uint16_t> pending(glyphs.begin(), glyphs.end());
    while (!pending.empty()) {
        const std::uint16_t glyph = pending.back();
        pending.pop_back();
        // Numbers the face does not have are passed over; skipping glyphs already kept also ends
        // the walk when composites refer to each other.
        if (glyph >= count || !kept.insert(glyph).second) continue;
        for (const std::uint16_t part : outlines.Components(glyph)) pending.push_back(part);
    }
    const std::uint16_t keptCount = static_cast<std::uint16_t>(*kept.rbegin() + 1);

    TTrueTypeTables out;
    std::string& glyf = out["glyf"];
    std::string& loca = out["loca"];
    for (std::uint16_t g = 0; g < keptCount; ++g) {
        // A dropped glyph gets an entry too, equal to the one after it, which marks an empty
        // outline and keeps later glyph numbers in place.
        Append32(loca, static_cast<std::uint32_t>(glyf.size()));
        if (!kept.count(g)) continue;
        glyf += outlines.Outline(g);
        glyf.append((4 - glyf.size() % 4) % 4, '\0');
    }
    Append32(loca, static_cast<std::uint32_t>(glyf.size()));

    // Glyphs left out get no advance: the document gives the widths of those it shows.
    const std::uint16_t metrics = U16(hhea, 34, "hhea");
    if (metrics == 0 || metrics > count) Malformed("hhea");
    std::string& widths = out["hmtx"];
    for (std::uint16_t g = 0; g < keptCount; ++g) {
        const bool shown = kept.count(g) != 0;
        // Glyphs from metrics on share the last advance and have only a two-byte bearing after the
        // full records: with metrics 3, glyph 5 takes its advance at byte 8 and its bearing at 12
        // + 2 * 2 = 16.
        const std::size_t last = static_cast<std::size_t>(metrics - 1) * 4;
        Append16(widths, shown ? U16(hmtx, g < metrics ? g * 4u : last, "hmtx") : 0);
        Append16(widths, shown ? U16(hmtx, g < metrics ? g * 4u + 2 : metrics * 4u + (g - metrics) * 2u, "hmtx") : 0);
    }

    out["head"] = Required(tables, "head");
    if (out["head"].size() < 54) Malformed("head");
    // The checksum field must be zero while sums are taken; the 1 at byte 50 announces the 32-bit
    // offsets written to loca.
    Put32(out["head"], 8, 0);
    Put16(out["head"], 50, 1);
    out["hhea"] = hhea;
    Put16(out["hhea"], 34, keptCount);
    out["maxp"] = maxp;
    Put16(out["maxp"], 4, keptCount);
    for (const char* hinting : {"cvt ", "fpgm", "prep"})
        if (const auto it = tables.find(hinting); it != tables.end()) out[hinting] = it->second;

    // The table directory, its records in the order of their tags, then the tables on four-byte bounds.
    const auto tableCount = static_cast<std::uint16_t>(out.size());
    // Finds the largest power of two not above the table count: six tables give 4 and log2 2, so
    // the search fields become 64, 2 and 32.
    std::uint16_t power = 1, log2 = 0;
    while (power * 2 <= tableCount) {
        power = static_cast<std::uint16_t>(power * 2);
        ++log2;
    }
    std::string font;
    Append32(font, 0x00010000);
    Append16(font, tableCount);
    Append16(font, static_cast<std::uint16_t>(power * 16));
    Append16(font, log2);
    Append16(font, static_cast<std::uint16_t>(tableCount * 16 - power * 16));
    // Data starts after the 12-byte header and 16 bytes per record, at 108 for six tables. Offsets
    // advance by padded sizes to match the padding added below, while the recorded length stays
    // unpadded.
    std::size_t offset = 12 + 16 * out.size();
    for (const auto& [tag, table] : out) {
        font += tag;
        Append32(font, Checksum(table));
        Append32(font, static_cast<std::uint32_t>(offset));
        Append32(font, static_cast<std::uint32_t>(table.size()));
        offset += (table.size() + 3) / 4 * 4;
    }
    std::size_t headAt = 0;
    for (const auto& [tag, table] : out) {
        if (tag == "head") headAt = font.size();
        font += table;
        font.append((4 - font.size() % 4) % 4, '\0');
    }
    // Filled in after all other bytes are final, so that the font's 32-bit words add up to
    // 0xB1B0AFBA.
    Put32(font, headAt + 8, 0xB1B0AFBAu - Checksum(font));
    return font;
}

} // namespace velmar
