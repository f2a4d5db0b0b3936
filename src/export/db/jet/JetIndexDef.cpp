/*
 * Converts index definitions between their stored bytes and TJetIndexDefs. The bytes hold the real
 * index blocks, then the logical index blocks, then the logical indexes' names, with nothing but
 * order to tie a name to its block. A logical index refers to its real index by position in Real,
 * and several may share one. Parse and Bytes rely on the same block sizes and offsets, so these
 * must change for both together. Bytes that Parse does not read are lost, and Bytes() writes fixed
 * values in their place.
 */
#include "export/db/jet/JetIndexDef.h"

#include "rtl/CodePage.h"
#include "rtl/Unicode.h"

namespace velmar {

namespace {

// Each real index block has room for ten columns of three bytes, a number and a flag byte, which
// is why the next field starts at 30.
constexpr int kKeyColumns = 10;
constexpr std::uint32_t kNoColumn = 0xFFFF;
constexpr std::uint32_t kNoIndex = 0xFFFFFFFF;
constexpr std::uint32_t kAscending = 0x01;

// Jet 4 puts four bytes before each block that Jet 3 lacks; the rest lines up.
int Lead(const TJetLayout& layout) { return layout.Jet4() ? 4 : 0; }
// Jet 3: 30 bytes of columns, two four-byte page fields and the flags make 39. Jet 4: four leading
// bytes, flags at 42 and five more bytes after them make 52.
int RealBlockSize(const TJetLayout& layout) { return layout.Jet4() ? 52 : 39; }
int LogicalBlockSize(const TJetLayout& layout) { return layout.Jet4() ? 28 : 20; }
// Where a real index keeps its flags, from the start of its columns: Jet 3 right after the root page, Jet 4
// four bytes further on (the four between hold whatever Access's memory held, and Jet 4 sets 0x80 in the flags).
int FlagsOffset(const TJetLayout& layout) { return layout.Jet4() ? 42 : 38; }

std::string Damaged() { return "An index definition of the database is damaged."; }

} // namespace

// offset is where the first real index block starts; it moves on through all three loops, so they
// must run in this order. Damage throws, and no partial result is returned.
TJetIndexDefs TJetIndexDefs::Parse(const TJetLayout& layout, std::string_view content, std::size_t offset,
                                   std::uint32_t realCount, std::uint32_t logicalCount, int codePage) {
    // Reads in the blocks go through this check, so content that ends early throws instead of
    // being read past its end.
    auto get = [&content](std::size_t at, int size) {
        if (at + static_cast<std::size_t>(size) > content.size()) throw EJetError(Damaged());
        return JetGet(content, at, size);
    };
    if (realCount > 1000 || logicalCount > 1000) throw EJetError(Damaged());
    TJetIndexDefs defs;
    for (std::uint32_t i = 0; i < realCount; ++i, offset += RealBlockSize(layout)) {
        const std::size_t base = offset + Lead(layout);
        TJetRealIndex index;
        for (int k = 0; k < kKeyColumns; ++k) {
            const std::uint32_t number = get(base + 3 * k, 2);
            // An unused slot is skipped, not taken as the end: slots 3, 0xFFFF, 5 give the columns
            // 3 and 5.
            if (number == kNoColumn) continue;
            index.Columns.push_back({static_cast<int>(number), (get(base + 3 * k + 2, 1) & kAscending) != 0});
        }
        index.UsedPagesPointer = get(base + 30, 4);
        index.RootPage = get(base + 34, 4);
        index.Flags = static_cast<std::uint8_t>(get(base + FlagsOffset(layout), 1));
        defs.Real.push_back(std::move(index));
    }
    for (std::uint32_t i = 0; i < logicalCount; ++i, offset += LogicalBlockSize(layout)) {
        const std::size_t base = offset + Lead(layout);
        TJetLogicalIndex index;
        index.Number = static_cast<int>(get(base, 4));
        const std::uint32_t real = get(base + 4, 4);
        // Guarantees that RealIndex is a valid position in Real, which holds realCount entries by
        // now.
        if (real >= realCount) throw EJetError(Damaged());
        index.RealIndex = static_cast<int>(real);
        index.Side = static_cast<int>(get(base + 8, 1));
        index.Type = static_cast<int>(get(base + 19, 1));
        defs.Logical.push_back(std::move(index));
    }
    // The names come after the last block, in the order of the blocks, so they can be filled in
    // only once all blocks are read.
    for (TJetLogicalIndex& index : defs.Logical) {
        const int lengthSize = layout.Jet4() ? 2 : 1;
        // The length counts bytes, not characters, in both formats: a Jet 4 name of three UTF-16
        // units has length 6.
        const std::size_t length = get(offset, lengthSize);
        offset += static_cast<std::size_t>(lengthSize);
        if (offset + length > content.size()) throw EJetError(Damaged());
        const std::string_view name = content.substr(offset, length);
        offset += length;
        if (layout.Jet4()) {
            std::u16string wide;
            // An odd last byte is no whole unit and is left out.
            for (std::size_t k = 0; k + 1 < name.size(); k += 2)
                wide.push_back(static_cast<char16_t>(JetGet(name, k, 2)));
            index.Name = Utf16ToUtf8(wide);
        } else {
            index.Name = CodePageToUtf8(name, codePage);
        }
    }
    return defs;
}

// codePage matters for Jet 3 names only. The result has no counts in it; Parse must be given the
// sizes of Real and Logical separately.
std::string TJetIndexDefs::Bytes(const TJetLayout& layout, int codePage) const {
    std::string bytes;
    for (const TJetRealIndex& index : Real) {
        std::string block(static_cast<std::size_t>(RealBlockSize(layout)), '\0');
        const std::size_t base = static_cast<std::size_t>(Lead(layout));
        // All ten slots are written, unused ones with kNoColumn, because a zero would read back as
        // column 0. An index must not have more than ten columns, as no others are written.
        for (int k = 0; k < kKeyColumns; ++k) {
            const bool used = static_cast<std::size_t>(k) < index.Columns.size();
            JetPut(block, base + 3 * k, used ? static_cast<std::uint32_t>(index.Columns[k].Number) : kNoColumn, 2);
            block[base + 3 * k + 2] = used && index.Columns[k].Ascending ? kAscending : 0;
        }
        JetPut(block, base + 30, index.UsedPagesPointer, 4);
        JetPut(block, base + 34, index.RootPage, 4);
        block[base + FlagsOffset(layout)] = static_cast<char>(index.Flags);
        bytes += block;
    }
    for (const TJetLogicalIndex& index : Logical) {
        std::string block(static_cast<std::size_t>(LogicalBlockSize(layout)), '\0');
        const std::size_t base = static_cast<std::size_t>(Lead(layout));
        JetPut(block, base, static_cast<std::uint32_t>(index.Number), 4);
        JetPut(block, base + 4, static_cast<std::uint32_t>(index.RealIndex), 4);
        block[base + 8] = static_cast<char>(index.Side);
        // The same for every logical index; Parse does not read it back.
        JetPut(block, base + 9, kNoIndex, 4);
        block[base + 19] = static_cast<char>(index.Type);
        bytes += block;
    }
    for (const TJetLogicalIndex& index : Logical) {
        if (layout.Jet4()) {
            const std::u16string name = Utf8ToUtf16(index.Name);
            JetAppend(bytes, name.size() * 2, 2);
            for (char16_t unit : name) JetAppend(bytes, unit, 2);
        } else {
            const std::string name = Utf8ToCodePage(index.Name, codePage);
            // The length has one byte here, so a Jet 3 name must not exceed 255 bytes in the code
            // page.
            JetAppend(bytes, name.size(), 1);
            bytes += name;
        }
    }
    return bytes;
}

// For two logical indexes A and B on one real index the result is "A", "B", quotes included; it is
// empty when none refers to it.
std::string TJetIndexDefs::NamesOf(int realIndex) const {
    std::string names;
    for (const TJetLogicalIndex& index : Logical)
        if (index.RealIndex == realIndex) names += (names.empty() ? "\"" : ", \"") + index.Name + "\"";
    return names;
}

// One primary key among the logical indexes that share the real index is enough.
bool TJetIndexDefs::IsPrimaryKey(int realIndex) const {
    for (const TJetLogicalIndex& index : Logical)
        if (index.RealIndex == realIndex && index.Type == TJetLogicalIndex::kPrimaryKey) return true;
    return false;
}

} // namespace velmar
