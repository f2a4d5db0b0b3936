#pragma once

#include "export/db/jet/JetLayout.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmar {

// A data page in memory: the rows of one table (or long values, or usage maps), stored from the end of the
// page towards its header, which holds their offsets.
class TJetDataPage {
public:
    static constexpr std::uint32_t kLongValueOwner = 0x4C41564C; // "LVAL" in place of the table's page
    static constexpr int kMaxRows = 255; // a row pointer keeps the number in a byte

    TJetDataPage(const TJetLayout& layout, std::uint32_t owner) : layout_(&layout), owner_(owner) {}
    // A page as read from the file; EJetError when it is no data page.
    static TJetDataPage Parse(const TJetLayout& layout, std::string_view page);

    std::uint32_t Owner() const { return owner_; }
    int RowCount() const { return static_cast<int>(rows_.size()); }
    bool Empty() const { return rows_.empty(); }
    // A row is deleted, or moved to another page, when its offset carries a flag.
    bool Live(int row) const { return rows_[row].Flags == 0; }
    // A row that outgrew its page holds only the pointer to where it went.
    bool Moved(int row) const { return rows_[row].Flags == kMovedFlag; }
    const std::string& Row(int row) const { return rows_[row].Bytes; }
    bool Fits(std::size_t rowSize) const;
    int Add(std::string row);
    void Replace(int row, std::string bytes) { rows_[row].Bytes = std::move(bytes); }
    // Marks a row deleted. The row keeps its number, as indexes and other rows may point to the rows after it.
    void Delete(int row) { rows_[row].Flags = kDeletedFlag; }
    std::string Bytes() const;
    // The largest row a page holds alone.
    static std::size_t MaxRowSize(const TJetLayout& layout) {
        return static_cast<std::size_t>(layout.PageSize - layout.DataHeaderSize() - 2);
    }

private:
    // Access sets both flag bits on a row it deletes; readers test the lower one.
    static constexpr std::uint16_t kDeletedFlag = 0xC000;
    static constexpr std::uint16_t kMovedFlag = 0x4000;
    struct TRow {
        std::string Bytes;
        std::uint16_t Flags = 0;
    };
    std::size_t FreeSpace() const;

    const TJetLayout* layout_;
    std::uint32_t owner_;
    std::vector<TRow> rows_;
};

} // namespace velmar
