#include "export/db/DatabaseFileLock.h"

#include "rtl/Exception.h"
#include "rtl/Files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace velmar {

namespace {

constexpr std::chrono::milliseconds PollInterval{20};

[[noreturn]] void RaiseLockError(const std::string& fileName, int errorNumber) {
    throw EFOpenError("Cannot lock file \"" + fileName + "\". " + SysErrorMessage(errorNumber));
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

std::string FolderOf(const std::string& fileName) {
    const std::string folder = ExtractFilePath(fileName);
    return folder.empty() ? "." : folder;
}

} // namespace

TDatabaseFileLock::TDatabaseFileLock(const std::string& fileName, std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    bool heldByFolder = false;
    while ((fd_ = TryLock(fileName, heldByFolder)) < 0) {
        if (std::chrono::steady_clock::now() >= deadline)
            throw EFOpenError("Cannot write to \"" + fileName + "\": " +
                              (heldByFolder ? "another export is making a new file in its folder."
                                            : "another export is writing it."));
        std::this_thread::sleep_for(PollInterval);
    }
}

TDatabaseFileLock::~TDatabaseFileLock() { ::close(fd_); }

int TDatabaseFileLock::TryLock(const std::string& fileName, bool& heldByFolder) const {
    struct stat named;
    const bool exists = ::stat(fileName.c_str(), &named) == 0;
    if (!exists && errno != ENOENT) RaiseLockError(fileName, errno);
    heldByFolder = !exists;
    // Read access is enough for the lock, and a special file opened without waiting holds no one up.
    const int fd = exists ? ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)
                          : ::open(FolderOf(fileName).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        // The file went away since it was looked at: the next try holds its folder.
        if (exists && errno == ENOENT) return -1;
        RaiseLockError(fileName, errno);
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) {
            // A file system that keeps no such locks (a network share without a lock service, or one that
            // wants write access for them) must not stop the export: the run goes on unguarded there.
            return fd;
        }
        ::close(fd);
        return -1;
    }
    // The run that held the lock may have put a new file under the name before it let go; the lock then
    // holds a file no one writes any longer, and the next try locks the new one.
    struct stat now, locked;
    const bool existsNow = ::stat(fileName.c_str(), &now) == 0;
    const bool same =
        exists ? existsNow && ::fstat(fd, &locked) == 0 && SameFile(locked, now) : !existsNow && errno == ENOENT;
    if (same) return fd;
    ::close(fd);
    return -1;
}

} // namespace velmar
