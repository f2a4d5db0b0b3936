#include "export/ExportRunFiles.h"

#include "export/ExportFiles.h"
#include "rtl/Exception.h"
#include "rtl/Files.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <random>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace velmar {

namespace {

[[noreturn]] void RaiseCreateError(const std::string& fileName, int errorNumber) {
    throw EFCreateError("Cannot create file \"" + fileName + "\". " + SysErrorMessage(errorNumber));
}

// Writing through a link replaces the file it points to, in that file's folder.
std::string FollowLinks(const std::string& name) {
    char* real = ::realpath(name.c_str(), nullptr);
    if (!real) return name;
    std::string resolved = real;
    std::free(real);
    return resolved;
}

// A run's file waits under its final name (as much of it as the folder takes beside the marker) followed
// by this marker and six random letters and digits, so that one left behind by a program that was killed
// is seen to be an unfinished export. Where a folder takes too short names for it, "~" stands in its place.
constexpr std::string_view kUnfinishedMarker = ".unfinished-export-";
constexpr std::string_view kShortMarker = "~";
constexpr std::size_t kRandomLetters = 6;

// A new name beside path, fitting wherever path's own name fits, that make succeeds with; names taken
// already are passed over. Empty, with errno set, when make fails for another reason.
std::string MakeUniqueName(const std::string& path, const std::function<bool(const std::string&)>& make) {
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const std::string folder = ExtractFilePath(path);
    const std::string name = path.substr(folder.size());
    const long nameMax = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    const std::size_t room = nameMax > 0 ? static_cast<std::size_t>(nameMax) : NAME_MAX;
    const std::string_view marker = room > kUnfinishedMarker.size() + kRandomLetters ? kUnfinishedMarker : kShortMarker;
    std::size_t keep = std::min(name.size(), room - std::min(room, marker.size() + kRandomLetters));
    // Cut where a UTF-8 character starts.
    while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
    const std::string stem = folder + name.substr(0, keep) + std::string(marker);
    std::random_device random;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string unique = stem;
        for (std::size_t i = 0; i < kRandomLetters; ++i) unique += letters[pick(random)];
        if (make(unique)) return unique;
        if (errno != EEXIST) return {};
    }
    return {};
}

// A new empty file beside target with the permissions of the earlier file, or for a new file the ones
// the umask leaves. Empty, with errno set, when it cannot be made.
std::string CreateBeside(const std::string& target, const struct stat* earlier) {
    int fd = -1;
    const std::string path = MakeUniqueName(target, [&fd](const std::string& name) {
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        return fd >= 0;
    });
    if (path.empty()) return path;
    const int error = earlier && ::fchmod(fd, earlier->st_mode & 07777) != 0 ? errno : 0;
    ::close(fd);
    if (error == 0) return path;
    ::unlink(path.c_str());
    errno = error;
    return {};
}

// False, with errno set, when the content of from cannot replace the content of to.
bool CopyContent(const std::string& from, const std::string& to) {
    std::error_code error;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
    if (error) errno = error.value();
    return !error;
}

// A second name for the file under target, which a failed commit renames back; empty when there is no
// file. Hard links cost nothing; where the file system has none, a copy serves.
std::string KeepAside(const std::string& target, const std::string& finalName) {
    struct stat info;
    if (::lstat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
    std::string name =
        MakeUniqueName(target, [&target](const std::string& n) { return ::link(target.c_str(), n.c_str()) == 0; });
    if (!name.empty()) return name;
    name = CreateBeside(target, &info);
    if (name.empty()) RaiseCreateError(finalName, errno);
    if (!CopyContent(target, name)) {
        const int error = errno;
        ::unlink(name.c_str());
        RaiseCreateError(finalName, error);
    }
    return name;
}

void RemoveFiles(const std::vector<std::string>& paths) {
    for (const std::string& path : paths)
        if (!path.empty()) ::unlink(path.c_str());
}

} // namespace

TSMERunFiles::~TSMERunFiles() { DiscardAll(); }

std::string TSMERunFiles::Add(const std::string& finalName, bool keepExisting) {
    for (std::string& folder : ForceFileFolder(finalName)) folders_.push_back(std::move(folder));
    const std::string target = FollowLinks(finalName);
    struct stat info;
    const bool earlier = ::stat(target.c_str(), &info) == 0;
    if (earlier && S_ISDIR(info.st_mode)) RaiseCreateError(finalName, EISDIR);
    const auto held =
        std::find_if(files_.begin(), files_.end(), [&](const RunFile& f) { return f.FinalName == finalName; });
    // A rename would put a plain file in place of the pipe or device the user named.
    const bool inPlace = earlier && !S_ISREG(info.st_mode);
    const std::string path = inPlace ? target : CreateBeside(target, earlier ? &info : nullptr);
    if (path.empty()) RaiseCreateError(finalName, errno);
    const bool copy = !inPlace && keepExisting && (held != files_.end() || earlier);
    if (copy && !CopyContent(held != files_.end() ? held->Path : target, path)) {
        const int error = errno;
        ::unlink(path.c_str());
        RaiseCreateError(finalName, error);
    }
    if (held == files_.end()) {
        files_.push_back({finalName, target, path});
    } else {
        if (!held->InPlace()) ::unlink(held->Path.c_str());
        held->Target = target;
        held->Path = path;
    }
    return path;
}

bool TSMERunFiles::Holds(const std::string& finalName) const {
    return std::any_of(files_.begin(), files_.end(), [&](const RunFile& f) { return f.FinalName == finalName; });
}

std::vector<std::string> TSMERunFiles::FinalNames() const {
    std::vector<std::string> names;
    names.reserve(files_.size());
    for (const RunFile& file : files_) names.push_back(file.FinalName);
    return names;
}

void TSMERunFiles::CommitAll() {
    std::vector<std::string> backups;
    std::size_t renamed = 0;
    try {
        for (const RunFile& file : files_)
            backups.push_back(file.InPlace() ? std::string() : KeepAside(file.Target, file.FinalName));
        for (; renamed < files_.size(); ++renamed) {
            const RunFile& file = files_[renamed];
            if (!file.InPlace() && ::rename(file.Path.c_str(), file.Target.c_str()) != 0)
                RaiseCreateError(file.FinalName, errno);
        }
    } catch (...) {
        // Newest first, so a file reached under two names ends with what it held before the run.
        while (renamed > 0) {
            --renamed;
            const std::string& target = files_[renamed].Target;
            std::string& backup = backups[renamed];
            if (files_[renamed].InPlace()) continue;
            if (backup.empty())
                ::unlink(target.c_str());
            else if (::rename(backup.c_str(), target.c_str()) == 0)
                backup.clear();
        }
        RemoveFiles(backups);
        DiscardAll();
        throw;
    }
    RemoveFiles(backups);
    files_.clear();
    folders_.clear();
}

void TSMERunFiles::DiscardAll() noexcept {
    for (const RunFile& file : files_)
        if (!file.InPlace()) ::unlink(file.Path.c_str());
    files_.clear();
    // The innermost first; a folder that holds anything, the run's or not, stays.
    for (auto folder = folders_.rbegin(); folder != folders_.rend(); ++folder) ::rmdir(folder->c_str());
    folders_.clear();
}

} // namespace velmar
