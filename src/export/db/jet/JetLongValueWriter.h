#pragma once

#include "export/db/jet/JetDataPage.h"
#include "export/db/jet/JetPageFile.h"

#include <memory>
#include <string>
#include <string_view>

namespace velmar {

// Memo and long binary values: a small one stays in its row; a larger one goes to long value (LVAL) pages as
// one row, or, past a page, as a chain of rows that each point to the next. The row keeps a 12-byte field:
// length and kind, the pointer to the first long value row, and the value itself when it stays inline.
class TJetLongValueWriter {
public:
    static constexpr std::size_t kInlineLimit = 64;
    static constexpr std::uint32_t kInline = 0x80000000;
    static constexpr std::uint32_t kSingleRow = 0x40000000;
    // The length takes the low three bytes of the field's first word, the kind its top byte.
    static constexpr std::uint32_t kLengthMask = 0x00FFFFFF;
    static constexpr std::size_t kFieldSize = 12;

    explicit TJetLongValueWriter(std::shared_ptr<TJetPageFile> file)
        : file_(std::move(file)), page_(file_->Layout(), TJetDataPage::kLongValueOwner) {}

    // The field the row keeps for the value, its pages written (the last one when it fills).
    std::string Write(std::string_view value);
    // The field's size, without writing anything.
    static std::size_t FieldSize(std::string_view value) {
        return kFieldSize + (value.size() <= kInlineLimit ? value.size() : 0);
    }
    void Flush();

private:
    std::uint32_t AddRow(std::string row);

    std::shared_ptr<TJetPageFile> file_;
    TJetDataPage page_;
    std::uint32_t pageNumber_ = 0;
};

} // namespace velmar
