#include "SQLiteRows.h"
#include "SQLiteTrees.h"

#include "dialects/BuiltinProbe.h"
#include "dialects/KeywordProbe.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace velmar::test {
namespace {

// An SQLite database in memory that tells what a statement means to SQLite: its program, the names of its
// result columns and its rows, or its error.
class MeaningDatabase {
public:
    explicit MeaningDatabase(const std::vector<const char*>& setup) {
        sqlite3_open(":memory:", &db_);
        for (const char* statement : setup)
            EXPECT_EQ(sqlite3_exec(db_, statement, nullptr, nullptr, nullptr), SQLITE_OK) << statement;
    }
    ~MeaningDatabase() { sqlite3_close(db_); }
    MeaningDatabase(const MeaningDatabase&) = delete;
    MeaningDatabase& operator=(const MeaningDatabase&) = delete;

    // Two statements that SQLite compiles to the same program with the same result names mean the same.
    std::vector<std::string> Program(const std::string& sql) const {
        std::vector<std::string> lines = Instructions(sql);
        if (!lines.empty() && lines.front().starts_with("error")) return lines;
        for (const std::string& name : ColumnNames(sql)) lines.push_back("column " + name);
        return lines;
    }

    // The program alone: the result's names follow the letter case the text was written in.
    std::vector<std::string> Instructions(const std::string& sql) const { return SQLiteRows(db_, "EXPLAIN " + sql); }

    // The result's column names, then each row's values joined by '|'; the error text when it fails.
    std::vector<std::string> Rows(const std::string& sql) const {
        std::vector<std::string> lines;
        for (const std::string& name : ColumnNames(sql)) lines.push_back("column " + name);
        for (std::string& row : SQLiteRows(db_, sql)) lines.push_back(std::move(row));
        return lines;
    }

private:
    std::vector<std::string> ColumnNames(const std::string& sql) const {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) return {};
        std::vector<std::string> names;
        for (int i = 0; i < sqlite3_column_count(statement); ++i) names.emplace_back(sqlite3_column_name(statement, i));
        sqlite3_finalize(statement);
        return names;
    }

    sqlite3* db_ = nullptr;
};

// The keywords SQLite knows.
std::vector<std::string> SQLiteKeywords() {
    std::vector<std::string> keywords;
    for (int i = 0; i < sqlite3_keyword_count(); ++i) {
        const char* name = nullptr;
        int length = 0;
        sqlite3_keyword_name(i, &name, &length);
        keywords.emplace_back(name, static_cast<std::size_t>(length));
    }
    return keywords;
}

// Columns whose names are keywords, cannot be spelled bare or hold a quote, and a table named by a keyword.
const std::vector<const char*> kNamesSetup = {
    "create table customer (id integer primary key, name text, country text, \"current_date\" text, \"~i\" "
    "integer, \"[1,3,5,7]\" integer, \"a\"\"b\" text, \"Mixed\" integer)",
    "create table \"table\" (x integer)",
    "insert into customer values (1, 'ann', 'USA', 'then', 5, 7, 'q', 1), (2, 'bo', 'UK', 'now', 6, 8, 'r', 2)",
    "insert into \"table\" values (10)",
};

// SQLite reads a double-quoted name that names no column as a string, so every quoted name keeps its quotes, and
// a bracketed name its brackets.
const QuotedNameCase kQuotedNames[] = {
    {"SELECT name FROM customer WHERE country = \"USA\"", "Select name From customer Where country = \"USA\""},
    {"SELECT id AS \"add\" FROM customer", "Select id As \"add\" From customer"},
    {"SELECT x FROM \"table\"", "Select x From \"table\""},
    {"SELECT \"current_date\" FROM customer", "Select \"current_date\" From customer"},
    {"SELECT \"~i\", \"[1,3,5,7]\" FROM customer", "Select \"~i\", \"[1,3,5,7]\" From customer"},
    {"SELECT [~i], [a\"b] FROM customer", "Select [~i], [a\"b] From customer"},
    {"SELECT \"a\"\"b\" FROM customer", "Select \"a\"\"b\" From customer"},
    {"SELECT \"Mixed\", \"upper\"(\"name\") FROM customer", "Select \"Mixed\", \"upper\"(\"name\") From customer"},
    {"SELECT id AS \"\" FROM customer", "Select id As \"\" From customer"},
    {"SELECT id AS [] FROM customer", "Select id As [] From customer"},
    {"SELECT name, Mixed FROM customer", "Select name, Mixed From customer"},
};

// Each text is written as the table says, reads back to the same tree, and gives SQLite's rows and result
// names of the original.
TEST(SQLiteQuotedNamesTest, QuotedNamesKeepTheirMeaning) {
    const MeaningDatabase database(kNamesSetup);
    SQLiteTrees trees;
    for (const QuotedNameCase& c : kQuotedNames) {
        const std::u16string written = CheckRoundTrip(trees, kLayouts[0], {Utf8ToUtf16(c.Text).c_str()});
        EXPECT_EQ(Utf16ToUtf8(written), c.Written);
        const std::vector<std::string> rows = database.Rows(c.Text);
        ASSERT_FALSE(rows.empty());
        EXPECT_FALSE(rows.back().starts_with("error")) << c.Text << ": " << rows.back();
        EXPECT_EQ(database.Rows(Utf16ToUtf8(written)), rows) << c.Text;
    }
}

// Every keyword SQLite knows, quoted in each probe text: the written text compiles to the same program.
TEST(SQLiteQuotedNamesTest, KeywordProbe) {
    const MeaningDatabase database({"create table t (a integer)"});
    SQLiteTrees trees;
    const KeywordProbeResult result =
        ProbeKeywords(trees, SQLiteKeywords(), '"', '"', [&](const std::string& original, const std::string& written) {
            return database.Program(original) == database.Program(written);
        });
    ExpectNoChangedText(result, "SQLite");
}

// SQLite's keywords, the dialect's built-in functions and other probe words, bare where SQLite reads a built-in:
// each printer's text compiles to the program of the original wherever the original compiles, and fails where it
// fails.
TEST(SQLiteQuotedNamesTest, BuiltinProbe) {
    const MeaningDatabase database({"create table t (a integer)"});
    SQLiteTrees trees;
    BuiltinProbeResult result = ProbeBuiltins(trees, BuiltinProbeWords(trees, SQLiteKeywords()));
    // A word in double quotes that names no column is a string to SQLite, which would turn an error into a value.
    JudgeEach(result, [&](const std::string& original, const std::string& written) {
        const std::vector<std::string> program = database.Instructions(original);
        const std::vector<std::string> again = database.Instructions(written);
        if (program.empty() || program.front().starts_with("error"))
            return program.empty() || (!again.empty() && again.front().starts_with("error"));
        return program == again;
    });
    ExpectNoChangedBuiltin(result, "SQLite", "SQLite in-process");
}

} // namespace
} // namespace velmar::test
