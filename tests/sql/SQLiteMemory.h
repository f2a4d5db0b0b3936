#pragma once

#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace velmar::test {

// An SQLite database in memory, to run the SQL the code under test writes on a real server.
class SQLiteMemory {
public:
    SQLiteMemory() {
        if (sqlite3_open(":memory:", &db_) != SQLITE_OK) throw std::runtime_error("cannot open SQLite in memory");
    }
    ~SQLiteMemory() { sqlite3_close(db_); }
    SQLiteMemory(const SQLiteMemory&) = delete;
    SQLiteMemory& operator=(const SQLiteMemory&) = delete;

    void Exec(const std::string& sql) const {
        char* error = nullptr;
        const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
        const std::string message = error != nullptr ? error : "";
        sqlite3_free(error);
        if (rc != SQLITE_OK) throw std::runtime_error(message + " in: " + sql);
    }

    // The first column of every row of the query, as text ("NULL" for a null); the texts are bound as
    // parameters ?1, ?2, ...
    std::vector<std::string> Column(const std::string& sql, const std::vector<std::string>& texts = {}) const {
        std::vector<std::string> values;
        Query(sql, texts, [&](sqlite3_stmt* statement) { values.push_back(Text(statement, 0)); });
        return values;
    }

    // Every row of the query, its columns as text joined by '|'.
    std::vector<std::string> Rows(const std::string& sql) const {
        std::vector<std::string> rows;
        Query(sql, {}, [&](sqlite3_stmt* statement) {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) row += (i ? "|" : "") + Text(statement, i);
            rows.push_back(std::move(row));
        });
        return rows;
    }

private:
    static std::string Text(sqlite3_stmt* statement, int column) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return text != nullptr ? text : "NULL";
    }

    template <class OnRow>
    void Query(const std::string& sql, const std::vector<std::string>& texts, OnRow&& onRow) const {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " in: " + sql);
        for (std::size_t i = 0; i < texts.size(); ++i)
            sqlite3_bind_text(statement, static_cast<int>(i + 1), texts[i].c_str(), -1, SQLITE_TRANSIENT);
        int rc = SQLITE_OK;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) onRow(statement);
        sqlite3_finalize(statement);
        if (rc != SQLITE_DONE) throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " in: " + sql);
    }

    sqlite3* db_ = nullptr;
};

} // namespace velmar::test
