#pragma once

#include "app/ExportCommandHost.h"

#include <set>
#include <string>
#include <vector>

namespace velmar {

// The names an export of several tables gives their files, one per table: the table's name with every
// character a file name cannot hold (and the ".", which would pass for an extension) made "_", led by
// its schema and "_" when the tables come from more than one schema, and followed by "_2", "_3", ...
// when an earlier table of the same export has that name already (letter case aside, as many file
// systems ignore it).
class TExportFileNames {
public:
    explicit TExportFileNames(const std::vector<TTableListRow>& tables);

    // A new name for each call, also when a table comes again.
    std::string Next(const TTableListRow& table);

    // The folder and the name with one separator between them; an empty folder leaves the name as it is.
    static std::string Join(const std::string& folder, const std::string& name);
    // The name with the characters a file name cannot hold made "_", cut to a length every file system
    // takes.
    static std::string FileNameOf(const std::string& name);

private:
    bool schemasDiffer_ = false;
    std::set<std::string> used_;
};

} // namespace velmar
