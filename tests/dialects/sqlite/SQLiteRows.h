#pragma once

#include "rtl/Unicode.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <initializer_list>
#include <span>
#include <string>
#include <vector>

namespace velmar::test {

// Each row's values of the query as text, "NULL" for null, one row per line; the error text when the query
// fails.
inline std::vector<std::string> SQLiteRows(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        return {std::string("error: ") + sqlite3_errmsg(db)};
    std::vector<std::string> rows;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        std::string row;
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            const unsigned char* text = sqlite3_column_text(statement, i);
            row += (i ? "|" : "") + (text ? std::string(reinterpret_cast<const char*>(text)) : "NULL");
        }
        rows.push_back(row);
    }
    if (step != SQLITE_DONE) rows.push_back(std::string("error: ") + sqlite3_errmsg(db));
    sqlite3_finalize(statement);
    return rows;
}

// An in-memory database made by the statements, on which the tests of another dialect run the texts SQLite also
// reads.
class SQLiteFixture {
public:
    explicit SQLiteFixture(std::initializer_list<const char*> statements)
        : SQLiteFixture(std::span<const char* const>(statements.begin(), statements.size())) {}
    explicit SQLiteFixture(std::span<const char* const> statements) {
        sqlite3_open(":memory:", &db_);
        for (const char* statement : statements)
            EXPECT_EQ(sqlite3_exec(db_, statement, nullptr, nullptr, nullptr), SQLITE_OK) << statement;
    }
    ~SQLiteFixture() { sqlite3_close(db_); }
    SQLiteFixture(const SQLiteFixture&) = delete;
    SQLiteFixture& operator=(const SQLiteFixture&) = delete;

    std::vector<std::string> Rows(const std::u16string& sql) const { return SQLiteRows(db_, Utf16ToUtf8(sql)); }

private:
    sqlite3* db_ = nullptr;
};

} // namespace velmar::test
