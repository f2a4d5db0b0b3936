#pragma once

#include "export/db/jet/JetIndexDef.h"
#include "export/db/jet/JetIndexPage.h"
#include "export/db/jet/JetPageFile.h"

#include <list>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>

namespace velmar {

// The pages of one index as a B-tree that takes entries in place: a lookup or a change descends from the root
// to the leaf where the entry belongs (an intermediate entry names the page below and repeats its last entry;
// leaves past the end of the tree may hang from the tail pointer), and a page that no longer fits is split,
// its parent taking an entry for each part. The root keeps its page, as the table definition names it. New
// entries wait in a bounded batch and go into the pages in key order when it fills and on Flush, so that keys
// that come scattered still meet their pages together. Pages are read into a small cache and written back when
// they leave it and on Flush: memory stays flat however large the index or the run. Any page that is no index
// page of the table raises EJetError.
class TJetIndexTree {
public:
    // owner: the first page of the table's definition.
    TJetIndexTree(std::shared_ptr<TJetPageFile> file, std::uint32_t owner, const TJetRealIndex& index);

    // Whether an entry has the key, among those in the pages and those waiting.
    bool Contains(const std::string& key);
    void Insert(TJetIndexEntry entry);
    // false when the index has no such entry.
    bool Remove(const TJetIndexEntry& entry);
    // The entry of a row, found by walking the leaves; for a row whose key cannot be made again.
    std::optional<TJetIndexEntry> EntryOf(std::uint32_t row);
    // Writes the pages changed and the index's usage map, which names its pages.
    void Flush();
    // How many keys the entries placed since the tree was made added to those the index held: Access keeps this
    // count of distinct keys beside each index.
    std::uint32_t NewKeys() const { return newKeys_; }
    // Every page of the index.
    std::set<std::uint32_t> Pages() const;

private:
    // A page on the way down, and the entry followed on it (on a leaf: where the entry goes).
    struct TStep {
        std::uint32_t Page;
        std::size_t Slot;
    };
    struct TCached {
        TJetIndexPage Page;
        bool Changed = false;
        std::list<std::uint32_t>::iterator Use;
    };

    void PlaceWaiting();
    void CountNewKeys(const TJetIndexPage& leaf, std::set<TJetIndexEntry>::const_iterator first,
                      std::set<TJetIndexEntry>::const_iterator end);
    TJetIndexPage& Page(std::uint32_t number);
    TJetIndexPage& Change(std::uint32_t number);
    std::uint32_t NewPage();
    void FreePage(std::uint32_t number);
    void Trim();
    std::vector<TStep> Descend(const TJetIndexEntry& entry, bool change);
    void TakeInTail(const std::vector<TStep>& path);
    void Settle(const std::vector<TStep>& path, std::size_t depth, bool appended);
    void Shrink(const std::vector<TStep>& path, std::size_t depth);
    TJetUsageMap& UsageMap();
    void Visit(std::uint32_t number, std::set<std::uint32_t>& pages) const;

    std::shared_ptr<TJetPageFile> file_;
    std::uint32_t owner_;
    TJetRealIndex index_;
    std::unordered_map<std::uint32_t, TCached> cache_;
    std::list<std::uint32_t> recent_; // the cached pages, the most recently used first
    std::optional<TJetUsageMap> usageMap_;
    std::set<TJetIndexEntry> waiting_;
    std::uint32_t newKeys_ = 0;
};

} // namespace velmar
