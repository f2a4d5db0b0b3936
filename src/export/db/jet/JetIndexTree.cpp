#include "export/db/jet/JetIndexTree.h"

#include <algorithm>
#include <iterator>

namespace velmar {

namespace {

// Pages kept read per index: the path from the root and the leaves near it. Enough for runs of keys that
// come close together, small beside the indexes it serves.
constexpr std::size_t kCachedPages = 256;
// New entries held back to go into the pages together, in key order.
constexpr std::size_t kWaitingEntries = 65536;
// No index of a table has this many levels; a deeper descent has met a loop.
constexpr std::size_t kMaxDepth = 32;

std::string Damaged() { return "An index of the database is damaged."; }

bool SameEntry(const TJetIndexEntry& a, const TJetIndexEntry& b) { return a.Key == b.Key && a.Row == b.Row; }

} // namespace

TJetIndexTree::TJetIndexTree(std::shared_ptr<TJetPageFile> file, std::uint32_t owner, const TJetRealIndex& index)
    : file_(std::move(file)), owner_(owner), index_(index) {
    Page(index_.RootPage);
}

TJetIndexPage& TJetIndexTree::Page(std::uint32_t number) {
    const auto found = cache_.find(number);
    if (found != cache_.end()) {
        recent_.splice(recent_.begin(), recent_, found->second.Use);
        return found->second.Page;
    }
    if (number == 0 || number >= file_->PageCount()) throw EJetError(Damaged());
    TJetIndexPage page = TJetIndexPage::Parse(file_->Layout(), file_->ReadPage(number));
    if (page.Owner != owner_) throw EJetError(Damaged());
    recent_.push_front(number);
    TCached& cached = cache_[number];
    cached.Page = std::move(page);
    cached.Use = recent_.begin();
    return cached.Page;
}

TJetIndexPage& TJetIndexTree::Change(std::uint32_t number) {
    TJetIndexPage& page = Page(number);
    cache_[number].Changed = true;
    return page;
}

std::uint32_t TJetIndexTree::NewPage() {
    const std::uint32_t number = file_->Allocate();
    recent_.push_front(number);
    TCached& cached = cache_[number];
    cached.Page.Owner = owner_;
    cached.Changed = true;
    cached.Use = recent_.begin();
    if (index_.UsedPagesPointer != 0) UsageMap().Add(number);
    return number;
}

void TJetIndexTree::FreePage(std::uint32_t number) {
    const auto found = cache_.find(number);
    if (found != cache_.end()) {
        recent_.erase(found->second.Use);
        cache_.erase(found);
    }
    file_->Free(number);
    if (index_.UsedPagesPointer != 0) UsageMap().Remove(number);
}

// Called before each lookup or change only, so that no page a step holds leaves the cache during it.
void TJetIndexTree::Trim() {
    while (cache_.size() > kCachedPages) {
        const std::uint32_t number = recent_.back();
        const auto found = cache_.find(number);
        if (found->second.Changed) file_->WritePage(number, found->second.Page.Bytes(file_->Layout()));
        cache_.erase(found);
        recent_.pop_back();
    }
}

std::vector<TJetIndexTree::TStep> TJetIndexTree::Descend(const TJetIndexEntry& entry, bool change) {
    std::vector<TStep> path;
    std::uint32_t number = index_.RootPage;
    while (true) {
        if (path.size() > kMaxDepth) throw EJetError(Damaged());
        const TJetIndexPage& page = Page(number);
        std::size_t slot = static_cast<std::size_t>(std::lower_bound(page.Entries.begin(), page.Entries.end(), entry) -
                                                    page.Entries.begin());
        if (page.Leaf) {
            path.push_back({number, slot});
            return path;
        }
        if (change && page.Tail != 0) {
            // The tree takes the tail leaves in before it changes, so that they split like any other and no
            // page that splits has a tail to hand on.
            path.push_back({number, slot});
            TakeInTail(path);
            path.clear();
            number = index_.RootPage;
            continue;
        }
        if (slot == page.Entries.size() && page.Tail != 0) {
            path.push_back({number, slot});
            // A lookup follows them: the first whose last entry is not below the entry's, else the last one.
            std::uint32_t leaf = page.Tail;
            for (std::size_t walked = 0;; ++walked) {
                const TJetIndexPage& tail = Page(leaf);
                if (!tail.Leaf || walked > file_->PageCount()) throw EJetError(Damaged());
                if (tail.Next == 0 || (!tail.Entries.empty() && !(tail.Entries.back() < entry))) {
                    path.push_back({leaf, static_cast<std::size_t>(
                                              std::lower_bound(tail.Entries.begin(), tail.Entries.end(), entry) -
                                              tail.Entries.begin())});
                    return path;
                }
                leaf = tail.Next;
            }
        }
        if (page.Entries.empty()) throw EJetError(Damaged());
        // Past the last entry: into the last page below, whose last entry then changes.
        slot = std::min(slot, page.Entries.size() - 1);
        path.push_back({number, slot});
        number = page.Entries[slot].Child;
    }
}

void TJetIndexTree::TakeInTail(const std::vector<TStep>& path) {
    TJetIndexPage& page = Change(path.back().Page);
    std::set<std::uint32_t> seen;
    for (std::uint32_t leaf = page.Tail; leaf != 0;) {
        if (!seen.insert(leaf).second) throw EJetError(Damaged());
        const TJetIndexPage& tail = Page(leaf);
        if (!tail.Leaf) throw EJetError(Damaged());
        if (!tail.Entries.empty()) page.Entries.push_back({tail.Entries.back().Key, tail.Entries.back().Row, leaf});
        leaf = tail.Next;
    }
    page.Tail = 0;
    Settle(path, path.size() - 1, false);
}

// The page at path[depth] has changed: split it when it no longer fits, and bring its parent's entry for it
// up to date. appended: the change added an entry at the end of the last page of its level.
void TJetIndexTree::Settle(const std::vector<TStep>& path, std::size_t depth, bool appended) {
    const TJetLayout& layout = file_->Layout();
    const std::uint32_t number = path[depth].Page;
    TJetIndexPage& page = Change(number);
    if (page.Fits(layout)) {
        if (depth == 0 || page.Entries.empty()) return;
        TJetIndexEntry& above = Change(path[depth - 1].Page).Entries[path[depth - 1].Slot];
        if (SameEntry(above, page.Entries.back())) return;
        above.Key = page.Entries.back().Key;
        above.Row = page.Entries.back().Row;
        Settle(path, depth - 1, false);
        return;
    }
    std::vector<std::vector<TJetIndexEntry>> parts = page.Split(layout, appended);
    // Every part but the last goes to a new page; the last stays (the root's goes to a new page too).
    std::vector<std::uint32_t> numbers;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) numbers.push_back(NewPage());
    numbers.push_back(depth == 0 ? NewPage() : number);
    const bool leaf = page.Leaf;
    const std::uint32_t previous = page.Previous, next = page.Next;
    std::vector<TJetIndexEntry> above;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        TJetIndexPage& part = Change(numbers[i]);
        part.Leaf = leaf;
        part.Previous = i > 0 ? numbers[i - 1] : previous;
        part.Next = i + 1 < parts.size() ? numbers[i + 1] : next;
        part.Entries = std::move(parts[i]);
        above.push_back({part.Entries.back().Key, part.Entries.back().Row, numbers[i]});
    }
    if (depth == 0) {
        page.Leaf = false;
        page.Previous = page.Next = page.Tail = 0;
        page.Entries = std::move(above);
        Settle(path, 0, false);
        return;
    }
    // The page before the first part leads to it now.
    if (previous != 0) Change(previous).Next = numbers.front();
    std::vector<TJetIndexEntry>& parentEntries = Change(path[depth - 1].Page).Entries;
    const auto slot = parentEntries.begin() + static_cast<std::ptrdiff_t>(path[depth - 1].Slot);
    parentEntries.insert(parentEntries.erase(slot), above.begin(), above.end());
    Settle(path, depth - 1, false);
}

// The page at path[depth] has lost an entry: an empty page leaves its level and its parent (the root stays,
// an empty leaf if need be); otherwise its parent's entry for it is brought up to date.
void TJetIndexTree::Shrink(const std::vector<TStep>& path, std::size_t depth) {
    const std::uint32_t number = path[depth].Page;
    TJetIndexPage& page = Change(number);
    if (!page.Entries.empty() || depth == 0) {
        if (page.Entries.empty()) {
            page.Leaf = true;
            page.Tail = 0;
        }
        Settle(path, depth, false);
        return;
    }
    const std::uint32_t previous = page.Previous, next = page.Next;
    if (previous != 0) Change(previous).Next = next;
    if (next != 0) Change(next).Previous = previous;
    FreePage(number);
    std::vector<TJetIndexEntry>& parentEntries = Change(path[depth - 1].Page).Entries;
    parentEntries.erase(parentEntries.begin() + static_cast<std::ptrdiff_t>(path[depth - 1].Slot));
    Shrink(path, depth - 1);
}

bool TJetIndexTree::Contains(const std::string& key) {
    const TJetIndexEntry probe{key, 0, 0};
    const auto waiting = waiting_.lower_bound(probe);
    if (waiting != waiting_.end() && waiting->Key == key) return true;
    Trim();
    const std::vector<TStep> path = Descend(probe, false);
    const TJetIndexPage& leaf = Page(path.back().Page);
    return path.back().Slot < leaf.Entries.size() && leaf.Entries[path.back().Slot].Key == key;
}

void TJetIndexTree::Insert(TJetIndexEntry entry) {
    waiting_.insert(std::move(entry));
    if (waiting_.size() >= kWaitingEntries) PlaceWaiting();
}

void TJetIndexTree::PlaceWaiting() {
    for (auto next = waiting_.begin(); next != waiting_.end();) {
        Trim();
        const std::vector<TStep> path = Descend(*next, true);
        bool last = true;
        for (std::size_t depth = 0; depth + 1 < path.size(); ++depth)
            last = last && path[depth].Slot + 1 == Page(path[depth].Page).Entries.size();
        TJetIndexPage& leaf = Change(path.back().Page);
        // The entries that follow go into the same leaf while they sort below its last one; into the last leaf
        // of the tree, all of them do.
        auto end = std::next(next);
        if (!last)
            while (end != waiting_.end() && !leaf.Entries.empty() && *end < leaf.Entries.back()) ++end;
        else
            end = waiting_.end();
        const bool appended = last && (leaf.Entries.empty() || leaf.Entries.back() < *std::prev(end));
        CountNewKeys(leaf, next, end);
        std::vector<TJetIndexEntry> merged;
        merged.reserve(leaf.Entries.size() + static_cast<std::size_t>(std::distance(next, end)));
        std::merge(leaf.Entries.begin(), leaf.Entries.end(), next, end, std::back_inserter(merged));
        leaf.Entries = std::move(merged);
        Settle(path, path.size() - 1, appended);
        next = end;
    }
    waiting_.clear();
}

// Counts the keys among [first, end), about to go into the leaf, that the index holds nowhere yet: not in the
// leaf, not as the last key of the leaf before it (where equal keys may begin), not among the entries before.
void TJetIndexTree::CountNewKeys(const TJetIndexPage& leaf, std::set<TJetIndexEntry>::const_iterator first,
                                 std::set<TJetIndexEntry>::const_iterator end) {
    const std::string* before = nullptr;
    // Keys equal to the first one can lie in the leaf before only where the first sorts no higher than the leaf.
    if (leaf.Previous != 0 && (leaf.Entries.empty() || !(leaf.Entries.front().Key < first->Key))) {
        const TJetIndexPage& previous = Page(leaf.Previous);
        if (!previous.Entries.empty()) before = &previous.Entries.back().Key;
    }
    for (auto entry = first; entry != end; before = &(entry++)->Key) {
        if (before && *before == entry->Key) continue;
        const auto held = std::lower_bound(leaf.Entries.begin(), leaf.Entries.end(), entry->Key,
                                           [](const TJetIndexEntry& e, const std::string& key) { return e.Key < key; });
        if (held == leaf.Entries.end() || held->Key != entry->Key) ++newKeys_;
    }
}

bool TJetIndexTree::Remove(const TJetIndexEntry& entry) {
    PlaceWaiting();
    Trim();
    const std::vector<TStep> path = Descend(entry, true);
    TJetIndexPage& leaf = Page(path.back().Page);
    const std::size_t slot = path.back().Slot;
    if (slot >= leaf.Entries.size() || !SameEntry(leaf.Entries[slot], entry)) return false;
    leaf.Entries.erase(leaf.Entries.begin() + static_cast<std::ptrdiff_t>(slot));
    Shrink(path, path.size() - 1);
    return true;
}

std::optional<TJetIndexEntry> TJetIndexTree::EntryOf(std::uint32_t row) {
    PlaceWaiting();
    Trim();
    std::uint32_t number = index_.RootPage;
    for (std::size_t depth = 0; !Page(number).Leaf; ++depth) {
        const TJetIndexPage& page = Page(number);
        if (depth > kMaxDepth) throw EJetError(Damaged());
        number = page.Entries.empty() ? page.Tail : page.Entries.front().Child;
    }
    for (std::size_t walked = 0; number != 0; ++walked) {
        if (walked > file_->PageCount()) throw EJetError(Damaged());
        Trim();
        const TJetIndexPage& leaf = Page(number);
        if (!leaf.Leaf) throw EJetError(Damaged());
        for (const TJetIndexEntry& entry : leaf.Entries)
            if (entry.Row == row) return entry;
        number = leaf.Next;
    }
    return std::nullopt;
}

TJetUsageMap& TJetIndexTree::UsageMap() {
    if (!usageMap_) usageMap_ = file_->ReadUsageMap(index_.UsedPagesPointer);
    return *usageMap_;
}

void TJetIndexTree::Flush() {
    PlaceWaiting();
    const TJetLayout& layout = file_->Layout();
    for (auto& [number, cached] : cache_) {
        if (!cached.Changed) continue;
        file_->WritePage(number, cached.Page.Bytes(layout));
        cached.Changed = false;
    }
    if (!usageMap_) return;
    file_->WriteUsageMap(index_.UsedPagesPointer, *usageMap_);
    usageMap_.reset();
}

void TJetIndexTree::Visit(std::uint32_t number, std::set<std::uint32_t>& pages) const {
    if (number == 0 || number >= file_->PageCount() || !pages.insert(number).second) throw EJetError(Damaged());
    const TJetIndexPage page = TJetIndexPage::Parse(file_->Layout(), file_->ReadPage(number));
    if (page.Owner != owner_) throw EJetError(Damaged());
    if (page.Leaf) return;
    for (const TJetIndexEntry& entry : page.Entries) Visit(entry.Child, pages);
    for (std::uint32_t tail = page.Tail; tail != 0 && !pages.count(tail);) {
        const TJetIndexPage leaf = TJetIndexPage::Parse(file_->Layout(), file_->ReadPage(tail));
        if (!leaf.Leaf || leaf.Owner != owner_) throw EJetError(Damaged());
        pages.insert(tail);
        tail = leaf.Next;
    }
}

std::set<std::uint32_t> TJetIndexTree::Pages() const {
    std::set<std::uint32_t> pages;
    Visit(index_.RootPage, pages);
    return pages;
}

} // namespace velmar
