/*
 * Opens existing SQLite database files and runs statements on them through the sqlite3 C
 * interface. A statement is compiled once and can be executed repeatedly; it stays one step ahead
 * of the caller, so that Execute already stands on the first row and Fetch copies that row before
 * stepping on. SQLite stores a type with each value rather than enforcing the column's, so the
 * column types come from the declarations, then from a first row, and values that do not fit pass
 * through as stored. Statements borrow the connection's handle, and failed calls become
 * EDatabaseError carrying SQLite's message.
 */
#include "drivers/SQLiteDriver.h"

#include "drivers/SQLiteTypes.h"
#include "drivers/ZExactNumeric.h"
#include "rtl/DateTime.h"
#include "rtl/Exception.h"
#include "rtl/SysUtils.h"

#include <sqlite3.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace velmar {

namespace {

// The message describes the latest failed call on the handle, so this must run before another call
// replaces it. A null handle means that SQLite could not even allocate one.
[[noreturn]] void RaiseSQLiteError(sqlite3* db, const std::string& context = {}) {
    std::string message = db ? sqlite3_errmsg(db) : "out of memory";
    if (!context.empty()) message = context + ": " + message;
    throw EDatabaseError(message);
}

// Follows SQL LIKE: % and _ are wildcards, ASCII case is ignored, and the final 0 means there is
// no escape character. sqlite3_strlike returns 0 for a match.
bool LikeMatch(const std::string& pattern, const std::string& text) {
    return pattern.empty() || sqlite3_strlike(pattern.c_str(), text.c_str(), 0) == 0;
}

class SQLiteStatement final : public ZStatement {
public:
    SQLiteStatement(sqlite3* db, const std::string& sql) : db_(db) {
        const char* tail = nullptr;
        // On an error SQLite sets the statement to null, so throwing here leaves nothing to
        // finalize.
        if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt_, &tail) != SQLITE_OK)
            RaiseSQLiteError(db_);
        // Empty text or text with only comments compiles without error, but to no statement.
        if (!stmt_) throw EDatabaseError("The SQL text holds no statement");
        columns_ = DescribeDeclared();
    }
    ~SQLiteStatement() override { sqlite3_finalize(stmt_); }
    SQLiteStatement(const SQLiteStatement&) = delete;
    SQLiteStatement& operator=(const SQLiteStatement&) = delete;

    std::vector<ZColumnInfo> Describe() override {
        // A column without a declared type (an expression) takes its type from the first row's value.
        bool typeless = false;
        for (const ZColumnInfo& column : columns_) typeless = typeless || column.DataType == ftUnknown;
        // After Execute the statement may stand on a row not yet fetched, and stepping it here
        // would lose that row. Execute has by then typed the columns itself if there was a row.
        if (typeless && !executed_) {
            const int rc = sqlite3_step(stmt_);
            if (rc == SQLITE_ROW) TypeFromValues();
            // Puts the statement back to its start, so that Execute begins with the first row
            // again. The row's values had to be looked at before this.
            sqlite3_reset(stmt_);
            if (rc != SQLITE_ROW && rc != SQLITE_DONE) RaiseSQLiteError(db_);
        }
        // With no row to judge by, the type becomes text. It is stored in columns_, so a later
        // call does not step the statement again and the column types no longer change.
        for (ZColumnInfo& column : columns_)
            if (column.DataType == ftUnknown) column.DataType = ftMemo;
        return columns_;
    }

    void Execute(const std::vector<ZParamValue>& params) override {
        // Parameters can be bound only to a statement that is not running, so the reset comes
        // first. It keeps the old bindings, which is why they are cleared separately: a parameter
        // missing from params is then NULL, not the value of the previous run.
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        const int count = sqlite3_bind_parameter_count(stmt_);
        for (int i = 0; i < count && i < static_cast<int>(params.size()); ++i) Bind(i + 1, params[i]);
        // Set before the first step, so that Describe leaves the statement alone even if that step
        // throws.
        executed_ = true;
        rowsAffected_ = 0;
        Step();
        if (hasRow_) TypeFromValues();
        // The counter belongs to the connection and keeps its value through a query, so it is read
        // only for statements that have no result columns. Otherwise a select would report the
        // rows of an earlier update.
        if (!hasRow_ && sqlite3_column_count(stmt_) == 0) rowsAffected_ = sqlite3_changes64(db_);
    }

    // Safe from any thread; the step that is running returns SQLITE_INTERRUPT.
    void Interrupt() override { sqlite3_interrupt(db_); }

    bool Fetch(std::vector<Value>& row) override {
        // Stops the caller after the last row. Stepping a finished statement again would start it
        // from the beginning.
        if (!hasRow_) return false;
        const int count = sqlite3_column_count(stmt_);
        row.resize(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) Read(i, row[static_cast<std::size_t>(i)]);
        // Comes after the copying, because stepping invalidates the column values. If it fails,
        // this call throws and the next one returns false.
        Step();
        return true;
    }

    std::int64_t RowsAffected() const override { return rowsAffected_; }

private:
    std::vector<ZColumnInfo> DescribeDeclared() const {
        std::vector<ZColumnInfo> columns;
        const int count = sqlite3_column_count(stmt_);
        for (int i = 0; i < count; ++i) {
            // Null for an expression, which has no declaration.
            const char* declared = sqlite3_column_decltype(stmt_, i);
            ZColumnInfo column = SQLiteDeclaredType(declared ? declared : "");
            column.Name = sqlite3_column_name(stmt_, i);
            // For a plain column this is the table behind it, even when it was selected under an
            // alias or through a view. If the lookup of its details fails, Required keeps its
            // default.
            if (const char* table = sqlite3_column_table_name(stmt_, i)) {
                int notNull = 0, primaryKey = 0, autoIncrement = 0;
                if (sqlite3_table_column_metadata(db_, sqlite3_column_database_name(stmt_, i), table,
                                                  sqlite3_column_origin_name(stmt_, i), nullptr, nullptr, &notNull,
                                                  &primaryKey, &autoIncrement) == SQLITE_OK)
                    column.Required = notNull != 0;
            } else {
                column.ReadOnly = true;
            }
            columns.push_back(column);
        }
        return columns;
    }

    void TypeFromValues() {
        for (int i = 0; i < static_cast<int>(columns_.size()); ++i) {
            ZColumnInfo& column = columns_[static_cast<std::size_t>(i)];
            // Declared types, and types settled by an earlier row, are left alone.
            if (column.DataType != ftUnknown) continue;
            switch (sqlite3_column_type(stmt_, i)) {
            case SQLITE_INTEGER: column.DataType = ftLargeint; break;
            case SQLITE_FLOAT: column.DataType = ftFloat; break;
            case SQLITE_BLOB: column.DataType = ftBlob; break;
            // Text and also NULL: a first value of NULL says nothing about the column, and text
            // can carry whatever follows.
            default: column.DataType = ftMemo; break;
            }
        }
    }

    void Step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) {
            hasRow_ = true;
        } else if (rc == SQLITE_DONE) {
            hasRow_ = false;
        } else {
            // Cleared before throwing, so that a later Fetch reports the end and does not read a
            // row that is not there.
            hasRow_ = false;
            RaiseSQLiteError(db_);
        }
    }

    // SQLite counts parameters from 1, while the caller's vector counts from 0.
    void Bind(int index, const ZParamValue& param) {
        const Value& value = param.Data;
        int rc = SQLITE_OK;
        switch (value.Type()) {
        case VarType::Empty:
        case VarType::Null: rc = sqlite3_bind_null(stmt_, index); break;
        case VarType::Boolean: rc = sqlite3_bind_int(stmt_, index, value.AsBoolean() ? 1 : 0); break;
        case VarType::Integer:
        case VarType::LargeInt: rc = sqlite3_bind_int64(stmt_, index, value.AsLargeInt()); break;
        case VarType::Float: rc = sqlite3_bind_double(stmt_, index, value.AsFloat()); break;
        case VarType::Currency: {
            // Exact text keeps all four decimals; SQLite turns it into a number by the column's affinity.
            const std::string text = CurrToStr(value.AsCurrency(), FormatSettings::English());
            // The string is gone at the end of this block, so SQLITE_TRANSIENT has SQLite make its
            // own copy. The same holds for the other texts and the bytes below.
            rc = sqlite3_bind_text(stmt_, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            break;
        }
        case VarType::DateTime: {
            const std::string text = SQLiteFormatDateTime(value.AsDateTime(), param.DataType);
            rc = sqlite3_bind_text(stmt_, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            break;
        }
        case VarType::String: {
            const std::string text = value.AsString();
            rc = sqlite3_bind_text(stmt_, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            break;
        }
        case VarType::Bytes: {
            const std::string bytes = value.AsBytes();
            // data() is not null even for an empty string, so empty bytes are bound as an empty
            // blob and not as NULL.
            rc = sqlite3_bind_blob64(stmt_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
            break;
        }
        }
        if (rc != SQLITE_OK) RaiseSQLiteError(db_);
    }

    static std::string_view Text(sqlite3_value* value) {
        // The text is asked for before its size, because this call may convert the value and the
        // size must be that of the converted form. The view lasts only until the statement moves
        // on.
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_value_bytes(value))) : std::string_view();
    }

    // A Boolean as SQLite writes one: 0 or 1, or the words true and false in any case.
    static std::optional<bool> SQLiteBoolean(int storage, sqlite3_value* value) {
        if (storage == SQLITE_INTEGER) {
            const sqlite3_int64 number = sqlite3_value_int64(value);
            // Other integers are not taken as true: a stored 2 gives no Boolean, and Read hands it
            // on as the number 2.
            if (number == 0 || number == 1) return number == 1;
        } else if (storage == SQLITE_TEXT) {
            const std::string_view text = Text(value);
            // The length is compared first, so that a longer word beginning with "true" does not
            // match.
            if (text.size() == 4 && sqlite3_strnicmp(text.data(), "true", 4) == 0) return true;
            if (text.size() == 5 && sqlite3_strnicmp(text.data(), "false", 5) == 0) return false;
        }
        return std::nullopt;
    }

    static std::string_view BlobBytes(sqlite3_value* value) {
        // SQLite returns null for a blob of zero length, which becomes an empty view.
        const void* data = sqlite3_value_blob(value);
        const int size = sqlite3_value_bytes(value);
        return data ? std::string_view(static_cast<const char*>(data), static_cast<std::size_t>(size))
                    : std::string_view();
    }

    // The value of column i for the column's field type, set in place so that the row's text buffers serve
    // again. A stored value that does not fit the declared type (SQLite does not enforce declarations) is
    // handed on as it is stored, so nothing is lost.
    void Read(int i, Value& out) const {
        // The column's value is read once; each sqlite3_column_* call would look it up again.
        sqlite3_value* value = sqlite3_column_value(stmt_, i);
        // Taken before Text is called, because a conversion to text can change the type SQLite
        // reports for the value.
        const int storage = sqlite3_value_type(value);
        if (storage == SQLITE_NULL) {
            out.SetNull();
            return;
        }
        const TFieldType type = columns_[static_cast<std::size_t>(i)].DataType;
        switch (type) {
        case ftBoolean:
            if (const std::optional<bool> truth = SQLiteBoolean(storage, value)) {
                out = Value(*truth);
                return;
            }
            break;
        case ftFloat:
        case ftBCD:
        case ftFMTBcd:
            // An integer keeps every digit: a double where it has no more digits than a double keeps, else
            // its decimal text.
            if (storage == SQLITE_INTEGER) {
                out = ExactNumericValue(Text(value), ftFMTBcd);
                return;
            }
            if (storage == SQLITE_FLOAT) {
                out.SetFloat(sqlite3_value_double(value));
                return;
            }
            break;
        case ftCurrency:
            if (storage == SQLITE_INTEGER) {
                out = ExactNumericValue(Text(value), ftBCD);
                return;
            }
            if (storage == SQLITE_FLOAT) {
                // Money that four decimals or the currency range do not hold stays the float it is stored
                // as, every digit of it.
                const double number = sqlite3_value_double(value);
                // The comparison back to a double is the test for exactness. A stored 12.5 becomes
                // money; 0.12345 has five decimals, no amount of four equals it, and it stays a
                // float.
                if (Currency money; Currency::TryFromDouble(number, money) && money.ToDouble() == number)
                    out = Value(money);
                else
                    out.SetFloat(number);
                return;
            }
            break;
        case ftDate:
        case ftTime:
        case ftDateTime:
            if (storage == SQLITE_TEXT) {
                if (auto parsed = SQLiteParseDateTime(Text(value))) {
                    out.SetDateTime(*parsed);
                    return;
                }
            } else if (storage == SQLITE_FLOAT) {
                // A Julian day number, as SQLite's julianday() gives, within the calendar the date-time holds:
                // whole milliseconds, which a double of that size holds only to a few hundredths of one.
                const double days = std::round((sqlite3_value_double(value) - 2415018.5) * 86'400'000) / 86'400'000;
                // Rounding down keeps the part of the day from going negative. A stored 2451545.0
                // gives 36526.5, so day 36526 and half a day; 2415017.25 gives -1.25, so day -2
                // and three quarters of a day.
                const double day = std::floor(days);
                if (IsInCalendar(day)) {
                    out.SetDateTime(ComposeDateTime(day, days - day));
                    return;
                }
            }
            break;
        default: break;
        }
        // Reached by the field types without a case above and by values that did not fit theirs,
        // such as words in a date column or an integer in one. What SQLite stored decides the type
        // here, not the column.
        switch (storage) {
        case SQLITE_INTEGER: out.SetLargeInt(sqlite3_value_int64(value)); break;
        case SQLITE_FLOAT: out.SetFloat(sqlite3_value_double(value)); break;
        case SQLITE_BLOB: out.SetBytes(BlobBytes(value)); break;
        default: out.SetString(Text(value)); break;
        }
    }

    // Borrowed from the connection; the statement finalizes only stmt_.
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    std::vector<ZColumnInfo> columns_;
    bool executed_ = false;
    // The statement stands on a row that Fetch has not handed out yet.
    bool hasRow_ = false;
    std::int64_t rowsAffected_ = 0;
};

class SQLiteConnection final : public ZDriverConnection {
public:
    explicit SQLiteConnection(const std::string& fileName) {
        struct stat info {};
        // SQLite would open a temporary database for an empty name, and report a missing file or a
        // folder only in general terms, so these cases are refused before it is called.
        if (fileName.empty()) throw EDatabaseError("No SQLite database file is given");
        if (::stat(fileName.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            throw EDatabaseError("The SQLite database file \"" + fileName + "\" does not exist");
        // One thread uses a connection at a time, so SQLite need not lock it around every call (a column
        // read included).
        int rc = sqlite3_open_v2(fileName.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        // A file that cannot be opened for writing may still be readable. The failed attempt
        // usually leaves a handle behind, which is closed before the second attempt overwrites the
        // pointer.
        if (rc == SQLITE_CANTOPEN || rc == SQLITE_READONLY || rc == SQLITE_PERM) {
            sqlite3_close(db_);
            db_ = nullptr;
            rc = sqlite3_open_v2(fileName.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        }
        if (rc != SQLITE_OK) {
            // Copied before the close, which frees the handle the message belongs to. The close is
            // done here because the destructor does not run when the constructor throws.
            const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw EDatabaseError("Cannot open the SQLite database file \"" + fileName + "\": " + message);
        }
        // A file that is not a database only shows when it is first read.
        char* error = nullptr;
        if (sqlite3_exec(db_, "select count(*) from sqlite_schema", nullptr, nullptr, &error) != SQLITE_OK) {
            // The error text is allocated by SQLite and must be returned with sqlite3_free, so it
            // is copied first.
            const std::string message = error ? error : sqlite3_errmsg(db_);
            sqlite3_free(error);
            sqlite3_close(db_);
            throw EDatabaseError("Cannot open the SQLite database file \"" + fileName + "\": " + message);
        }
        // Later calls may return detailed error codes in place of the basic ones. The statement
        // code compares only with SQLITE_OK, SQLITE_ROW and SQLITE_DONE, which stay the same.
        sqlite3_extended_result_codes(db_, 1);
    }
    // This form of close waits for statements that are not finalized yet, so one that outlives the
    // connection object still has a valid handle.
    ~SQLiteConnection() override { sqlite3_close_v2(db_); }
    SQLiteConnection(const SQLiteConnection&) = delete;
    SQLiteConnection& operator=(const SQLiteConnection&) = delete;

    // SQLite reads "?" as a positional parameter itself, so the markers need no rewriting.
    std::unique_ptr<ZStatement> Prepare(const std::string& sql, const std::vector<std::size_t>&) override {
        return std::make_unique<SQLiteStatement>(db_, sql);
    }

    std::vector<ZTableInfo> GetTables(const std::string&, const std::string&, const std::string& tableNamePattern,
                                      const std::vector<std::string>& types) override {
        // The catalog and schema arguments play no part. The name and type filters are applied to
        // the rows below, since the system types exist only after the names have been examined.
        SQLiteStatement statement(db_, "select name, type from sqlite_schema where type in ('table', 'view') "
                                       "order by name");
        statement.Execute({});
        std::vector<ZTableInfo> tables;
        std::vector<Value> row;
        while (statement.Fetch(row)) {
            ZTableInfo table;
            table.Name = row[0].AsString();
            // True only when the name begins with the prefix, so "sqlite_sequence" is a system
            // table and "my_sqlite_data" is not.
            const bool system = table.Name.rfind("sqlite_", 0) == 0;
            table.Type =
                row[1].AsString() == "view" ? (system ? "SYSTEM VIEW" : "VIEW") : (system ? "SYSTEM TABLE" : "TABLE");
            if (!LikeMatch(tableNamePattern, table.Name)) continue;
            if (!types.empty() && std::find(types.begin(), types.end(), table.Type) == types.end()) continue;
            tables.push_back(std::move(table));
        }
        return tables;
    }

private:
    sqlite3* db_ = nullptr;
};

} // namespace

std::unique_ptr<ZDriverConnection> OpenSQLiteConnection(const ZConnectionSettings& settings) {
    // Only the database setting is used, as the path of the file; host, port and user mean nothing
    // to SQLite.
    return std::make_unique<SQLiteConnection>(settings.Database);
}

} // namespace velmar
