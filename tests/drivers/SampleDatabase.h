#pragma once

#include "support/TempFolder.h"

#include <string>

namespace velmar::test {

// A fresh copy of the sample database (scripts/sample-db.sql) in its own temporary folder, removed with the
// object.
class SampleDatabase {
public:
    SampleDatabase();

    std::string Folder() const { return folder_.Path().string(); }
    const std::string& FileName() const { return file_; }
    // Runs SQL on the file directly, outside the code under test.
    void Exec(const std::string& sql) const;

private:
    TempFolder folder_;
    std::string file_;
};

} // namespace velmar::test
