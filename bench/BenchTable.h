#pragma once

#include "drivers/ZConnection.h"
#include "drivers/ZQuery.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

// The benchmarks' SQLite table t of five columns (integer, text, float, date, integer with NULLs) and the
// given number of rows, made afresh in the file.
inline void MakeBenchTable(const std::string& file, int rows) {
    const auto check = [](int rc, sqlite3* db) {
        if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(db));
    };
    std::filesystem::remove(file);
    sqlite3* db = nullptr;
    check(sqlite3_open(file.c_str(), &db), db);
    check(sqlite3_exec(db,
                       "CREATE TABLE t (id INTEGER, name TEXT, amount REAL, day DATE, spare INTEGER);"
                       "BEGIN;",
                       nullptr, nullptr, nullptr),
          db);
    sqlite3_stmt* insert = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT INTO t VALUES (?, ?, ?, ?, ?)", -1, &insert, nullptr), db);
    char name[64];
    char day[16];
    for (int i = 0; i < rows; ++i) {
        std::snprintf(name, sizeof name, "customer %d, \"north\" branch", i);
        std::snprintf(day, sizeof day, "20%02d-%02d-%02d", i % 30, i % 12 + 1, i % 28 + 1);
        sqlite3_bind_int(insert, 1, i);
        sqlite3_bind_text(insert, 2, name, -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 3, i * 1.25);
        sqlite3_bind_text(insert, 4, day, -1, SQLITE_TRANSIENT);
        if (i % 3 == 0)
            sqlite3_bind_null(insert, 5);
        else
            sqlite3_bind_int(insert, 5, i % 1000);
        check(sqlite3_step(insert), db);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    check(sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
}

// The connection settings of a SQLite file.
inline velmar::ZConnectionSettings SQLiteFile(const std::string& file) {
    velmar::ZConnectionSettings settings;
    settings.Protocol = "sqlite";
    settings.Database = file;
    return settings;
}

// A statement, open through the driver pack's read-only query over a connection of the given settings; by
// default "SELECT * FROM t" of a SQLite file.
struct BenchQuery {
    BenchQuery(const std::string& database, bool uniDirectional)
        : BenchQuery(SQLiteFile(database), "SELECT * FROM t", uniDirectional) {}
    BenchQuery(const velmar::ZConnectionSettings& settings, const std::string& sql, bool uniDirectional) {
        static_cast<velmar::ZConnectionSettings&>(Connection) = settings;
        Connection.Connect();
        Query.SetSQL(sql);
        Query.SetUniDirectional(uniDirectional);
        Query.Open();
    }
    velmar::TZConnection Connection;
    velmar::TZReadOnlyQuery Query{&Connection};
};
