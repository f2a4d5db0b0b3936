/*
 * Reads a data page into rows and builds the page again from them. Two-byte row entries follow the
 * header upwards, while the row bytes are packed downwards from the end of the page. Callers must
 * ask Fits before Add, because neither Add nor Bytes checks for room.
 */
#include "export/db/jet/JetDataPage.h"

namespace velmar {

namespace {

// The low 13 bits of an entry are the row's start and the top two its flags: 0x4F9C means offset
// 0x0F9C with flag 0x4000.
constexpr std::uint16_t kOffsetMask = 0x1FFF;
constexpr std::uint16_t kFlagsMask = 0xC000;
constexpr char kDataPage = 0x01;

} // namespace

TJetDataPage TJetDataPage::Parse(const TJetLayout& layout, std::string_view page) {
    if (page.size() != static_cast<std::size_t>(layout.PageSize) || page[0] != kDataPage)
        throw EJetError("A data page of the database is damaged.");
    TJetDataPage result(layout, JetGet(page, 4, 4));
    const int count = static_cast<int>(JetGet(page, layout.DataRowCountOffset, 2));
    if (layout.DataHeaderSize() + 2 * count > layout.PageSize)
        throw EJetError("A data page of the database is damaged.");
    std::size_t end = page.size();
    for (int i = 0; i < count; ++i) {
        auto offset = static_cast<std::uint16_t>(JetGet(page, layout.DataHeaderSize() + 2 * i, 2));
        std::size_t start = offset & kOffsetMask;
        TRow row;
        row.Flags = offset & kFlagsMask;
        // Each row ends where the one before it starts: in a 4096-byte page, starts 4000 and 3900
        // give rows of 96 and 100 bytes. A start may therefore neither rise nor reach into the
        // entries.
        if (start > end || start < static_cast<std::size_t>(layout.DataHeaderSize() + 2 * count))
            throw EJetError("A data page of the database is damaged.");
        row.Bytes.assign(page.substr(start, end - start));
        end = start;
        result.rows_.push_back(std::move(row));
    }
    return result;
}

std::size_t TJetDataPage::FreeSpace() const {
    std::size_t used = static_cast<std::size_t>(layout_->DataHeaderSize());
    for (const TRow& row : rows_) used += 2 + row.Bytes.size();
    return static_cast<std::size_t>(layout_->PageSize) - used;
}

// The extra 2 bytes pay for the new row's entry.
bool TJetDataPage::Fits(std::size_t rowSize) const { return rows_.size() < kMaxRows && FreeSpace() >= rowSize + 2; }

int TJetDataPage::Add(std::string row) {
    rows_.push_back({std::move(row), 0});
    return static_cast<int>(rows_.size()) - 1;
}

std::string TJetDataPage::Bytes() const {
    std::string page(layout_->PageSize, '\0');
    page[0] = kDataPage;
    page[1] = 1;
    JetPut(page, 2, FreeSpace(), 2);
    JetPut(page, 4, owner_, 4);
    JetPut(page, layout_->DataRowCountOffset, rows_.size(), 2);
    std::size_t end = page.size();
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        end -= rows_[i].Bytes.size();
        page.replace(end, rows_[i].Bytes.size(), rows_[i].Bytes);
        JetPut(page, layout_->DataHeaderSize() + 2 * i, end | rows_[i].Flags, 2);
    }
    return page;
}

} // namespace velmar
