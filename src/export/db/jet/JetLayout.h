#pragma once

#include "export/db/jet/JetDatabase.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace velmar {

// Where the two formats keep things: page size, the headers of data and table definition pages, the size
// of the fields that count and point within a row.
struct TJetLayout {
    TJetFormat Format;
    int PageSize;
    int DataRowCountOffset; // the row count of a data page; the row offsets follow it
    int TdefNumRowsOffset; // in the first table definition page
    int TdefTableTypeOffset; // table type, then max columns, variable columns, columns, indexes
    int TdefColumnsStart; // the column entries, after the index counters
    int TdefColumnEntrySize;
    int TdefRealIndexEntrySize; // the entries between the header and the columns, one per physical index
    int RowCountSize; // the row's column count, its variable-column count and offsets: 1 or 2 bytes
    int UsageMapRowSize; // type byte, start page and bitmap of an inline page usage map

    bool Jet4() const { return Format == TJetFormat::Jet4; }
    int DataHeaderSize() const { return DataRowCountOffset + 2; }
    int TdefUsedPagesOffset() const { return TdefTableTypeOffset + 15; }
    int TdefFreePagesOffset() const { return TdefTableTypeOffset + 19; }
    // The count of distinct keys a real index's entry keeps, in the first table definition page.
    std::size_t TdefIndexKeysOffset(int realIndex) const {
        return static_cast<std::size_t>(TdefColumnsStart + realIndex * TdefRealIndexEntrySize + 4);
    }
    static const TJetLayout& Of(TJetFormat format);
};

// Little-endian fields in page and row buffers.
inline std::uint32_t JetGet(std::string_view bytes, std::size_t offset, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}
inline void JetPut(std::string& bytes, std::size_t offset, std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i) bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}
inline void JetAppend(std::string& bytes, std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}
// Big-endian fields, as index entries and their keys hold them.
inline std::uint32_t JetGetBigEndian(std::string_view bytes, std::size_t offset, int size) {
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}
inline void JetAppendBigEndian(std::string& bytes, std::uint64_t value, int size) {
    for (int i = size - 1; i >= 0; --i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A row's address: its page and its number on the page, as table definitions and long values point to rows.
inline std::uint32_t JetRowPointer(std::uint32_t page, int row) {
    return (page << 8) | static_cast<std::uint32_t>(row);
}

} // namespace velmar
