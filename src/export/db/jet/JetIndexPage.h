#pragma once

#include "export/db/jet/JetLayout.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmar {

// One entry of an index page: the key (per column a flag byte and the column's sortable bytes), the row it
// stands for and, on an intermediate page, the page below whose last entry it repeats.
struct TJetIndexEntry {
    std::string Key;
    std::uint32_t Row = 0; // JetRowPointer
    std::uint32_t Child = 0;

    // Keys sort by their bytes; equal keys by their rows.
    bool operator<(const TJetIndexEntry& other) const { return Key != other.Key ? Key < other.Key : Row < other.Row; }
};

// A leaf or intermediate index page. Entries lie one after another from a fixed start; a bitmap in the header
// marks where each ends. Entries after the first leave out the prefix of the key they all share with it.
class TJetIndexPage {
public:
    static bool IsIndexPage(std::string_view page) { return page[0] == kNodePage || page[0] == kLeafPage; }
    // EJetError when the page is no index page or its bitmap runs past the page.
    static TJetIndexPage Parse(const TJetLayout& layout, std::string_view page);
    // The page's bytes; the entries must fit (see Fits).
    std::string Bytes(const TJetLayout& layout) const;
    // Whether the entries held fit the page.
    bool Fits(const TJetLayout& layout) const;
    // The entries held, in order, parted among as few pages as hold them: the parts about even, or with
    // fillFirst each filled before the next begins (for entries added at the end). EJetError when two
    // intermediate entries for a key would not fit a page.
    std::vector<std::vector<TJetIndexEntry>> Split(const TJetLayout& layout, bool fillFirst) const;

    bool Leaf = true;
    std::uint32_t Owner = 0; // the table definition's first page
    std::uint32_t Previous = 0, Next = 0; // neighbours on the same level
    std::uint32_t Tail = 0; // a leaf past the last one the intermediate pages name, if any
    std::vector<TJetIndexEntry> Entries;

private:
    static constexpr char kNodePage = 0x03;
    static constexpr char kLeafPage = 0x04;
    std::size_t EntrySize(const TJetIndexEntry& entry) const { return entry.Key.size() + (Leaf ? 4 : 8); }
    // The leading key bytes every entry shares with the first, which the entries after it leave out.
    std::size_t SharedPrefix(const TJetLayout& layout) const;
};

} // namespace velmar
