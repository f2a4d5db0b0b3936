/*
 * Wraps the system's file calls for whole-file reading and writing, path splitting, folder
 * creation and temporary files. Read, write and temporary-file failures become exceptions whose
 * text comes from errno, while the existence tests and ForceDirectories report by their result.
 * WriteFileBytes first tries to swap in a complete new file through a rename and otherwise writes
 * in place; both ways end in WriteAndClose, which owns the descriptor it is given. A TempFile owns
 * one path, and an empty path means that it owns nothing.
 */
#include "rtl/Files.h"

#include "rtl/Exception.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace velmar {

namespace {

// Takes the errno value as an argument, so it is read before building the message can change it.
[[noreturn]] void RaiseOpenError(const std::string& path, int errorNumber) {
    throw EFOpenError("Cannot open file \"" + path + "\". " + SysErrorMessage(errorNumber));
}

[[noreturn]] void RaiseCreateError(const std::string& path, int errorNumber) {
    throw EFCreateError("Cannot create file \"" + path + "\". " + SysErrorMessage(errorNumber));
}

// Writes everything and closes the descriptor; the errno value of the first failure, or 0.
int WriteAndClose(int fd, std::string_view bytes) {
    int error = 0;
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            // A signal arrived before anything was written, so the same bytes are tried again.
            if (errno == EINTR) continue;
            error = errno;
            break;
        }
        // write may take fewer bytes than asked; the loop goes on with the rest.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    // The descriptor is closed even after a failed write. close can itself report a write error,
    // which counts only if no earlier one is held.
    if (::close(fd) != 0 && error == 0) error = errno;
    return error;
}

// Writes the new content beside the file and renames it over the file; false when no file can be made
// beside it (a folder the user may not write to), so the caller writes in place.
bool ReplaceRegularFile(const std::string& path, std::string_view bytes, mode_t mode) {
    std::string target = path;
    // Resolves links, so that the rename replaces the file a link points to and not the link
    // itself.
    if (char* real = ::realpath(path.c_str(), nullptr)) {
        target = real;
        std::free(real);
    }
    // In the same folder as the target, since rename cannot move a file to another file system.
    // mkstemp fills in the X characters within this string.
    std::string temporary = target + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return false;
    // mkstemp creates the file readable and writable by its owner alone, so the old file's
    // permission bits are copied; the mask drops the file type bits.
    int error = ::fchmod(fd, mode & 07777) != 0 ? errno : 0;
    // Runs even when fchmod failed, because it also closes the descriptor; the fchmod error is the
    // one reported.
    const int writeError = WriteAndClose(fd, bytes);
    if (error == 0) error = writeError;
    // The target changes in this one step, after all bytes were written and the file closed.
    if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        RaiseCreateError(path, error);
    }
    return true;
}

std::string TempFolder() {
    const char* folder = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    return folder && *folder ? folder : "/tmp";
}

// Position of the extension's dot in the name part of the path, or npos.
std::size_t ExtensionStart(std::string_view path) {
    // A slash found last means that the dot belongs to a folder: "a.b/c" has no extension. In
    // "a/.profile" the whole name is the extension.
    const std::size_t position = path.find_last_of("./");
    return position != std::string_view::npos && path[position] == '.' ? position : std::string_view::npos;
}

} // namespace

std::string SysErrorMessage(int errorNumber) {
    char buffer[256];
    // This strerror_r returns the text's address, which need not be the buffer, so the result is
    // used and not the buffer.
    return ::strerror_r(errorNumber, buffer, sizeof buffer);
}

std::string ProgramFolder() {
    std::error_code error;
    // On Linux this link leads to the running executable, whatever the current folder is.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : ExtractFilePath(executable.string());
}

bool FileExists(const std::string& path) {
    struct stat info;
    // stat also fails on a link whose target is gone, which therefore counts as missing.
    return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool DirectoryExists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string ExtractFilePath(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string ExtractFileName(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string ExtractFileExt(std::string_view path) {
    const std::size_t dot = ExtensionStart(path);
    return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot));
}

std::string ChangeFileExt(std::string_view path, std::string_view extension) {
    // Without an extension the npos makes substr take the whole path. The new extension brings its
    // own dot: "a/b.txt" with ".bak" gives "a/b.bak".
    return std::string(path.substr(0, ExtensionStart(path))) + std::string(extension);
}

bool ForceDirectories(const std::string& folder) {
    if (folder.empty()) throw EInOutError("Unable to create directory");
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // create_directories returns false for a folder that was already there, so its result is
    // ignored and the folder itself is checked.
    return !error && DirectoryExists(folder);
}

std::string ReadFileBytes(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) RaiseOpenError(path, errno);
    struct stat info;
    // Opening a folder for reading succeeds, so it is turned down here with the matching error.
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        RaiseOpenError(path, EISDIR);
    }
    std::string content;
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count == 0) break;
        if (count < 0) {
            if (errno == EINTR) continue;
            // Saved first, because close may change errno.
            const int error = errno;
            ::close(fd);
            RaiseOpenError(path, error);
        }
        content.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(fd);
    return content;
}

void WriteFileBytes(const std::string& path, std::string_view bytes) {
    struct stat info;
    // A new file, something other than a regular file such as a device, or a folder that takes no
    // temporary file goes on to the direct write below.
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ReplaceRegularFile(path, bytes, info.st_mode))
        return;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) RaiseCreateError(path, errno);
    if (const int error = WriteAndClose(fd, bytes); error != 0) RaiseCreateError(path, error);
}

std::string CreateTempFile(std::string_view prefix, std::string_view suffix) {
    std::string path = TempFolder() + "/" + std::string(prefix) + "XXXXXX" + std::string(suffix);
    // mkstemps picks the name and creates the file in one step, so no other process can take the
    // name in between. The suffix length tells it where the X characters end.
    const int fd = ::mkstemps(path.data(), static_cast<int>(suffix.size()));
    if (fd < 0) RaiseCreateError(path, errno);
    ::close(fd);
    return path;
}

TempFile::TempFile(std::string_view prefix, std::string_view suffix) : path_(CreateTempFile(prefix, suffix)) {}

TempFile::~TempFile() { Remove(); }

// The source is left with an empty path, so just one object removes the file.
TempFile::TempFile(TempFile&& other) noexcept : path_(std::exchange(other.path_, std::string())) {}

TempFile& TempFile::operator=(TempFile&& other) noexcept {
    // Without this test, assigning an object to itself would delete its file.
    if (this != &other) {
        Remove();
        path_ = std::exchange(other.path_, std::string());
    }
    return *this;
}

// Leaves path_ set, which is fine for its two callers: one is the destructor, the other assigns a
// new path at once. A failed unlink is ignored.
void TempFile::Remove() noexcept {
    if (!path_.empty()) ::unlink(path_.c_str());
}

} // namespace velmar
