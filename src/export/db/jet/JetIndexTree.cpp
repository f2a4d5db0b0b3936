#include "export/db/jet/JetIndexTree.h"

#include "export/db/jet/JetDataPage.h"
#include "export/db/jet/JetTableWriter.h"

namespace velmar {

namespace {

std::string Damaged() { return "An index of the database is damaged."; }

} // namespace

void TJetIndexTree::Visit(std::uint32_t number, std::vector<TJetIndexEntry>& entries) {
    if (number == 0 || number >= file_->PageCount() || !pages_.insert(number).second) throw EJetError(Damaged());
    const TJetIndexPage page = TJetIndexPage::Parse(file_->Layout(), file_->ReadPage(number));
    if (page.Owner != owner_) throw EJetError(Damaged());
    if (page.Leaf) {
        entries.insert(entries.end(), page.Entries.begin(), page.Entries.end());
        return;
    }
    for (const TJetIndexEntry& entry : page.Entries) Visit(entry.Child, entries);
    // Leaves added past the end of the tree hang from the tail pointer until the tree takes them in.
    for (std::uint32_t tail = page.Tail; tail != 0 && !pages_.count(tail);) {
        const TJetIndexPage leaf = TJetIndexPage::Parse(file_->Layout(), file_->ReadPage(tail));
        if (!leaf.Leaf || leaf.Owner != owner_) throw EJetError(Damaged());
        pages_.insert(tail);
        entries.insert(entries.end(), leaf.Entries.begin(), leaf.Entries.end());
        tail = leaf.Next;
    }
}

std::vector<TJetIndexEntry> TJetIndexTree::Read() {
    pages_.clear();
    std::vector<TJetIndexEntry> entries;
    Visit(index_.RootPage, entries);
    return entries;
}

void TJetIndexTree::Write(const std::vector<TJetIndexEntry>& entries) {
    const TJetLayout& layout = file_->Layout();
    // Levels from the leaves up; an intermediate entry's Child holds the position of its page in the level
    // below until the pages have numbers.
    std::vector<std::vector<TJetIndexPage>> levels(1);
    auto fresh = [this](bool leaf) {
        TJetIndexPage page;
        page.Leaf = leaf;
        page.Owner = owner_;
        return page;
    };
    levels[0].push_back(fresh(true));
    for (const TJetIndexEntry& entry : entries) {
        if (!levels[0].back().Fits(layout, entry)) {
            if (levels[0].back().Entries.empty()) throw EJetError("An index key is too long for an index page.");
            levels[0].push_back(fresh(true));
        }
        levels[0].back().Entries.push_back(entry);
    }
    while (levels.back().size() > 1) {
        const std::vector<TJetIndexPage>& below = levels.back();
        std::vector<TJetIndexPage> level{fresh(false)};
        for (std::size_t i = 0; i < below.size(); ++i) {
            TJetIndexEntry entry = below[i].Entries.back();
            entry.Child = static_cast<std::uint32_t>(i);
            if (!level.back().Fits(layout, entry)) level.push_back(fresh(false));
            level.back().Entries.push_back(std::move(entry));
        }
        levels.push_back(std::move(level));
    }

    std::vector<std::uint32_t> reusable;
    for (std::uint32_t page : pages_)
        if (page != index_.RootPage) reusable.push_back(page);
    std::size_t nextReused = 0;
    std::vector<std::vector<std::uint32_t>> numbers(levels.size());
    std::vector<std::uint32_t> used;
    for (std::size_t l = levels.size(); l-- > 0;) {
        for (std::size_t i = 0; i < levels[l].size(); ++i) {
            std::uint32_t number = index_.RootPage;
            if (l + 1 != levels.size())
                number = nextReused < reusable.size() ? reusable[nextReused++] : file_->Allocate();
            numbers[l].push_back(number);
            used.push_back(number);
        }
    }
    for (std::size_t l = 0; l < levels.size(); ++l) {
        for (std::size_t i = 0; i < levels[l].size(); ++i) {
            TJetIndexPage& page = levels[l][i];
            page.Previous = i > 0 ? numbers[l][i - 1] : 0;
            page.Next = i + 1 < levels[l].size() ? numbers[l][i + 1] : 0;
            if (l > 0)
                for (TJetIndexEntry& entry : page.Entries) entry.Child = numbers[l - 1][entry.Child];
            file_->WritePage(numbers[l][i], page.Bytes(layout));
        }
    }
    const std::vector<std::uint32_t> freed(reusable.begin() + static_cast<std::ptrdiff_t>(nextReused), reusable.end());
    for (std::uint32_t page : freed) file_->Free(page);
    UpdateUsageMap(used, freed);
    pages_ = std::set<std::uint32_t>(used.begin(), used.end());
}

void TJetIndexTree::UpdateUsageMap(const std::vector<std::uint32_t>& used, const std::vector<std::uint32_t>& freed) {
    if (index_.UsedPagesPointer == 0) return;
    const TJetLayout& layout = file_->Layout();
    const std::uint32_t mapPageNumber = index_.UsedPagesPointer >> 8;
    const int mapRow = static_cast<int>(index_.UsedPagesPointer & 0xFF);
    TJetDataPage mapPage = TJetDataPage::Parse(layout, file_->ReadPage(mapPageNumber));
    if (mapRow >= mapPage.RowCount()) throw EJetError(Damaged());
    TJetUsageMap map = TJetUsageMap::Parse(
        layout, mapPage.Row(mapRow), [this](std::uint32_t n) { return file_->ReadPage(n); }, file_->PageCount());
    for (std::uint32_t page : freed) map.Remove(page);
    for (std::uint32_t page : used) map.Add(page);
    mapPage.Replace(mapRow, map.Row(
                                layout, mapPage.Row(mapRow).size(), [this] { return file_->Allocate(); },
                                [this](std::uint32_t n, const std::string& bytes) { file_->WritePage(n, bytes); }));
    file_->WritePage(mapPageNumber, mapPage.Bytes());
}

} // namespace velmar
