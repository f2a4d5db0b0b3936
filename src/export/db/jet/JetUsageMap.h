#pragma once

#include "export/db/jet/JetLayout.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmar {

// A set of pages as the format records it: the pages a table owns, or every page in use. Kept in a row of
// fixed size, either inline (a start page and a bitmap) or, once the pages outgrow that bitmap, as
// references to usage map pages that each map a stretch of the file.
class TJetUsageMap {
public:
    using TAllocate = std::function<std::uint32_t()>;
    using TWritePage = std::function<void(std::uint32_t, const std::string&)>;
    using TReadPage = std::function<std::string(std::uint32_t)>;

    void Add(std::uint32_t page);
    void Remove(std::uint32_t page);
    bool Has(std::uint32_t page) const;
    std::vector<std::uint32_t> Pages() const;
    // The usage map pages of the reference form (none while the map is inline).
    const std::vector<std::uint32_t>& ReferencePages() const { return referencePages_; }

    // The map's row of rowSize bytes. The reference form takes its usage map pages from allocate (which may
    // add to this very map) and writes them through write.
    std::string Row(const TJetLayout& layout, std::size_t rowSize, const TAllocate& allocate, const TWritePage& write);
    // EJetError when the map names a page at or past pageCount, unless pastEnd allows it: then such pages are
    // left out (the global map of free pages marks those past the file's end).
    static TJetUsageMap Parse(const TJetLayout& layout, std::string_view row, const TReadPage& read,
                              std::uint32_t pageCount, bool pastEnd = false);

private:
    std::size_t ReferenceBits(const TJetLayout& layout) const {
        return static_cast<std::size_t>(layout.PageSize - 4) * 8;
    }

    std::vector<bool> bits_;
    std::vector<std::uint32_t> referencePages_;
};

} // namespace velmar
