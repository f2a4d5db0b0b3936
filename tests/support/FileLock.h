#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace velmar::test {

// An exclusive lock on a file of the temporary folder, held while the object lives: tests in separate processes
// that share objects of one test server (the same tables of its database) take turns through it.
class FileLock {
public:
    explicit FileLock(const std::string& name) {
        const std::filesystem::path path = std::filesystem::temp_directory_path() / ("velmar-" + name + ".lock");
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ >= 0) ::flock(fd_, LOCK_EX);
    }
    ~FileLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_ = -1;
};

} // namespace velmar::test
