#pragma once

#include "export/db/jet/JetIndexDef.h"
#include "export/db/jet/JetIndexPage.h"
#include "export/db/jet/JetPageFile.h"

#include <memory>
#include <set>

namespace velmar {

// The pages of one index as a tree: every entry read in key order, and a sorted set of entries written back
// as leaf pages under as many levels of intermediate pages as they need.
class TJetIndexTree {
public:
    // owner: the first page of the table's definition.
    TJetIndexTree(std::shared_ptr<TJetPageFile> file, std::uint32_t owner, const TJetRealIndex& index)
        : file_(std::move(file)), owner_(owner), index_(index) {}

    // The leaves' entries from the first leaf to the last. EJetError when a page is no index page of the
    // table or the tree loops.
    std::vector<TJetIndexEntry> Read();
    // Every page Read met.
    const std::set<std::uint32_t>& Pages() const { return pages_; }
    // Replaces the index's pages with entries (sorted, as Read returns them): the root keeps its page, the
    // pages Read met are used again before new ones, those left over are freed, and the index's usage map
    // names the pages in use. Call Read first.
    void Write(const std::vector<TJetIndexEntry>& entries);

private:
    void Visit(std::uint32_t page, std::vector<TJetIndexEntry>& entries);
    void UpdateUsageMap(const std::vector<std::uint32_t>& used, const std::vector<std::uint32_t>& freed);

    std::shared_ptr<TJetPageFile> file_;
    std::uint32_t owner_;
    TJetRealIndex index_;
    std::set<std::uint32_t> pages_;
};

} // namespace velmar
