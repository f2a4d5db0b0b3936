/*
 * Gives a test its own folder under the system's temporary folder and lets it point TMPDIR
 * elsewhere. SetUp remembers the variable first, so that TearDown can put it back or unset it.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace velmar {

// A fresh folder for each test, removed afterwards; TMPDIR is restored too.
class TestFolder : public testing::Test {
protected:
    void SetUp() override
    {
        if (const char* tmp = std::getenv("TMPDIR"))
            savedTmpDir_ = tmp;
        // mkdtemp replaces the six X in place, so pattern holds the real folder name afterwards.
        std::string pattern = std::filesystem::temp_directory_path().string() + "/velmar-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }

    void TearDown() override
    {
        if (savedTmpDir_)
            ::setenv("TMPDIR", savedTmpDir_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        // With an error code remove_all doesn't throw, so a failed removal doesn't fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    const std::string& Folder() const { return folder_; }
    std::string Path(const std::string& name) const { return folder_ + "/" + name; }
    static void SetTempFolder(const std::string& folder) { ::setenv("TMPDIR", folder.c_str(), 1); }

private:
    std::string folder_;
    std::optional<std::string> savedTmpDir_;
};

} // namespace velmar
