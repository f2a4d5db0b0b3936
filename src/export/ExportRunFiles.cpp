#include "export/ExportRunFiles.h"

#include "export/ExportFiles.h"
#include "rtl/Exception.h"
#include "rtl/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <random>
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

// A new name beside path, path + "." + six random letters and digits, that make succeeds with; names
// taken already are passed over. Empty, with errno set, when make fails for another reason.
std::string MakeUniqueName(const std::string& path, const std::function<bool(const std::string&)>& make) {
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = path + ".";
        for (int i = 0; i < 6; ++i) name += letters[pick(random)];
        if (make(name)) return name;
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
    ForceFileFolder(finalName);
    const std::string target = FollowLinks(finalName);
    struct stat info;
    const bool earlier = ::stat(target.c_str(), &info) == 0;
    if (earlier && S_ISDIR(info.st_mode)) RaiseCreateError(finalName, EISDIR);
    const std::string path = CreateBeside(target, earlier ? &info : nullptr);
    if (path.empty()) RaiseCreateError(finalName, errno);
    const auto held =
        std::find_if(files_.begin(), files_.end(), [&](const RunFile& f) { return f.FinalName == finalName; });
    const bool copy = keepExisting && (held != files_.end() || earlier);
    if (copy && !CopyContent(held != files_.end() ? held->Path : target, path)) {
        const int error = errno;
        ::unlink(path.c_str());
        RaiseCreateError(finalName, error);
    }
    if (held == files_.end()) {
        files_.push_back({finalName, target, path});
    } else {
        ::unlink(held->Path.c_str());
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
        for (const RunFile& file : files_) backups.push_back(KeepAside(file.Target, file.FinalName));
        for (; renamed < files_.size(); ++renamed) {
            const RunFile& file = files_[renamed];
            if (::rename(file.Path.c_str(), file.Target.c_str()) != 0) RaiseCreateError(file.FinalName, errno);
        }
    } catch (...) {
        // Newest first, so a file reached under two names ends with what it held before the run.
        while (renamed > 0) {
            --renamed;
            const std::string& target = files_[renamed].Target;
            std::string& backup = backups[renamed];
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
}

void TSMERunFiles::DiscardAll() noexcept {
    for (const RunFile& file : files_) ::unlink(file.Path.c_str());
    files_.clear();
}

} // namespace velmar
