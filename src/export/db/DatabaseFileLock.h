#pragma once

#include <chrono>
#include <string>

namespace velmar {

// Keeps other runs of this program, in this process or another, from writing a database file while a run
// writes it. A run replaces the file by renaming its own over it, so the lock is taken on the file the name
// leads to, and taken again on the new file when the name has come to lead to one while the run waited. A
// name that leads to no file yet is held through its folder, so that two runs making the same new file take
// turns; runs making other new files in that folder take turns too. No file is made for the lock; where the file
// system keeps no such locks, a run goes on without one.
class TDatabaseFileLock {
public:
    // Waits at most wait for another run to let go; EFOpenError naming the file when it does not, or when
    // the file or its folder cannot be locked.
    TDatabaseFileLock(const std::string& fileName, std::chrono::milliseconds wait);
    ~TDatabaseFileLock();
    TDatabaseFileLock(const TDatabaseFileLock&) = delete;
    TDatabaseFileLock& operator=(const TDatabaseFileLock&) = delete;

private:
    // The file or its folder locked, or -1 when another run holds it.
    int TryLock(const std::string& fileName, bool& heldByFolder) const;

    int fd_ = -1;
};

} // namespace velmar
