/*
 * Reads and writes pages of a fixed size at their number times that size, and keeps in step the
 * page count, the list of pages freed in this run and the global map of free pages. Allocate and
 * Free update that map in memory only, so SaveGlobalMap has to follow the last of them and come
 * before Close. LoadGlobalMap replaces the map, so on an existing file it belongs before the first
 * Allocate or Free.
 */
#include "export/db/jet/JetPageFile.h"

#include "export/db/jet/JetDataPage.h"
#include "rtl/Files.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmar {

TJetPageFile::TJetPageFile(const std::string& path, const TJetLayout& layout, bool create)
    : layout_(&layout), path_(path) {
    fd_ = create ? ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)
                 : ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0)
        throw EJetError((create ? "Cannot create file \"" : "Cannot open file \"") + path + "\". " +
                        SysErrorMessage(errno));
    struct stat status {};
    ::fstat(fd_, &status);
    // A partial page at the end is not counted: 10,000 bytes in pages of 4096 give 2 pages, and
    // reading page 2 raises the error.
    pageCount_ = static_cast<std::uint32_t>(status.st_size / layout.PageSize);
}

TJetPageFile::~TJetPageFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::string TJetPageFile::ReadPage(std::uint32_t page) const {
    std::string bytes(static_cast<std::size_t>(layout_->PageSize), '\0');
    if (page >= pageCount_ || ::pread(fd_, bytes.data(), bytes.size(), static_cast<off_t>(page) * layout_->PageSize) !=
                                  static_cast<ssize_t>(bytes.size()))
        throw EJetError("The database \"" + path_ + "\" is damaged: page " + std::to_string(page) + " is missing.");
    return bytes;
}

void TJetPageFile::WritePage(std::uint32_t page, const std::string& bytes) {
    if (::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(page) * layout_->PageSize) !=
        static_cast<ssize_t>(bytes.size()))
        throw EJetError("Cannot write to file \"" + path_ + "\". " + SysErrorMessage(errno));
    if (page >= pageCount_) pageCount_ = page + 1;
}

std::uint32_t TJetPageFile::Allocate() {
    std::uint32_t page;
    if (!freed_.empty()) {
        // Only pages freed through this object are used again; those a loaded map marks free are
        // not. Free has wiped the page, so either branch hands out zeros.
        page = freed_.back();
        freed_.pop_back();
    } else {
        page = pageCount_;
        // Written at once so that the page count moves on; without it the next Allocate would
        // return the same number.
        WritePage(page, std::string(static_cast<std::size_t>(layout_->PageSize), '\0'));
    }
    globalMap_.Remove(page);
    return page;
}

void TJetPageFile::Free(std::uint32_t page) {
    // Wiped, so that nothing reading the file page by page takes what was there for something alive.
    WritePage(page, std::string(static_cast<std::size_t>(layout_->PageSize), '\0'));
    globalMap_.Add(page);
    freed_.push_back(page);
}

std::string TJetPageFile::ReadRow(std::uint32_t pointer) const {
    // The low byte is the row and the rest the page: 0x0501 names row 1 of page 5.
    TJetDataPage page = TJetDataPage::Parse(*layout_, ReadPage(pointer >> 8));
    const int row = static_cast<int>(pointer & 0xFF);
    if (row >= page.RowCount()) throw EJetError("A page usage map of the database is missing.");
    return page.Row(row);
}

TJetUsageMap TJetPageFile::ReadUsageMap(std::uint32_t pointer) const {
    return TJetUsageMap::Parse(
        *layout_, ReadRow(pointer), [this](std::uint32_t n) { return ReadPage(n); }, pageCount_);
}

void TJetPageFile::WriteUsageMap(std::uint32_t pointer, TJetUsageMap& map) {
    const std::uint32_t pageNumber = pointer >> 8;
    const int row = static_cast<int>(pointer & 0xFF);
    TJetDataPage page = TJetDataPage::Parse(*layout_, ReadPage(pageNumber));
    // The map must fit the size the row already has. Storing it may allocate and write further
    // pages, so this page is written last.
    page.Replace(row, map.Row(
                          *layout_, page.Row(row).size(), [this] { return Allocate(); },
                          [this](std::uint32_t n, const std::string& bytes) { WritePage(n, bytes); }));
    WritePage(pageNumber, page.Bytes());
}

void TJetPageFile::LoadGlobalMap() {
    TJetDataPage page = TJetDataPage::Parse(*layout_, ReadPage(kGlobalMapPage));
    if (page.Empty()) throw EJetError("The global page usage map of the database is missing.");
    globalMap_ = TJetUsageMap::Parse(
        *layout_, page.Row(0), [this](std::uint32_t n) { return ReadPage(n); }, pageCount_, true);
}

void TJetPageFile::SaveGlobalMap() {
    // As Access does, the inline form also marks the pages past the end of the file that its bitmap reaches.
    if (globalMap_.ReferencePages().empty()) {
        const std::vector<std::uint32_t> free = globalMap_.Pages();
        // Rounded down to a multiple of 8, a whole byte of the bitmap. In Jet 4, with 103 pages
        // and none free, start is 96, the 64 bitmap bytes reach 608, and pages 103 to 607 are
        // marked.
        const std::uint32_t start = (free.empty() ? pageCount_ : std::min(free.front(), pageCount_)) / 8 * 8;
        const std::uint32_t end = start + static_cast<std::uint32_t>(layout_->UsageMapRowSize - 5) * 8;
        for (std::uint32_t past = pageCount_; past < end; ++past) globalMap_.Add(past);
    }
    TJetDataPage page(*layout_, 0);
    page.Add(globalMap_.Row(
        *layout_, static_cast<std::size_t>(layout_->UsageMapRowSize), [this] { return Allocate(); },
        [this](std::uint32_t n, const std::string& bytes) { WritePage(n, bytes); }));
    WritePage(kGlobalMapPage, page.Bytes());
}

void TJetPageFile::Close() {
    if (fd_ < 0) return;
    int fd = fd_;
    // Cleared before the call, so that the destructor does not close the descriptor again when
    // this throws.
    fd_ = -1;
    if (::close(fd) != 0) throw EJetError("Cannot write to file \"" + path_ + "\". " + SysErrorMessage(errno));
}

} // namespace velmar
