#pragma once

#include <string>

namespace velmar::test {

// A fresh copy of the sample database (scripts/sample-db.sql) in its own temporary folder, removed with the
// object.
class SampleDatabase {
public:
    SampleDatabase();
    ~SampleDatabase();
    SampleDatabase(const SampleDatabase&) = delete;
    SampleDatabase& operator=(const SampleDatabase&) = delete;

    const std::string& Folder() const { return folder_; }
    const std::string& FileName() const { return file_; }
    // Runs SQL on the file directly, outside the code under test.
    void Exec(const std::string& sql) const;

private:
    std::string folder_;
    std::string file_;
};

} // namespace velmar::test
