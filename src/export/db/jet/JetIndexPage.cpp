/*
 * Turns an index page's bytes into entries with whole keys and back, and decides how entries are
 * divided when they outgrow a page. Parse finds where entries end from the header's bitmap and
 * puts the shared prefix back; Bytes works the prefix out afresh from the keys held, so entries
 * can change freely in between. Fits and Bytes both take the prefix from SharedPrefix and so agree
 * on the space used, while Split counts every key whole.
 */
#include "export/db/jet/JetIndexPage.h"

#include <algorithm>

namespace velmar {

namespace {

// Where the neighbours, the tail and the prefix length begin: Jet 4 puts four more bytes before them.
std::size_t LinksOffset(const TJetLayout& layout) { return layout.Jet4() ? 0x0C : 0x08; }

// Bits count bytes from EntryStart, low bit first: an entry ending 20 bytes past it sets bit 4 of
// the mask's byte 2.
std::size_t MaskStart(const TJetLayout& layout) { return layout.Jet4() ? 0x1B : 0x16; }
std::size_t EntryStart(const TJetLayout& layout) { return layout.Jet4() ? 0x1E0 : 0xF8; }

} // namespace

TJetIndexPage TJetIndexPage::Parse(const TJetLayout& layout, std::string_view page) {
    // The size is compared first, so that IsIndexPage has a first byte to read.
    if (page.size() != static_cast<std::size_t>(layout.PageSize) || !IsIndexPage(page))
        throw EJetError("An index page of the database is damaged.");
    TJetIndexPage result;
    result.Leaf = page[0] == kLeafPage;
    const std::size_t at = LinksOffset(layout);
    result.Owner = JetGet(page, 4, 4);
    result.Previous = JetGet(page, at, 4);
    result.Next = JetGet(page, at + 4, 4);
    result.Tail = JetGet(page, at + 8, 4);
    // Jet 3 keeps the length in one byte; the next one is set on some intermediate pages.
    const std::size_t prefixLength = JetGet(page, at + 12, layout.Jet4() ? 2 : 1);
    const std::size_t pointerSize = result.Leaf ? 4 : 8;
    const std::size_t start = EntryStart(layout);
    std::string first;
    std::size_t begin = start;
    // No entry ends at offset 0, so bit 0 is passed over; the second condition keeps the scan from
    // reading entries as mask.
    for (std::size_t bit = 1; start + bit <= page.size() && MaskStart(layout) + bit / 8 < start; ++bit) {
        if (!(static_cast<unsigned char>(page[MaskStart(layout) + bit / 8]) & (1u << (bit % 8)))) continue;
        const std::size_t end = start + bit;
        std::string entry(page.substr(begin, end - begin));
        if (result.Entries.empty()) {
            first = entry;
        } else {
            if (prefixLength > first.size()) throw EJetError("An index page of the database is damaged.");
            entry.insert(0, first, 0, prefixLength);
        }
        // Without this the unsigned subtraction below would wrap round.
        if (entry.size() < pointerSize) throw EJetError("An index page of the database is damaged.");
        TJetIndexEntry parsed;
        const std::size_t keySize = entry.size() - pointerSize;
        parsed.Key = entry.substr(0, keySize);
        parsed.Row = JetGetBigEndian(entry, keySize, 4);
        if (!result.Leaf) parsed.Child = JetGetBigEndian(entry, keySize + 4, 4);
        result.Entries.push_back(std::move(parsed));
        begin = end;
    }
    return result;
}

std::size_t TJetIndexPage::SharedPrefix(const TJetLayout& layout) const {
    if (Entries.size() < 2) return 0;
    // Every entry is compared, not only the last: a damaged page read as it stands need not be in order.
    const std::string& first = Entries.front().Key;
    // The cap is the largest length the header field can hold, one byte in Jet 3 and two in Jet 4.
    std::size_t shared = std::min<std::size_t>(first.size(), layout.Jet4() ? 0xFFFF : 0xFF);
    for (std::size_t i = 1; i < Entries.size() && shared > 0; ++i) {
        const std::string& key = Entries[i].Key;
        // Stopping at the shorter key keeps mismatch inside both. The count can only fall: 7F 80
        // 01 against 7F 80 02 leaves 2, then 7F 81 leaves 1.
        const auto end = first.begin() + static_cast<std::ptrdiff_t>(std::min(shared, key.size()));
        shared = static_cast<std::size_t>(std::mismatch(first.begin(), end, key.begin()).first - first.begin());
    }
    return shared;
}

bool TJetIndexPage::Fits(const TJetLayout& layout) const {
    std::size_t used = EntryStart(layout);
    for (const TJetIndexEntry& held : Entries) used += EntrySize(held);
    // The first entry keeps its prefix: three entries of 14 bytes sharing 5 take 42 - 10 = 32.
    // With no entries the count less one would wrap round.
    if (!Entries.empty()) used -= (Entries.size() - 1) * SharedPrefix(layout);
    return used <= static_cast<std::size_t>(layout.PageSize);
}

std::vector<std::vector<TJetIndexEntry>> TJetIndexPage::Split(const TJetLayout& layout, bool fillFirst) const {
    const std::size_t capacity = static_cast<std::size_t>(layout.PageSize) - EntryStart(layout);
    std::size_t total = 0;
    for (const TJetIndexEntry& entry : Entries) total += EntrySize(entry);
    const std::size_t parts = std::max<std::size_t>((total + capacity - 1) / capacity, 1);
    // Both divisions round up: with a capacity of 1000, a total of 2100 makes 3 parts with a
    // target of 700.
    const std::size_t target = fillFirst ? capacity : (total + parts - 1) / parts;
    std::vector<std::vector<TJetIndexEntry>> result(1);
    std::size_t used = 0;
    for (const TJetIndexEntry& entry : Entries) {
        const std::size_t size = EntrySize(entry);
        // Two entries for such keys must fit a page above, or no number of splits would make room.
        if (entry.Key.size() + 8 > capacity / 2) throw EJetError("An index key is too long for an index page.");
        // A part closes once it reaches the target or the next entry would overflow it, so uneven
        // sizes can give more parts than estimated. The first test keeps a part from being closed
        // empty.
        if (!result.back().empty() && (used >= target || used + size > capacity)) {
            result.emplace_back();
            used = 0;
        }
        result.back().push_back(entry);
        used += size;
    }
    return result;
}

std::string TJetIndexPage::Bytes(const TJetLayout& layout) const {
    std::string page(static_cast<std::size_t>(layout.PageSize), '\0');
    page[0] = Leaf ? kLeafPage : kNodePage;
    page[1] = 1;
    const std::size_t at = LinksOffset(layout);
    JetPut(page, 4, Owner, 4);
    JetPut(page, at, Previous, 4);
    JetPut(page, at + 4, Next, 4);
    JetPut(page, at + 8, Tail, 4);
    const std::size_t prefix = SharedPrefix(layout);
    JetPut(page, at + 12, prefix, layout.Jet4() ? 2 : 1);
    std::string entries;
    for (const TJetIndexEntry& entry : Entries) {
        // Comparing addresses picks out the first entry, the only one written with its whole key.
        entries.append(entry.Key, &entry == &Entries.front() ? 0 : prefix);
        JetAppendBigEndian(entries, entry.Row, 4);
        if (!Leaf) JetAppendBigEndian(entries, entry.Child, 4);
        // The length so far is the offset just past this entry, which is what its bit marks.
        const std::size_t bit = entries.size();
        page[MaskStart(layout) + bit / 8] = static_cast<char>(page[MaskStart(layout) + bit / 8] | (1 << (bit % 8)));
    }
    const std::size_t start = EntryStart(layout);
    // A longer run would make replace grow the string beyond a page.
    if (start + entries.size() > page.size()) throw EJetError("An index entry does not fit its page.");
    page.replace(start, entries.size(), entries);
    // The bytes left free after the last entry.
    JetPut(page, 2, page.size() - start - entries.size(), 2);
    return page;
}

} // namespace velmar
