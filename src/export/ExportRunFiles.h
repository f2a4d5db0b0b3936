#pragma once

#include <string>
#include <vector>

namespace velmar {

// The files one export run writes. Each is written under a new name of its own beside the name it is
// meant for and takes that name only when the run commits, so a run that fails leaves the files of
// earlier runs as they were and nothing of its own behind.
class TSMERunFiles {
public:
    TSMERunFiles() = default;
    // Discards what was not committed.
    ~TSMERunFiles();
    TSMERunFiles(const TSMERunFiles&) = delete;
    TSMERunFiles& operator=(const TSMERunFiles&) = delete;

    // Makes the file the run writes in place of finalName, creating missing folders, and returns its
    // path. It starts empty or, with keepExisting, as a copy of what is under finalName: the run's own
    // file of that name when it has one, which the new file replaces. The permissions of an earlier file
    // are kept. EFCreateError naming finalName when the file cannot be made.
    // A FIFO or a device under finalName (or a link to one) is no file to replace: its own path is
    // returned, what the run writes goes there at once and stays there whatever becomes of the run.
    std::string Add(const std::string& finalName, bool keepExisting);
    // True when the run has a file for finalName.
    bool Holds(const std::string& finalName) const;
    // The final names of the run's files, in the order they were added.
    std::vector<std::string> FinalNames() const;
    // Renames every file over its final name. When one cannot be renamed, the files renamed before it
    // are put back as they were, the run's files and folders are removed and EFCreateError names the final
    // name.
    void CommitAll();
    // Removes every file of the run, and the folders it made for them where they are left empty.
    void DiscardAll() noexcept;

private:
    struct RunFile {
        std::string FinalName;
        std::string Target; // the final name with its links followed: the file a rename replaces
        std::string Path; // Target itself for a FIFO or a device, written in place
        bool InPlace() const { return Path == Target; }
    };

    std::vector<RunFile> files_;
    std::vector<std::string> folders_; // made for the files, the outermost first
};

} // namespace velmar
