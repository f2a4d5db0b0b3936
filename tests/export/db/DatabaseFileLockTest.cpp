#include "ExportTestData.h"

#include "export/db/DatabaseFileLock.h"
#include "rtl/Exception.h"
#include "rtl/Files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <future>
#include <optional>

namespace velmar {
namespace {

using ::testing::HasSubstr;
using namespace std::chrono_literals;

// The message of the lock's failure to come within a short wait; empty when it came.
std::string LockFailure(const std::string& file) {
    try {
        TDatabaseFileLock lock(file, 50ms);
        return "";
    } catch (const EFOpenError& e) {
        return e.Message();
    }
}

// Another run replaces the file while one waits for it: the waiting run ends holding the new file, so a
// third run cannot take it as well.
TEST(DatabaseFileLock, ARunWaitingForAReplacedFileLocksTheNewOne) {
    test::TempFolder folder;
    const std::string file = folder.File("target.mdb");
    WriteFileBytes(file, "earlier");
    std::optional<TDatabaseFileLock> first(std::in_place, file, 5s);
    auto second = std::async(std::launch::async, [&] { return std::make_unique<TDatabaseFileLock>(file, 5s); });
    EXPECT_EQ(second.wait_for(100ms), std::future_status::timeout);
    WriteFileBytes(folder.File("new"), "new");
    ASSERT_EQ(std::rename(folder.File("new").c_str(), file.c_str()), 0);
    first.reset();
    const std::unique_ptr<TDatabaseFileLock> held = second.get();
    EXPECT_THAT(LockFailure(file), HasSubstr("another export is writing it"));
}

// A name that leads to no file yet is held through its folder, and no file is made for it.
TEST(DatabaseFileLock, ANewNameIsHeldWithoutAFile) {
    test::TempFolder folder;
    const std::string file = folder.File("new.mdb");
    {
        TDatabaseFileLock lock(file, 5s);
        const std::string message = LockFailure(file);
        EXPECT_THAT(message, HasSubstr(file));
        EXPECT_THAT(message, HasSubstr("another export is making a new file in its folder"));
        EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
    }
    EXPECT_EQ(LockFailure(file), "");
}

} // namespace
} // namespace velmar
