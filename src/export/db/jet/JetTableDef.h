#pragma once

#include "export/db/jet/JetIndexDef.h"
#include "export/db/jet/JetLayout.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmar {

// One column as a table definition records it: where its value lies in a row and how it is stored.
struct TJetColumnDef {
    TJetColumn Column;
    int Number = 0; // the column's bit in the null mask
    int VarIndex = -1; // the column's entry in the row's offset table; -1 for a fixed column
    int FixedOffset = 0; // after the row's column count
    int Length = 0; // bytes (Text: characters times the bytes of one)
    std::uint8_t Flags = 0;
    bool Compressed = false; // Jet 4 text kept in the compressed form
    int SortOrder = 0;
    int CodePage = 0;
};

// Whether the format keeps a column of the type among the fixed-length ones.
bool JetFixedLengthType(TJetType type);

// A table definition (TDEF) page and its continuation pages: counters, the usage map rows, the columns and
// the indexes.
struct TJetTableDef {
    bool System = false;
    std::uint32_t RowCount = 0;
    std::vector<TJetColumnDef> Columns; // in column number order
    int VarColumnCount = 0;
    int FixedLength = 0;
    std::uint32_t UsedPagesPointer = 0; // the row of the map of the pages the table owns
    std::uint32_t FreePagesPointer = 0; // the row of the map of its pages with free space
    std::uint32_t IndexCount = 0, RealIndexCount = 0;
    TJetIndexDefs Indexes;
    std::vector<std::uint32_t> Pages; // the definition's pages, the first one naming the table
    int CodePage = 1252; // of Jet 3's column names

    // A new definition of the columns: numbers, offsets, lengths and flags as the format wants them.
    // EJetError names the column when a name, type or size is not one the format holds.
    static TJetTableDef For(const TJetLayout& layout, const std::vector<TJetColumn>& columns, int codePage);
    // How many pages the definition fills.
    int PageCount(const TJetLayout& layout) const;
    // The definition's pages, linked in the order of Pages (which holds PageCount page numbers).
    std::vector<std::string> PageBytes(const TJetLayout& layout) const;
    static TJetTableDef Parse(const TJetLayout& layout, std::uint32_t firstPage,
                              const std::function<std::string(std::uint32_t)>& read, int codePage);

private:
    std::string Content(const TJetLayout& layout) const;
};

} // namespace velmar
