/*
 * Reads a Jet database file back from its bytes and checks its indexes against the rows they
 * cover, raising GoogleTest failures where the two disagree. The file is held whole in memory and
 * cut into pages; a live table's definition gives the root pages of its indexes, and from a root a
 * recursive walk gathers the entries in key order and the page numbers of each level. CheckIndexes
 * joins these steps: it collects a table's rows by pointer, walks its indexes, encodes the keys
 * again from the row values and compares. The expectations do not stop the run, so one call can
 * report several faults, and the tally tells how much was compared.
 */
#include "JetIndexReadBack.h"

#include "export/db/jet/JetDataPage.h"
#include "export/db/jet/JetFieldCodec.h"
#include "export/db/jet/JetHeaderPage.h"
#include "export/db/jet/JetIndexKey.h"
#include "export/db/jet/JetUsageMap.h"
#include "rtl/Files.h"
#include "rtl/Unicode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace velmar::test {

namespace {

// The four bytes from offset on must exist. The bytes 00 00 12 05 give 0x1205; without the cast to
// unsigned char, a byte of 0x80 or more could be sign-extended and overwrite the higher bits.
std::uint32_t BigEndian(std::string_view bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

// One index page read from its bytes: the header fields and the entries the bitmap marks.
struct TWalkedPage {
    bool Leaf = false;
    std::uint32_t Tail = 0, Previous = 0, Next = 0;
    std::vector<TJetIndexEntry> Entries;
};

// On a page of another type this records a failure and returns an empty page with Leaf false and
// links of 0, so a walk ends there instead of reading unrelated bytes as entries.
TWalkedPage ReadIndexPage(const TJetFileImage& file, std::uint32_t number) {
    const std::string page = file.Page(number);
    TWalkedPage result;
    if (page[0] != 3 && page[0] != 4) {
        ADD_FAILURE() << "page " << number << " is no index page";
        return result;
    }
    result.Leaf = page[0] == 4;
    const std::size_t links = file.Layout->Jet4() ? 0x0C : 0x08;
    result.Previous = JetGet(page, links, 4);
    result.Next = JetGet(page, links + 4, 4);
    result.Tail = JetGet(page, links + 8, 4);
    const std::size_t prefix = JetGet(page, links + 12, file.Layout->Jet4() ? 2 : 1);
    const std::size_t mask = file.Layout->Jet4() ? 0x1B : 0x16, start = file.Layout->Jet4() ? 0x1E0 : 0xF8;
    // An entry ends in its row pointer, four bytes, and on an intermediate page in four more for
    // the child page. Whatever comes before that is the key.
    const std::size_t tail = result.Leaf ? 4 : 8;
    std::string first;
    std::size_t begin = start;
    // A set bit marks where an entry ends, counted in bytes from start. In Jet 4, bits 9 and 14
    // give a first entry of the nine bytes from 0x1E0 and a second of the five from 0x1E9; with a
    // prefix of 4 the second becomes nine bytes again, on a leaf a key of five and the row
    // pointer. The two bounds keep the scan inside the bitmap and inside the page.
    for (std::size_t bit = 1; mask + bit / 8 < start && start + bit <= page.size(); ++bit) {
        if (!((static_cast<unsigned char>(page[mask + bit / 8]) >> (bit % 8)) & 1)) continue;
        std::string entry = page.substr(begin, start + bit - begin);
        begin = start + bit;
        // Bits count from 1 and rise, so an entry has at least one byte and an empty first means
        // that none was read yet. The first entry is stored whole and lends its prefix to the
        // later ones.
        if (first.empty())
            first = entry;
        else
            entry = first.substr(0, prefix) + entry;
        TJetIndexEntry parsed;
        parsed.Key = entry.substr(0, entry.size() - tail);
        parsed.Row = BigEndian(entry, entry.size() - tail);
        if (!result.Leaf) parsed.Child = BigEndian(entry, entry.size() - 4);
        result.Entries.push_back(parsed);
    }
    return result;
}

// levels: the pages met on each level, in key order.
void Walk(const TJetFileImage& file, std::uint32_t number, std::size_t depth, std::set<std::uint32_t>& seen,
          std::vector<TJetIndexEntry>& entries, std::vector<std::vector<std::uint32_t>>& levels) {
    // The set is shared by the whole walk, so a child link that leads back to a page already met
    // ends here instead of recursing forever.
    if (!seen.insert(number).second) {
        ADD_FAILURE() << "index page " << number << " is reached twice";
        return;
    }
    if (levels.size() <= depth) levels.resize(depth + 1);
    levels[depth].push_back(number);
    const TWalkedPage page = ReadIndexPage(file, number);
    if (page.Leaf) {
        entries.insert(entries.end(), page.Entries.begin(), page.Entries.end());
        return;
    }
    std::string lastKey;
    for (const TJetIndexEntry& entry : page.Entries) {
        // The entries below this child are gathered apart from those already found, so that
        // below.back() is the last entry of this child and not of an earlier one.
        std::vector<TJetIndexEntry> below;
        Walk(file, entry.Child, depth + 1, seen, below, levels);
        // An intermediate entry repeats the last entry of the page below it.
        if (!below.empty()) {
            EXPECT_TRUE(below.back().Key == entry.Key && below.back().Row == entry.Row)
                << "intermediate entry on page " << number << " is not the last of page " << entry.Child;
        }
        entries.insert(entries.end(), below.begin(), below.end());
    }
    // Leaves can hang on the tail link without an entry in this page. They are followed from leaf
    // to leaf through Next and taken after the children, as their keys come last, and they count
    // to the children's level. The chain ends at 0 or at a page already met, which is no failure
    // here.
    for (std::uint32_t tail = page.Tail; tail != 0 && !seen.count(tail);) {
        seen.insert(tail);
        if (levels.size() <= depth + 1) levels.resize(depth + 2);
        levels[depth + 1].push_back(tail);
        const TWalkedPage leaf = ReadIndexPage(file, tail);
        entries.insert(entries.end(), leaf.Entries.begin(), leaf.Entries.end());
        tail = leaf.Next;
    }
}

} // namespace

TJetFileImage TJetFileImage::Read(const std::string& path) {
    TJetFileImage image;
    image.Bytes = ReadFileBytes(path);
    const TJetHeaderPage header = TJetHeaderPage::Parse(image.Bytes);
    image.Layout = &TJetLayout::Of(header.Format);
    // For Jet 4 the code page keeps its default, as its text does not depend on one.
    if (header.Format == TJetFormat::Jet3) image.CodePage = header.CodePage;
    return image;
}

// Page 3 of a file with pages of 4096 bytes starts at byte 12288. A number whose start lies past
// the end of the file makes substr throw std::out_of_range.
std::string TJetFileImage::Page(std::uint32_t number) const {
    const std::size_t size = static_cast<std::size_t>(Layout->PageSize);
    return Bytes.substr(number * size, size);
}

// A long table definition runs over several pages of type 2, and the first of them stands for the
// table. If page 20 names page 21 at offset 4, 21 is left out of the result. A link of 0 also
// enters the set, harmlessly, as the second loop starts at 1.
std::vector<std::uint32_t> TJetFileImage::TablePages() const {
    const std::size_t count = Bytes.size() / static_cast<std::size_t>(Layout->PageSize);
    std::set<std::uint32_t> continued;
    for (std::uint32_t n = 0; n < count; ++n) {
        const std::string page = Page(n);
        if (page[0] == 2) continued.insert(JetGet(page, 4, 4));
    }
    // Access leaves the pages it frees as they were, so the global map of free pages tells live tables apart.
    const TJetDataPage global = TJetDataPage::Parse(*Layout, Page(1));
    const TJetUsageMap free = TJetUsageMap::Parse(
        *Layout, global.Row(0), [this](std::uint32_t n) { return Page(n); }, static_cast<std::uint32_t>(count), true);
    std::vector<std::uint32_t> tables;
    for (std::uint32_t n = 1; n < count; ++n)
        if (Page(n)[0] == 2 && !continued.count(n) && !free.Has(n)) tables.push_back(n);
    return tables;
}

TJetTableDef TJetFileImage::Table(std::uint32_t page) const {
    return TJetTableDef::Parse(
        *Layout, page, [this](std::uint32_t n) { return Page(n); }, CodePage);
}

std::vector<TJetIndexEntry> WalkIndex(const TJetFileImage& file, std::uint32_t root) {
    std::set<std::uint32_t> seen;
    std::vector<TJetIndexEntry> entries;
    std::vector<std::vector<std::uint32_t>> levels;
    Walk(file, root, 0, seen, entries, levels);
    return entries;
}

std::vector<std::vector<std::uint32_t>> IndexLevels(const TJetFileImage& file, std::uint32_t root) {
    std::set<std::uint32_t> seen;
    std::vector<TJetIndexEntry> entries;
    std::vector<std::vector<std::uint32_t>> levels;
    Walk(file, root, 0, seen, entries, levels);
    // Walk lists a level's pages in key order, so neighbours in the list must name each other as
    // Previous and Next, and the pages at both ends must hold 0 there.
    for (std::size_t depth = 0; depth < levels.size(); ++depth) {
        const std::vector<std::uint32_t>& level = levels[depth];
        for (std::size_t i = 0; i < level.size(); ++i) {
            const TWalkedPage page = ReadIndexPage(file, level[i]);
            EXPECT_EQ(page.Previous, i > 0 ? level[i - 1] : 0) << "page " << level[i] << " on level " << depth;
            EXPECT_EQ(page.Next, i + 1 < level.size() ? level[i + 1] : 0)
                << "page " << level[i] << " on level " << depth;
        }
    }
    return levels;
}

std::uint32_t IndexKeyCount(const TJetFileImage& file, std::uint32_t table, int realIndex) {
    return JetGet(file.Page(table), file.Layout->TdefIndexKeysOffset(realIndex), 4);
}

TJetIndexTally CheckIndexes(const std::string& path) {
    const TJetFileImage file = TJetFileImage::Read(path);
    const TJetIndexKey encoder(*file.Layout);
    TJetIndexTally tally;
    const std::size_t pageCount = file.Bytes.size() / static_cast<std::size_t>(file.Layout->PageSize);
    for (std::uint32_t tablePage : file.TablePages()) {
        TJetTableDef def;
        try {
            def = file.Table(tablePage);
        } catch (const EJetError& e) {
            // Columns of the types later versions added (attachments, multi-valued fields) are not read.
            EXPECT_EQ(e.Message(), "A table of the database has a column of a type this program does not know.");
            continue;
        }
        if (def.Indexes.Real.empty()) continue;
        // Rows are keyed by the pointer to their own place, which is what index entries hold, even
        // when the row's bytes are kept elsewhere.
        std::map<std::uint32_t, std::vector<TJetField>> rows;
        for (std::uint32_t n = 0; n < pageCount; ++n) {
            const std::string bytes = file.Page(n);
            if (bytes[0] != 1 || JetGet(bytes, 4, 4) != tablePage) continue;
            const TJetDataPage page = TJetDataPage::Parse(*file.Layout, bytes);
            for (int row = 0; row < page.RowCount(); ++row) {
                // A row that grew past its page is kept elsewhere; its place holds the pointer to it.
                std::string stored = page.Row(row);
                if (page.Moved(row)) {
                    // The pointer holds the page number above the low eight bits and the row
                    // number in them: 0x1205 is row 5 of page 0x12.
                    const std::uint32_t to = JetGet(stored, 0, 4);
                    stored = TJetDataPage::Parse(*file.Layout, file.Page(to >> 8)).Row(static_cast<int>(to & 0xFF));
                } else if (!page.Live(row)) {
                    continue;
                }
                rows[JetRowPointer(n, row)] = TJetRow::Parse(*file.Layout, def, stored);
            }
        }
        for (std::size_t i = 0; i < def.Indexes.Real.size(); ++i) {
            const TJetRealIndex& index = def.Indexes.Real[i];
            const std::string name = def.Indexes.NamesOf(static_cast<int>(i));
            SCOPED_TRACE("table page " + std::to_string(tablePage) + ", index " + name);
            const std::vector<TJetIndexEntry> entries = WalkIndex(file, index.RootPage);
            // Called for its checks of the sibling links; the levels themselves are not needed
            // here.
            IndexLevels(file, index.RootPage);
            ++tally.Indexes;
            tally.Entries += entries.size();
            for (std::size_t e = 1; e < entries.size(); ++e)
                EXPECT_TRUE(entries[e - 1] < entries[e]) << "entries " << e - 1 << " and " << e << " out of order";
            std::set<std::uint32_t> expected;
            for (const auto& [pointer, fields] : rows) expected.insert(pointer);
            std::set<std::uint32_t> found;
            for (const TJetIndexEntry& entry : entries) {
                // The pointer is recorded before the steps that may skip the entry, so a row whose
                // key cannot be rebuilt still counts as present in the check of missing rows
                // below.
                EXPECT_TRUE(found.insert(entry.Row).second) << "row " << std::hex << entry.Row << " twice";
                const auto row = rows.find(entry.Row);
                if (row == rows.end()) {
                    ADD_FAILURE() << "entry for row " << std::hex << entry.Row << ", which is no live row";
                    continue;
                }
                std::string key;
                try {
                    key = encoder.Of(def, index, row->second, name);
                } catch (const EJetError& e) {
                    // Keys of some column types are not made yet; every text key is.
                    EXPECT_EQ(e.Message().find("whose text holds"), std::string::npos) << e.Message();
                    continue;
                }
                EXPECT_EQ(key, entry.Key) << "key of row " << std::hex << entry.Row;
                ++tally.KeysRebuilt;
                for (const TJetIndexColumn& column : index.Columns)
                    for (std::size_t c = 0; c < def.Columns.size(); ++c) {
                        const TJetColumnDef& col = def.Columns[c];
                        const TJetField& field = row->second[c];
                        // A Boolean counts even with Null set, because Jet keeps its value in the
                        // row's null bitmap.
                        if (col.Number != column.Number || (field.Null && col.Column.Type != TJetType::Boolean))
                            continue;
                        tally.Types.insert(col.Column.Type);
                        if (col.Column.Type != TJetType::Text) continue;
                        ++tally.TextKeysRebuilt;
                        const std::u16string text =
                            file.Layout->Jet4()
                                ? JetUncompressText(field.Bytes)
                                : Utf8ToUtf16(TJetFieldCodec(*file.Layout).DecodeText(col, field.Bytes));
                        tally.Characters.insert(text.begin(), text.end());
                    }
            }
            for (std::uint32_t pointer : expected) {
                // A row may be absent from an index that ignores nulls just when all its key
                // columns are null: with two columns and one null, it must still have an entry.
                // The comparison works both ways, so a row that should be left out but is present
                // fails too.
                const bool allNull = TJetIndexKey::NullColumns(def, index, rows[pointer]) == index.Columns.size();
                const bool leftOut = index.IgnoreNulls() && allNull;
                EXPECT_EQ(found.count(pointer) == 0, leftOut)
                    << "row " << std::hex << pointer << (leftOut ? " is in the index" : " is missing");
                tally.LeftOut += leftOut ? 1 : 0;
            }
        }
    }
    return tally;
}

} // namespace velmar::test
