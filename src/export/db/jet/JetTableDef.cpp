/*
 * Builds a table definition from a list of columns, writes it out as pages and reads it back. For
 * checks the columns and gives each its number and its place in a row; Content lays out header,
 * column entries and names as one run of bytes; PageBytes cuts that run into pages linked through
 * Pages, which must therefore be filled in first. Parse follows the links, joins the pages and
 * reads the same layout, with the index parts that may stand in it. Offsets in TJetLayout count
 * from the start of a page, while the joined content lacks the 8-byte page header, hence the many
 * subtractions of 8.
 */
#include "export/db/jet/JetTableDef.h"

#include "export/db/jet/JetHeaderPage.h"
#include "rtl/CodePage.h"
#include "rtl/Unicode.h"

#include <algorithm>

namespace velmar {

namespace {

constexpr char kTdefPage = 0x02;
constexpr std::uint8_t kFixedFlag = 0x01;
constexpr std::uint8_t kNullableFlag = 0x02;
// The same bit as kFixedFlag but in another byte: this one is in byte 16 of a Jet 4 entry, the two
// above in byte 15, or 13 in Jet 3.
constexpr std::uint8_t kCompressedFlag = 0x01;
constexpr int kMaxColumns = 255;
constexpr int kMaxNameLength = 64;
// A Jet 3 column keeps its text's sort order and code page after two bytes Access 97 sets to 1.
constexpr int kJet3SortOrderOffset = 9;

struct TTypeInfo {
    TJetType Type;
    std::uint8_t Code;
    int FixedLength; // -1: variable
};

// Boolean counts as fixed with no bytes, as its value is the row's null bit. The codes are what
// column entries store, so they must not change.
constexpr TTypeInfo kTypes[] = {
    {TJetType::Boolean, 0x01, 0}, {TJetType::Byte, 0x02, 1},        {TJetType::Integer, 0x03, 2},
    {TJetType::Long, 0x04, 4},    {TJetType::Currency, 0x05, 8},    {TJetType::Single, 0x06, 4},
    {TJetType::Double, 0x07, 8},  {TJetType::DateTime, 0x08, 8},    {TJetType::Binary, 0x09, -1},
    {TJetType::Text, 0x0A, -1},   {TJetType::LongBinary, 0x0B, -1}, {TJetType::Memo, 0x0C, -1},
    {TJetType::GUID, 0x0F, 16},   {TJetType::Decimal, 0x10, 17},
};

// The result is used without a check for the end, so a type added to TJetType needs its row in
// kTypes.
const TTypeInfo& InfoOf(TJetType type) {
    return *std::find_if(std::begin(kTypes), std::end(kTypes), [type](const TTypeInfo& i) { return i.Type == type; });
}

// The code comes from a file and may be unknown; the caller gets null and decides.
const TTypeInfo* InfoOfCode(std::uint8_t code) {
    auto found =
        std::find_if(std::begin(kTypes), std::end(kTypes), [code](const TTypeInfo& i) { return i.Code == code; });
    return found == std::end(kTypes) ? nullptr : found;
}

std::string ColumnError(const std::string& column, const std::string& problem) {
    return "Column \"" + column + "\": " + problem;
}

} // namespace

bool JetFixedLengthType(TJetType type) { return InfoOf(type).FixedLength >= 0; }

TJetTableDef TJetTableDef::For(const TJetLayout& layout, const std::vector<TJetColumn>& columns, int codePage) {
    if (columns.empty()) throw EJetError("A table needs at least one column.");
    if (columns.size() > kMaxColumns) throw EJetError("A table holds at most 255 columns.");
    TJetTableDef def;
    def.CodePage = codePage;
    for (const TJetColumn& column : columns) {
        std::u16string name = Utf8ToUtf16(column.Name);
        // The length counts UTF-16 units, so a character outside the basic plane takes two of the
        // 64.
        if (name.empty() || name.size() > kMaxNameLength)
            throw EJetError("A column name must have 1 to 64 characters: \"" + column.Name + "\".");
        // Jet 3 stores names in the code page. Converting there and back shows whether a character
        // would be lost.
        if (!layout.Jet4() && CodePageToUtf8(Utf8ToCodePage(column.Name, codePage), codePage) != column.Name)
            throw EJetError(ColumnError(column.Name, "the name has characters the database's code page lacks."));
        for (const TJetColumnDef& other : def.Columns)
            if (WideSameText(Utf8ToUtf16(other.Column.Name), name))
                throw EJetError(ColumnError(column.Name, "the name is used twice."));
        TJetColumnDef col;
        col.Column = column;
        // Numbers run from 0 without gaps, and each is also the column's bit in the null mask.
        col.Number = static_cast<int>(def.Columns.size());
        const TTypeInfo& info = InfoOf(column.Type);
        const int charBytes = layout.Jet4() ? 2 : 1;
        switch (column.Type) {
        case TJetType::Text:
            if (column.Size < 1 || column.Size > 255)
                throw EJetError(ColumnError(column.Name, std::string("a text column holds 1 to 255 ") +
                                                             (layout.Jet4() ? "UTF-16 units." : "bytes.")));
            // Length is in bytes: a Size of 50 gives 100 in Jet 4 and 50 in Jet 3. Parse halves it
            // again for Jet 4.
            col.Length = column.Size * charBytes;
            break;
        case TJetType::Binary:
            if (column.Size < 1 || column.Size > 255)
                throw EJetError(ColumnError(column.Name, "a binary column holds 1 to 255 bytes."));
            col.Length = column.Size;
            break;
        case TJetType::Decimal:
            if (!layout.Jet4()) throw EJetError(ColumnError(column.Name, "Access 97 files have no decimal type."));
            if (column.Precision < 1 || column.Precision > 28 || column.Scale < 0 || column.Scale > column.Precision)
                throw EJetError(ColumnError(column.Name, "a decimal needs a precision of 1 to 28 and a scale "
                                                         "from 0 to the precision."));
            col.Length = info.FixedLength;
            break;
        // Memo and long binary have -1 in the table and get a Length of 0.
        default: col.Length = std::max(info.FixedLength, 0);
        }
        col.Flags = kNullableFlag;
        // This assignment clears all flags, so it has to come before the fixed flag is added.
        if (column.Required) col.Flags = 0;
        if (info.FixedLength >= 0) {
            col.Flags |= kFixedFlag;
            // Fixed columns are packed in order, whatever variable ones stand between: Long, Text,
            // Double get offset 0, variable index 0 and offset 4, and FixedLength ends at 12.
            // Offsets count from behind the row's column count, which TJetRow adds.
            col.FixedOffset = def.FixedLength;
            def.FixedLength += info.FixedLength;
        } else {
            col.VarIndex = def.VarColumnCount++;
        }
        if (column.Type == TJetType::Text || column.Type == TJetType::Memo) {
            col.SortOrder = JetSortOrderForCodePage(codePage);
            // A Jet 4 column entry has no field for a code page, so 0 is kept there.
            col.CodePage = layout.Jet4() ? 0 : codePage;
            col.Compressed = layout.Jet4();
        }
        def.Columns.push_back(col);
    }
    return def;
}

std::string TJetTableDef::Content(const TJetLayout& layout) const {
    const bool jet4 = layout.Jet4();
    std::string bytes(static_cast<std::size_t>(layout.TdefColumnsStart - 8), '\0');
    // Takes offsets as TJetLayout gives them: the row count of Jet 4, at 16 on the page, goes to
    // byte 8 of the content.
    auto put = [&bytes](int pageOffset, std::uint64_t value, int size) { JetPut(bytes, pageOffset - 8, value, size); };
    put(layout.TdefNumRowsOffset, RowCount, 4);
    const int typeOffset = layout.TdefTableTypeOffset;
    put(typeOffset, System ? 0x53 : 0x4E, 1);
    put(typeOffset + 1, Columns.size(), 2);
    put(typeOffset + 3, VarColumnCount, 2);
    // Parse takes the number of columns from here, not from the equal value at typeOffset + 1.
    put(typeOffset + 5, Columns.size(), 2);
    put(typeOffset + 7, IndexCount, 4);
    put(typeOffset + 11, RealIndexCount, 4);
    put(layout.TdefUsedPagesOffset(), UsedPagesPointer, 4);
    put(layout.TdefFreePagesOffset(), FreePagesPointer, 4);
    for (const TJetColumnDef& col : Columns) {
        std::string entry(static_cast<std::size_t>(layout.TdefColumnEntrySize), '\0');
        entry[0] = static_cast<char>(InfoOf(col.Column.Type).Code);
        const int base = jet4 ? 5 : 1;
        JetPut(entry, base, col.Number, 2);
        JetPut(entry, base + 2, std::max(col.VarIndex, 0), 2);
        // A fixed column has index -1, which would be written as 0xFFFF; 0 goes in instead, and
        // the fixed flag tells Parse to ignore it.
        JetPut(entry, base + 4, col.Number, 2);
        if (col.Column.Type == TJetType::Decimal) {
            // In Jet 4 these are bytes 11 and 12, where other columns keep their sort order, so an
            // entry holds one or the other.
            entry[base + 6] = static_cast<char>(col.Column.Precision);
            entry[base + 7] = static_cast<char>(col.Column.Scale);
        } else if (jet4) {
            JetPut(entry, 11, col.SortOrder, 2);
        } else {
            JetPut(entry, kJet3SortOrderOffset, col.SortOrder, 2);
            JetPut(entry, kJet3SortOrderOffset + 2, col.CodePage, 2);
        }
        if (jet4) {
            entry[15] = static_cast<char>(col.Flags);
            entry[16] = col.Compressed ? kCompressedFlag : 0;
            JetPut(entry, 21, col.FixedOffset, 2);
            JetPut(entry, 23, col.Length, 2);
        } else {
            entry[13] = static_cast<char>(col.Flags);
            JetPut(entry, 14, col.FixedOffset, 2);
            JetPut(entry, 16, col.Length, 2);
        }
        bytes += entry;
    }
    // The names follow after the last entry, in the same order; nothing but that order ties a name
    // to its column.
    for (const TJetColumnDef& col : Columns) {
        if (jet4) {
            std::u16string name = Utf8ToUtf16(col.Column.Name);
            JetAppend(bytes, name.size() * 2, 2);
            for (char16_t unit : name) JetAppend(bytes, unit, 2);
        } else {
            std::string name = Utf8ToCodePage(col.Column.Name, CodePage);
            JetAppend(bytes, name.size(), 1);
            bytes += name;
        }
    }
    JetAppend(bytes, 0xFFFF, 2);
    // Set last, when the names have given the content its final size. It counts one page header
    // too: 4100 bytes of content are recorded as 4108.
    JetPut(bytes, 0, bytes.size() + 8, 4);
    return bytes;
}

// The size does not depend on Pages or on the values of the pointers, so the count can be taken
// before any page is allocated. In Jet 4 a page carries 4088 bytes, so 4100 bytes need 2 pages.
int TJetTableDef::PageCount(const TJetLayout& layout) const {
    const std::size_t perPage = static_cast<std::size_t>(layout.PageSize - 8);
    return static_cast<int>((Content(layout).size() + perPage - 1) / perPage);
}

std::vector<std::string> TJetTableDef::PageBytes(const TJetLayout& layout) const {
    const std::string content = Content(layout);
    const std::size_t perPage = static_cast<std::size_t>(layout.PageSize - 8);
    std::vector<std::string> pages;
    for (std::size_t i = 0; i * perPage < content.size(); ++i) {
        std::string page(static_cast<std::size_t>(layout.PageSize), '\0');
        page[0] = kTdefPage;
        page[1] = 1;
        std::string_view part = std::string_view(content).substr(i * perPage, perPage);
        if (layout.Jet4())
            JetPut(page, 2, perPage - part.size(), 2);
        else
            page.replace(2, 2, "VC");
        // The link to the next page, with 0 ending the chain. If Pages were shorter than the
        // content needs, Parse would stop early.
        JetPut(page, 4, i + 1 < Pages.size() ? Pages[i + 1] : 0, 4);
        page.replace(8, part.size(), part);
        pages.push_back(std::move(page));
    }
    return pages;
}

// Reads in the order things are stored: chain of pages, header, column entries, names, indexes.
// Each position follows from the sizes before it, so no step can be moved ahead of another.
TJetTableDef TJetTableDef::Parse(const TJetLayout& layout, std::uint32_t firstPage,
                                 const std::function<std::string(std::uint32_t)>& read, int codePage) {
    TJetTableDef def;
    def.CodePage = codePage;
    std::string content;
    for (std::uint32_t page = firstPage; page != 0;) {
        // A page met twice would make the loop endless, and the cap on the count stops a chain
        // that runs on through the file.
        if (def.Pages.size() > 1000 || std::find(def.Pages.begin(), def.Pages.end(), page) != def.Pages.end())
            throw EJetError("A table definition of the database is damaged.");
        std::string bytes = read(page);
        if (bytes[0] != kTdefPage) throw EJetError("A table definition of the database is damaged.");
        def.Pages.push_back(page);
        // Without the headers a field that crosses from one page to the next reads as one piece.
        // The unused end of the last page comes along, so the bounds checks below are against
        // whole pages.
        content += bytes.substr(8);
        page = JetGet(bytes, 4, 4);
    }
    auto get = [&content](std::size_t pageOffset, int size) {
        if (pageOffset - 8 + static_cast<std::size_t>(size) > content.size())
            throw EJetError("A table definition of the database is damaged.");
        return JetGet(content, pageOffset - 8, size);
    };
    const bool jet4 = layout.Jet4();
    def.RowCount = get(layout.TdefNumRowsOffset, 4);
    const int typeOffset = layout.TdefTableTypeOffset;
    def.System = get(typeOffset, 1) == 0x53;
    def.VarColumnCount = static_cast<int>(get(typeOffset + 3, 2));
    const int columnCount = static_cast<int>(get(typeOffset + 5, 2));
    def.IndexCount = get(typeOffset + 7, 4);
    def.RealIndexCount = get(typeOffset + 11, 4);
    def.UsedPagesPointer = get(layout.TdefUsedPagesOffset(), 4);
    def.FreePagesPointer = get(layout.TdefFreePagesOffset(), 4);
    // Checked before the count moves the offset of the columns.
    if (def.RealIndexCount > 1000) throw EJetError("A table definition of the database is damaged.");
    // Each real index has an entry ahead of the columns: with two of them in Jet 4 the columns
    // start at 63 + 2 * 12 = 87.
    std::size_t offset = static_cast<std::size_t>(layout.TdefColumnsStart) +
                         def.RealIndexCount * static_cast<std::size_t>(layout.TdefRealIndexEntrySize);
    for (int i = 0; i < columnCount; ++i, offset += layout.TdefColumnEntrySize) {
        TJetColumnDef col;
        const TTypeInfo* info = InfoOfCode(static_cast<std::uint8_t>(get(offset, 1)));
        if (!info) throw EJetError("A table of the database has a column of a type this program does not know.");
        col.Column.Type = info->Type;
        const std::size_t base = offset + (jet4 ? 5 : 1);
        col.Number = static_cast<int>(get(base, 2));
        col.Flags = static_cast<std::uint8_t>(get(offset + (jet4 ? 15 : 13), 1));
        // The flag decides, not the type: Access keeps a few system columns against their type's habit.
        const bool fixed = col.Flags & kFixedFlag;
        col.VarIndex = fixed ? -1 : static_cast<int>(get(base + 2, 2));
        if (info->Type == TJetType::Decimal) {
            col.Column.Precision = static_cast<int>(get(base + 6, 1));
            col.Column.Scale = static_cast<int>(get(base + 7, 1));
        } else if (jet4) {
            col.SortOrder = static_cast<int>(get(offset + 11, 2));
        } else {
            col.SortOrder = static_cast<int>(get(offset + kJet3SortOrderOffset, 2));
            col.CodePage = static_cast<int>(get(offset + kJet3SortOrderOffset + 2, 2));
            if (info->Type == TJetType::Text || info->Type == TJetType::Memo) {
                // An entry without a code page of its own takes the database's.
                if (col.CodePage == 0) col.CodePage = codePage;
                JetCheckCodePage(col.CodePage);
            }
        }
        col.Compressed = jet4 && (get(offset + 16, 1) & kCompressedFlag);
        col.FixedOffset = static_cast<int>(get(offset + (jet4 ? 21 : 14), 2));
        col.Length = static_cast<int>(get(offset + (jet4 ? 23 : 16), 2));
        col.Column.Required = !(col.Flags & kNullableFlag);
        if (info->Type == TJetType::Text) col.Column.Size = jet4 ? col.Length / 2 : col.Length;
        if (info->Type == TJetType::Binary) col.Column.Size = col.Length;
        // The fixed area is not read from the header but taken from the column that ends last:
        // offset 4 and length 8 give 12. Order and gaps do not matter.
        if (fixed) def.FixedLength = std::max(def.FixedLength, col.FixedOffset + col.Length);
        def.Columns.push_back(col);
    }
    for (TJetColumnDef& col : def.Columns) {
        const std::size_t length = get(offset, jet4 ? 2 : 1);
        offset += jet4 ? 2 : 1;
        // The name is cut out directly rather than through get, so its end is checked here.
        if (offset - 8 + length > content.size()) throw EJetError("A table definition of the database is damaged.");
        std::string name = content.substr(offset - 8, length);
        offset += length;
        if (jet4) {
            std::u16string wide;
            for (std::size_t i = 0; i + 1 < name.size(); i += 2)
                wide.push_back(static_cast<char16_t>(JetGet(name, i, 2)));
            col.Column.Name = Utf16ToUtf8(wide);
        } else {
            col.Column.Name = CodePageToUtf8(name, codePage);
        }
    }
    def.Indexes = TJetIndexDefs::Parse(layout, content, offset - 8, def.RealIndexCount, def.IndexCount, codePage);
    // Sorted only now, since the names had to be matched in stored order. After this Columns runs
    // by Number, as For builds it.
    std::sort(def.Columns.begin(), def.Columns.end(),
              [](const TJetColumnDef& a, const TJetColumnDef& b) { return a.Number < b.Number; });
    return def;
}

} // namespace velmar
