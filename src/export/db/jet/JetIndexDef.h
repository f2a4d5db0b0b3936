#pragma once

#include "export/db/jet/JetLayout.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velmar {

// One column of an index key, by the column's number in the table definition.
struct TJetIndexColumn {
    int Number = 0;
    bool Ascending = true;
};

// An index as its pages are kept: the key columns, the root page and the flags.
struct TJetRealIndex {
    static constexpr std::uint8_t kUnique = 0x01;
    static constexpr std::uint8_t kIgnoreNulls = 0x02;
    static constexpr std::uint8_t kRequired = 0x08;

    std::vector<TJetIndexColumn> Columns;
    std::uint32_t UsedPagesPointer = 0;
    std::uint32_t RootPage = 0;
    std::uint8_t Flags = 0;

    bool Unique() const { return Flags & kUnique; }
    bool IgnoreNulls() const { return Flags & kIgnoreNulls; }
};

// An index as the user names it; several can share one real index (a foreign key over indexed columns).
struct TJetLogicalIndex {
    static constexpr int kPrimaryKey = 1;
    static constexpr int kForeignKey = 2;

    int Number = 0;
    int RealIndex = 0;
    int Type = 0;
    int Side = 0; // of a foreign key: kReferenced on the table the key names, kReferencing on the other
    std::string Name; // UTF-8

    static constexpr int kReferenced = 1;
    static constexpr int kReferencing = 2;
    // A foreign key on the referencing side: every row must name a row of the other table.
    bool References() const { return Type == kForeignKey && Side == kReferencing; }
};

// The index blocks of a table definition, which follow the column names.
struct TJetIndexDefs {
    std::vector<TJetRealIndex> Real;
    std::vector<TJetLogicalIndex> Logical;

    // content: the definition's bytes after each page's 8-byte header; offset: where the blocks begin, in the
    // same terms. EJetError when the blocks run past the content or name a real index that is not there.
    static TJetIndexDefs Parse(const TJetLayout& layout, std::string_view content, std::size_t offset,
                               std::uint32_t realCount, std::uint32_t logicalCount, int codePage);
    // The blocks as Parse reads them.
    std::string Bytes(const TJetLayout& layout, int codePage) const;
    // The logical indexes that a real index keeps, by name, for messages.
    std::string NamesOf(int realIndex) const;
    // Whether a primary key rests on the real index: its keys are unique and hold no NULL.
    bool IsPrimaryKey(int realIndex) const;
};

} // namespace velmar
