/*
 * Turns a memo or binary value into the field its row keeps, choosing by size between inline
 * bytes, a single row and a chain. Rows that need not fill a page collect on one open page in
 * memory, which is written when the next row does not fit and on Flush. So Flush has to follow the
 * last Write, before the file is closed.
 */
#include "export/db/jet/JetLongValueWriter.h"

namespace velmar {

std::uint32_t TJetLongValueWriter::AddRow(std::string row) {
    if (pageNumber_ == 0 || !page_.Fits(row.size())) {
        Flush();
        page_ = TJetDataPage(file_->Layout(), TJetDataPage::kLongValueOwner);
        pageNumber_ = file_->Allocate();
    }
    return JetRowPointer(pageNumber_, page_.Add(std::move(row)));
}

std::string TJetLongValueWriter::Write(std::string_view value) {
    if (value.size() > kLengthMask)
        throw EJetError("A long value holds at most 16,777,215 bytes; this one has " + std::to_string(value.size()) +
                        ".");
    std::string field;
    const std::size_t maxRow = TJetDataPage::MaxRowSize(file_->Layout());
    if (value.size() <= kInlineLimit) {
        JetAppend(field, kInline | value.size(), 4);
        JetAppend(field, 0, 8);
        field += value;
        return field;
    }
    if (value.size() <= maxRow) {
        JetAppend(field, kSingleRow | value.size(), 4);
        JetAppend(field, AddRow(std::string(value)), 4);
        JetAppend(field, 0, 4);
        return field;
    }
    // A chain: every part but the last fills a page of its own, so the last part is placed first and each
    // part before it learns where the next one is.
    const std::size_t chunk = maxRow - 4;
    // Rounds up: with a chunk of 2000, a value of 4001 bytes makes 3 parts, the last holding 1
    // byte.
    const std::size_t parts = (value.size() + chunk - 1) / chunk;
    std::uint32_t next = 0;
    for (std::size_t part = parts; part-- > 0;) {
        std::string row;
        JetAppend(row, next, 4);
        row += value.substr(part * chunk, chunk);
        if (part + 1 == parts) {
            next = AddRow(std::move(row));
        } else {
            // A full part takes a page of its own and leaves the open page alone, so later rows
            // can still share that one.
            TJetDataPage page(file_->Layout(), TJetDataPage::kLongValueOwner);
            page.Add(std::move(row));
            const std::uint32_t number = file_->Allocate();
            file_->WritePage(number, page.Bytes());
            next = JetRowPointer(number, 0);
        }
    }
    JetAppend(field, value.size(), 4);
    JetAppend(field, next, 4);
    JetAppend(field, 0, 4);
    return field;
}

void TJetLongValueWriter::Flush() {
    // The page stays open after this: later rows join it and the next Flush writes it again.
    if (pageNumber_ != 0) file_->WritePage(pageNumber_, page_.Bytes());
}

} // namespace velmar
