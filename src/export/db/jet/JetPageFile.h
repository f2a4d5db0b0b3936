#pragma once

#include "export/db/jet/JetUsageMap.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velmar {

// The database file as pages: reading and writing them, handing out new ones and keeping the global usage
// map (the first row of page 1), which marks the pages that are free: those freed inside the file and those
// past its end.
class TJetPageFile {
public:
    static constexpr std::uint32_t kGlobalMapPage = 1;

    // create: a new, empty file (an existing one is replaced). Otherwise the file is opened as it stands and
    // nothing is written to it before the first WritePage.
    TJetPageFile(const std::string& path, const TJetLayout& layout, bool create);
    ~TJetPageFile();
    TJetPageFile(const TJetPageFile&) = delete;
    TJetPageFile& operator=(const TJetPageFile&) = delete;

    const TJetLayout& Layout() const { return *layout_; }
    std::uint32_t PageCount() const { return pageCount_; }
    std::string ReadPage(std::uint32_t page) const;
    void WritePage(std::uint32_t page, const std::string& bytes);
    // A page for new content, marked in use: one freed earlier, or one past the end of the file.
    std::uint32_t Allocate();
    void Free(std::uint32_t page);
    // The row a pointer (page << 8 | row) names.
    std::string ReadRow(std::uint32_t pointer) const;
    // The usage map kept in the row a pointer names (a table's data pages, an index's pages), and the map
    // written back into that row at the row's size.
    TJetUsageMap ReadUsageMap(std::uint32_t pointer) const;
    void WriteUsageMap(std::uint32_t pointer, TJetUsageMap& map);
    TJetUsageMap& GlobalMap() { return globalMap_; }
    void LoadGlobalMap();
    void SaveGlobalMap();
    void Close();

private:
    const TJetLayout* layout_;
    std::string path_;
    int fd_ = -1;
    std::uint32_t pageCount_ = 0;
    TJetUsageMap globalMap_;
    std::vector<std::uint32_t> freed_;
};

} // namespace velmar
