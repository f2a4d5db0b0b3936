#pragma once

#include "SQLiteRows.h"

#include "rtl/Unicode.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <span>
#include <string>
#include <vector>

namespace velmar::test {

// An in-memory SQLite database made by the statements given, on which the meaning checks run texts.
class SQLiteFixture {
public:
    explicit SQLiteFixture(std::span<const char* const> statements) {
        sqlite3_open(":memory:", &db_);
        for (const char* statement : statements)
            EXPECT_EQ(sqlite3_exec(db_, statement, nullptr, nullptr, nullptr), SQLITE_OK) << statement;
    }
    ~SQLiteFixture() { sqlite3_close(db_); }
    SQLiteFixture(const SQLiteFixture&) = delete;
    SQLiteFixture& operator=(const SQLiteFixture&) = delete;

    // The rows of the query, or its error as the last line (see SQLiteRows).
    std::vector<std::string> Rows(const std::u16string& sql) const { return SQLiteRows(db_, Utf16ToUtf8(sql)); }

private:
    sqlite3* db_ = nullptr;
};

} // namespace velmar::test
