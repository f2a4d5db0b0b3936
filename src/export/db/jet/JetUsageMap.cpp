/*
 * Holds a set of page numbers as one bit per page and converts it to and from the row that stores
 * it. Row chooses the inline form while the pages fit and the reference form otherwise. Parse
 * reads both and remembers the reference pages, so that a later Row writes to the same ones.
 */
#include "export/db/jet/JetUsageMap.h"

namespace velmar {

namespace {

// The first two are the values of a row's first byte and tell Parse which form follows; the third
// opens each referenced page and is checked on reading.
constexpr char kInlineMap = 0x00;
constexpr char kReferenceMap = 0x01;
constexpr char kUsageMapPage = 0x05;

} // namespace

void TJetUsageMap::Add(std::uint32_t page) {
    // The vector reaches up to the highest page added, and Remove does not shrink it, so its size
    // is a bound and not a count.
    if (page >= bits_.size()) bits_.resize(page + 1);
    bits_[page] = true;
}

void TJetUsageMap::Remove(std::uint32_t page) {
    if (page < bits_.size()) bits_[page] = false;
}

bool TJetUsageMap::Has(std::uint32_t page) const { return page < bits_.size() && bits_[page]; }

std::vector<std::uint32_t> TJetUsageMap::Pages() const {
    std::vector<std::uint32_t> pages;
    for (std::uint32_t page = 0; page < bits_.size(); ++page)
        if (bits_[page]) pages.push_back(page);
    return pages;
}

std::string TJetUsageMap::Row(const TJetLayout& layout, std::size_t rowSize, const TAllocate& allocate,
                              const TWritePage& write) {
    std::string row(rowSize, '\0');
    std::vector<std::uint32_t> pages = Pages();
    // The row must be longer than the 5 bytes of kind and start page. A 69-byte row maps 64 * 8 =
    // 512 pages from a start rounded down to a multiple of 8: with first page 21 the start is 16,
    // so page 527 fits and 528 does not.
    const std::size_t inlineBits = (rowSize - 5) * 8;
    const std::uint32_t start = pages.empty() ? 0 : pages.front() / 8 * 8;
    // A map that already has reference pages stays in the reference form, even if its pages would
    // fit inline again.
    if (referencePages_.empty() && (pages.empty() || pages.back() - start < inlineBits)) {
        row[0] = kInlineMap;
        JetPut(row, 1, start, 4);
        for (std::uint32_t page : pages) row[5 + (page - start) / 8] |= static_cast<char>(1 << ((page - start) % 8));
        return row;
    }
    // Allocating a usage map page may extend the very map being written, so the pages are counted again
    // until every stretch in use has its page.
    const std::size_t bitsPerPage = ReferenceBits(layout);
    const std::size_t slots = (rowSize - 1) / 4;
    for (;;) {
        // Rounds up: with 4096-byte pages a usage map page covers 32736 pages, so 32736 bits need
        // one and 32737 need two.
        std::size_t needed = bits_.empty() ? 0 : (bits_.size() - 1) / bitsPerPage + 1;
        if (needed > slots) throw EJetError("The database has grown past the largest size the format can map.");
        bool allocated = false;
        for (std::size_t i = 0; i < needed; ++i) {
            if (referencePages_.size() <= i) referencePages_.resize(i + 1, 0);
            bool used = false;
            for (std::size_t page = i * bitsPerPage; page < bits_.size() && page < (i + 1) * bitsPerPage; ++page)
                used = used || bits_[page];
            if (used && referencePages_[i] == 0) {
                referencePages_[i] = allocate();
                allocated = true;
            }
        }
        if (!allocated) break;
    }
    row[0] = kReferenceMap;
    for (std::size_t i = 0; i < referencePages_.size(); ++i) {
        // Zero marks a stretch that has no usage map page, and Parse skips it as well. A stretch
        // emptied by Remove keeps its page, which is then written without bits.
        if (referencePages_[i] == 0) continue;
        JetPut(row, 1 + 4 * i, referencePages_[i], 4);
        std::string page(layout.PageSize, '\0');
        page[0] = kUsageMapPage;
        page[1] = 1;
        for (std::size_t bit = 0; bit < bitsPerPage && i * bitsPerPage + bit < bits_.size(); ++bit)
            if (bits_[i * bitsPerPage + bit]) page[4 + bit / 8] |= static_cast<char>(1 << (bit % 8));
        write(referencePages_[i], page);
    }
    return row;
}

TJetUsageMap TJetUsageMap::Parse(const TJetLayout& layout, std::string_view row, const TReadPage& read,
                                 std::uint32_t pageCount, bool pastEnd) {
    TJetUsageMap map;
    if (row.empty()) return map;
    auto addBits = [&map, pageCount, pastEnd](std::string_view bitmap, std::size_t start) {
        for (std::size_t bit = 0; bit < bitmap.size() * 8; ++bit) {
            if (!(static_cast<unsigned char>(bitmap[bit / 8]) & (1 << (bit % 8)))) continue;
            if (start + bit >= pageCount) {
                // Bits are visited in ascending order, so the remaining ones lie past the end too.
                if (pastEnd) break;
                throw EJetError("A page usage map of the database is damaged.");
            }
            map.Add(static_cast<std::uint32_t>(start + bit));
        }
    };
    if (row[0] == kInlineMap && row.size() >= 5) {
        addBits(row.substr(5), JetGet(row, 1, 4));
    } else if (row[0] == kReferenceMap) {
        const std::size_t bitsPerPage = map.ReferenceBits(layout);
        for (std::size_t i = 0; 1 + 4 * i + 4 <= row.size(); ++i) {
            std::uint32_t pageNumber = JetGet(row, 1 + 4 * i, 4);
            if (pageNumber == 0) continue;
            std::string page = read(pageNumber);
            if (page[0] != kUsageMapPage) throw EJetError("A page usage map of the database is damaged.");
            if (map.referencePages_.size() <= i) map.referencePages_.resize(i + 1, 0);
            // Kept at its own slot, because the slot determines the stretch: with 4096-byte pages,
            // slot 1 starts at page 32736.
            map.referencePages_[i] = pageNumber;
            addBits(std::string_view(page).substr(4), i * bitsPerPage);
        }
    } else {
        throw EJetError("A page usage map of the database is of a kind this program does not read.");
    }
    return map;
}

} // namespace velmar
