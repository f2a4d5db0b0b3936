#include "ExportTestData.h"
#include "ReadBack.h"
#include "data/Field.h"
#include "export/DBExportToSQL.h"
#include "rtl/Files.h"
#include "rtl/SysUtils.h"
#include "support/FormatSettingsGuard.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>

namespace velmar::test {
namespace {

const std::vector<ListDataSet::Column> idAndName = {{"ID", ftInteger}, {"NAME", ftString, 20}};

std::string Insert(const std::string& table, const std::string& names, const std::string& values) {
    return "INSERT INTO " + table + "\r\n  (" + names + ")\r\nVALUES\r\n  (" + values + ");\r\n\r\n";
}

struct SqlCase {
    const char* name;
    std::vector<ListDataSet::Column> columns;
    ListDataSet::Rows rows;
    std::function<void(TDBExportToSQL&)> configure;
    std::string expected; // the whole script
    int notWritten = 0; // values the script could not hold
};

class SqlScriptTest : public testing::TestWithParam<SqlCase> {};

TEST_P(SqlScriptTest, WritesTheExpectedScript) {
    const SqlCase& c = GetParam();
    FormatSettingsGuard guard;
    TempFolder dir;
    auto ds = OpenDataSet(c.columns, c.rows);
    TDBExportToSQL w;
    UseDataSet(w, *ds);
    w.TableName = "T";
    w.FileName = dir.File("out.sql");
    c.configure(w);
    w.Execute();
    ASSERT_EQ(w.Statistic.Result, erCompleted);
    EXPECT_EQ(ReadFile(w.FileName), c.expected);
    EXPECT_EQ(w.Statistic.ValuesNotWritten, c.notWritten);
}

const Value null = Value::Null();

INSTANTIATE_TEST_SUITE_P(
    Cases, SqlScriptTest,
    testing::Values(
        SqlCase{"DoubleQuoteByDefault", idAndName, {{1, "O'Hara"}}, [](TDBExportToSQL&) {},
                Insert("T", "ID, NAME", "1, \"O'Hara\"")},
        SqlCase{"ApostropheDoubled", idAndName, {{1, "O'Hara"}}, [](TDBExportToSQL& w) { w.SQLQuote = '\''; },
                Insert("T", "ID, NAME", "1, 'O''Hara'")},
        // Quotes at either end and side by side, each doubled.
        SqlCase{"EveryQuoteDoubled", idAndName, {{1, "'a''b'"}}, [](TDBExportToSQL& w) { w.SQLQuote = '\''; },
                Insert("T", "ID, NAME", "1, '''a''''b'''")},
        SqlCase{"NoQuote", idAndName, {{1, "x"}}, [](TDBExportToSQL& w) { w.SQLQuote = '\0'; },
                Insert("T", "ID, NAME", "1, x")},
        SqlCase{"CommaDecimalQuoted", {{"F", ftFloat}}, {{1.5}},
                [](TDBExportToSQL& w) { w.DataFormats.DecimalSeparator = ","; w.DataFormats.ThousandSeparator = "."; },
                Insert("T", "F", "\"1,5\"")},
        SqlCase{"PointDecimalBare", {{"F", ftFloat}}, {{1.5}}, [](TDBExportToSQL&) {}, Insert("T", "F", "1.5")},
        // NULL whatever the type and whether or not blank-if-zero is set; a zero stays a zero.
        SqlCase{"NullsAreNull",
                {{"I", ftInteger}, {"B", ftBoolean}, {"D", ftDate}, {"S", ftString, 5}, {"F", ftFloat}},
                {{null, null, null, null, null}, {0, false, Value::FromDateTime(0), "", 0.0}},
                [](TDBExportToSQL& w) { w.SQLQuote = '\''; },
                Insert("T", "I, B, D, S, F", "NULL, NULL, NULL, NULL, NULL") +
                    Insert("T", "I, B, D, S, F", "0, False, '1899-12-30', '', 0")},
        SqlCase{"NullsWithBlankIfZero", {{"I", ftInteger}, {"F", ftFloat}}, {{null, null}, {0, 0.0}},
                [](TDBExportToSQL& w) { w.BlankIfZero = true; },
                Insert("T", "I, F", "NULL, NULL") + Insert("T", "I, F", "0, 0")},
        SqlCase{"BooleansAndDates",
                {{"B", ftBoolean}, {"D", ftDate}, {"C", ftTime}, {"S", ftDateTime}},
                {{true, Value::FromDateTime(EncodeDate(2024, 1, 31)), Value::FromDateTime(EncodeTime(13, 5, 9, 0)),
                  Value::FromDateTime(EncodeDate(2024, 1, 31) + EncodeTime(23, 59, 58, 250))}},
                [](TDBExportToSQL& w) {
                    w.SQLQuote = '\'';
                    w.Options.Include(soFieldMask);
                },
                Insert("T", "B, D, C, S", "True, '2024-01-31', '13:05:09', '2024-01-31 23:59:58.250'")},
        SqlCase{"BooleanWordsQuotedUnlessLiterals", {{"B", ftBoolean}}, {{true}, {false}},
                [](TDBExportToSQL& w) {
                    w.DataFormats.BooleanTrue = "1";
                    w.DataFormats.BooleanFalse = "No";
                },
                Insert("T", "B", "1") + Insert("T", "B", "\"No\"")},
        SqlCase{"CommitEverySecondRecord", {{"I", ftInteger}}, {{1}, {2}, {3}, {4}, {5}},
                [](TDBExportToSQL& w) { w.BatchRecCount = 2; },
                Insert("T", "I", "1") + Insert("T", "I", "2") + "COMMIT;\r\n\r\n" + Insert("T", "I", "3") +
                    Insert("T", "I", "4") + "COMMIT;\r\n\r\n" + Insert("T", "I", "5")},
        SqlCase{"NamesThatNeedQuotes", {{"Unit Price", ftInteger}, {"x\"y", ftInteger}}, {{1, 2}},
                [](TDBExportToSQL& w) {
                    w.TableName = "order lines";
                    w.AddCreateTable = true;
                    w.SQLTypes.CheckRequired = false;
                },
                "CREATE TABLE \"order lines\" (\r\n   \"Unit Price\" INTEGER, \r\n   \"x\"\"y\" INTEGER);\r\n\r\n" +
                    Insert("\"order lines\"", "\"Unit Price\", \"x\"\"y\"", "1, 2")},
        SqlCase{"CreateTableWithPrimaryKey", {{"ID", ftInteger, 0, true}, {"NAME", ftString, 20}}, {{1, "a"}},
                [](TDBExportToSQL& w) {
                    w.AddCreateTable = true;
                    w.SQLTypes.AddPrimaryKey = true;
                    w.SQLQuote = '\'';
                },
                "CREATE TABLE T (\r\n   ID INTEGER NOT NULL, \r\n   NAME VARCHAR(20) NULL, \r\n   PRIMARY KEY (ID));\r\n\r\n" +
                    Insert("T", "ID, NAME", "1, 'a'")},
        // Each column holds its field's values on SQLite, PostgreSQL and MariaDB alike: a decimal with its digits
        // (money, which declares none, with the widest money's), doubles as doubles, 64-bit integers, texts of
        // any characters with their trailing spaces.
        SqlCase{"DefaultTypesHoldTheValues",
                {{"A", ftBCD, 2}, {"M", ftCurrency}, {"F", ftFloat}, {"L", ftLargeint}, {"S", ftString, 10},
                 {"N", ftMemo}},
                {},
                [](TDBExportToSQL& w) {
                    w.AddCreateTable = true;
                    w.SQLTypes.CheckRequired = false;
                    w.DataSet->Fields()[0]->SetPrecision(5);
                },
                "CREATE TABLE T (\r\n   A DECIMAL(5,2), \r\n   M DECIMAL(21,4), \r\n   F DOUBLE PRECISION, \r\n"
                "   L BIGINT, \r\n   S VARCHAR(10), \r\n   N TEXT);\r\n\r\n"},
        // A type text the user set stays as set; a fixed-point type named without digits takes the field's.
        SqlCase{"TypesAsTheUserSetThem", {{"A", ftBCD, 2}, {"B", ftBCD, 2}, {"M", ftCurrency}, {"F", ftFloat}}, {},
                [](TDBExportToSQL& w) {
                    w.AddCreateTable = true;
                    w.SQLTypes.CheckRequired = false;
                    w.SQLTypes.BCD = "numeric";
                    w.SQLTypes.Currency = "MONEY";
                    w.SQLTypes.Float = "DECIMAL(18,6)";
                    w.DataSet->Fields()[0]->SetPrecision(5);
                    w.DataSet->Fields()[1]->SetPrecision(12);
                },
                "CREATE TABLE T (\r\n   A numeric(5,2), \r\n   B numeric(12,2), \r\n   M MONEY, \r\n"
                "   F DECIMAL(18,6));\r\n\r\n"},
        SqlCase{"CreateTableHooks", idAndName, {},
                [](TDBExportToSQL& w) {
                    w.AddCreateTable = true;
                    w.FieldNameCharCase = ecProper;
                    w.OnGetCreateTable = [](TDBExportToSQL&, std::string& sql, std::string& prefix, std::string& suffix) {
                        sql = "   x INTEGER";
                        prefix = "DROP TABLE T;\r\n";
                        suffix = " -- made";
                    };
                },
                "DROP TABLE T;\r\nCREATE TABLE T (   x INTEGER); -- made\r\n\r\n"},
        // A "*/" inside a comment would end it and leave the rest to be run as SQL.
        SqlCase{"HeaderAndFooterComments", {{"I", ftInteger}}, {{1}},
                [](TDBExportToSQL& w) {
                    w.Header = {"made */ DROP TABLE T; /*"};
                    w.Footer = {"end"};
                },
                "/* made * / DROP TABLE T; /* */\r\n" + Insert("T", "I", "1") + "/* end */\r\n"},
        SqlCase{"TableNameFromFileName", {{"I", ftInteger}}, {{1}},
                [](TDBExportToSQL& w) {
                    w.TableName.clear();
                    w.FileName = ExtractFilePath(w.FileName) + "orders.sql";
                },
                Insert("orders", "I", "1")},
        // The table the rows come from comes before the file's name.
        SqlCase{"TableNameFromTheSource", {{"I", ftInteger}}, {{1}},
                [](TDBExportToSQL& w) {
                    w.TableName.clear();
                    w.FileName = ExtractFilePath(w.FileName) + "orders.sql";
                    static_cast<ListDataSet*>(w.DataSet)->SQL = "SELECT * FROM sales.\"order lines\" WHERE I > 0";
                },
                Insert("sales.\"order lines\"", "I", "1")},
        // Each part of a qualified name is quoted on its own; a part quoted already stays as it is.
        SqlCase{"QualifiedTableNames", {{"I", ftInteger}}, {{1}},
                [](TDBExportToSQL& w) { w.TableName = "dbo.order lines"; }, Insert("dbo.\"order lines\"", "I", "1")},
        SqlCase{"QuotedTableNameAsWritten", {{"I", ftInteger}}, {{1}},
                [](TDBExportToSQL& w) { w.TableName = "[my db].dbo.\"Order\"\"s\""; },
                Insert("[my db].dbo.\"Order\"\"s\"", "I", "1")},
        SqlCase{"ReservedWordsQuoted", {{"ORDER", ftInteger}, {"Date", ftDate}, {"AMOUNT", ftInteger}}, {{1, null, 2}},
                [](TDBExportToSQL& w) { w.TableName = "select"; },
                Insert("\"select\"", "\"ORDER\", \"Date\", AMOUNT", "1, NULL, 2")},
        SqlCase{"FieldNameOrCaption", idAndName, {{1, "a"}},
                [](TDBExportToSQL& w) {
                    UseColumns(w, {{"ID", 5}, {"NAME", 5}});
                    w.Columns[0].Title.Caption = "Number";
                    w.Options.Include(soUseFieldNameAsCaption);
                },
                Insert("T", "ID, NAME", "1, \"a\"")},
        SqlCase{"CaptionWithoutTheOption", idAndName, {{1, "a"}},
                [](TDBExportToSQL& w) {
                    UseColumns(w, {{"ID", 5}, {"NAME", 5}});
                    w.Columns[0].Title.Caption = "Item No";
                },
                Insert("T", "\"Item No\", NAME", "1, \"a\"")},
        // Names in the code page of the values, UTF-8 on the suite's locale, so that every letter is kept.
        SqlCase{"NamesInTheScriptCodePage", {{"Pr\xC3\xA9""cis", ftInteger}, {"\xCE\xB1", ftString, 5}}, {{1, "\xC3\xA9"}},
                [](TDBExportToSQL& w) { w.TableName = "Donn\xC3\xA9""es"; },
                Insert("\"Donn\xC3\xA9""es\"", "\"Pr\xC3\xA9""cis\", \"\xCE\xB1\"", "1, \"\xC3\xA9\"")},
        // Every digit a database needs to get the same value back.
        SqlCase{"NumbersExact", {{"R", ftFloat}, {"C", ftCurrency}, {"N", ftBCD}, {"L", ftLargeint}},
                {{0.1 + 0.2, 12.34, Currency{-999999999999999999}, std::int64_t{9007199254740993}}},
                [](TDBExportToSQL&) {},
                Insert("T", "R, C, N, L", "0.30000000000000004, 12.3400, -99999999999999.9999, 9007199254740993")},
        // Money keeps the digits past the fifteenth, whether the source holds it as a double or fixed point.
        SqlCase{"MoneyToTheLastDigit", {{"C", ftCurrency}},
                {{922337203685.4775}, {-922337203685.4775}, {Currency{std::numeric_limits<std::int64_t>::max()}},
                 {Currency{std::numeric_limits<std::int64_t>::min()}}},
                [](TDBExportToSQL&) {},
                Insert("T", "C", "922337203685.4775") + Insert("T", "C", "-922337203685.4775") +
                    Insert("T", "C", "922337203685477.5807") + Insert("T", "C", "-922337203685477.5808")},
        // SQL has no infinity or NaN: such a value is NULL and counted.
        SqlCase{"InfinityAndNaNAreNull", {{"F", ftFloat}},
                {{std::numeric_limits<double>::infinity()}, {-std::numeric_limits<double>::infinity()},
                 {std::numeric_limits<double>::quiet_NaN()}, {2.5}},
                [](TDBExportToSQL&) {},
                Insert("T", "F", "NULL") + Insert("T", "F", "NULL") + Insert("T", "F", "NULL") + Insert("T", "F", "2.5"), 3},
        // A number stored in a field of another kind keeps every digit and an infinity is NULL there too, never
        // the word INF; so is the NaN text a driver hands on for a decimal.
        SqlCase{"OtherKindNumbers", {{"I", ftInteger}, {"D", ftBCD}, {"S", ftString, 5}},
                {{std::numeric_limits<double>::infinity(), "NaN", "NaN"}, {0.1 + 0.2, null, "x"}},
                [](TDBExportToSQL&) {},
                Insert("T", "I, D, S", "NULL, NULL, \"NaN\"") + Insert("T", "I, D, S", "0.30000000000000004, NULL, \"x\""),
                2}),
    [](const testing::TestParamInfo<SqlCase>& param) { return std::string(param.param.name); });

// A Boolean is written as the literal its declared column reads; without a CREATE TABLE the column is the
// user's, which takes the run's Boolean texts.
TEST(SqlScriptBooleanTest, WrittenAsTheDeclaredTypeReadsIt) {
    struct Case {
        const char* type;
        bool createTable;
        const char *yes, *no;
    };
    const Case cases[] = {
        {"INTEGER", true, "1", "0"},
        {"smallint", true, "1", "0"},
        {"NUMBER(1)", true, "1", "0"},
        {"BIT", true, "1", "0"},
        {"BOOLEAN", true, "TRUE", "FALSE"},
        {"bool", true, "TRUE", "FALSE"},
        {"CHAR(5)", true, "'True'", "'False'"},
        {"INTEGER", false, "True", "False"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + (c.createTable ? " declared" : " not declared"));
        FormatSettingsGuard guard;
        TempFolder dir;
        auto ds = OpenDataSet({{"B", ftBoolean}}, {{true}, {false}, {null}});
        TDBExportToSQL w;
        UseDataSet(w, *ds);
        w.TableName = "T";
        w.SQLQuote = '\'';
        w.AddCreateTable = c.createTable;
        w.SQLTypes.CheckRequired = false;
        w.SQLTypes.Boolean = c.type;
        w.FileName = dir.File("out.sql");
        w.Execute();
        ASSERT_EQ(w.Statistic.Result, erCompleted);
        const std::string create = "CREATE TABLE T (\r\n   B " + std::string(c.type) + ");\r\n\r\n";
        const std::string expected =
            (c.createTable ? create : "") + Insert("T", "B", c.yes) + Insert("T", "B", c.no) + Insert("T", "B", "NULL");
        EXPECT_EQ(ReadFile(w.FileName), expected);
    }
}

bool HasPostgreSQL() { return std::getenv("VELMAR_PG_HOST") && std::getenv("VELMAR_PG_PORT"); }

// psql runs the script on the test server and stops at its first error.
CommandResult RunOnPostgreSQL(const std::string& script) {
    const auto variable = [](const char* name) {
        const char* value = std::getenv(name);
        return ShellQuote(value ? value : "");
    };
    return RunCommand(
        "LC_ALL=C.UTF-8 PGOPTIONS='-c client_min_messages=warning' PGPASSWORD=" + variable("VELMAR_PG_PASSWORD") +
        " PGCLIENTENCODING=UTF8 psql -X -q -A -t -v ON_ERROR_STOP=1 -h " + variable("VELMAR_PG_HOST") + " -p " +
        variable("VELMAR_PG_PORT") + " -U " + variable("VELMAR_PG_USER") + " -d " + variable("VELMAR_PG_DATABASE") +
        " -f " + ShellQuote(script));
}

// The sqlite3 shell runs the script, stopping at its first error, then the query.
CommandResult RunOnSQLite(const std::string& script, const std::string& query) {
    return RunCommand("sqlite3 -bail -batch :memory: " + ShellQuote(".read " + script) + " " + ShellQuote(query));
}

// psql runs the script, which makes the table, then the query, and drops the table again.
CommandResult LoadIntoPostgreSQL(const TempFolder& dir, const std::string& script, const std::string& table,
                                 const std::string& query) {
    const std::string run = dir.File("run.sql");
    std::ofstream(run, std::ios::binary) << "DROP TABLE IF EXISTS " << table << ";\n\\i " << script << "\n"
                                         << query << "\nDROP TABLE " << table << ";\n";
    return RunOnPostgreSQL(run);
}

// The types the script declares on PostgreSQL, which has no DATETIME, BLOB or IMAGE.
void UsePostgreSQLTypes(TSMESQLTypes& types) {
    types.Date = "DATE";
    types.Time = "TIME";
    types.DateTime = "TIMESTAMP";
    types.AutoInc = "INTEGER";
    types.Blob = types.Graphic = "BYTEA";
    types.Memo = "TEXT";
}

// A NUL inside a text would end the script for the databases' clients: it becomes "?" and the value is
// counted, and every row loads.
TEST(SqlScriptNulTest, EveryRowLoadsWithTheNulReplaced) {
    FormatSettingsGuard guard;
    TempFolder dir;
    auto ds = OpenDataSet(idAndName, {{1, "before"}, {2, Value(std::string("a\0b", 3))}, {3, "after"}});
    TDBExportToSQL w;
    UseDataSet(w, *ds);
    w.TableName = "velmar_nul";
    w.SQLQuote = '\'';
    w.AddCreateTable = true;
    w.FileName = dir.File("out.sql");
    w.Execute();
    ASSERT_EQ(w.Statistic.Result, erCompleted);
    EXPECT_EQ(w.Statistic.ValuesNotWritten, 1);
    const std::string rows = "1 before\n2 a?b\n3 after\n";
    const std::string query = "SELECT ID || ' ' || NAME FROM velmar_nul ORDER BY ID;";
    const CommandResult sqlite = RunOnSQLite(w.FileName, query);
    ASSERT_EQ(sqlite.ExitCode, 0) << sqlite.Output;
    EXPECT_EQ(sqlite.Output, rows);
    if (!HasPostgreSQL()) return;
    const CommandResult pg = LoadIntoPostgreSQL(dir, w.FileName, "velmar_nul", query);
    ASSERT_EQ(pg.ExitCode, 0) << pg.Output;
    EXPECT_EQ(pg.Output, rows);
}

// A table name that starts with a dot is one name: its script makes the table and fills it on SQLite and
// PostgreSQL.
TEST(SqlScriptTableNameTest, NamesStartingWithADotLoad) {
    for (const std::string name : {"..", ".hidden", "../../x"}) {
        SCOPED_TRACE(name);
        FormatSettingsGuard guard;
        TempFolder dir;
        auto ds = OpenDataSet(idAndName, {{1, "a"}, {2, "b"}});
        TDBExportToSQL w;
        UseDataSet(w, *ds);
        w.TableName = name;
        w.SQLQuote = '\'';
        w.AddCreateTable = true;
        w.FileName = dir.File("out.sql");
        w.Execute();
        ASSERT_EQ(w.Statistic.Result, erCompleted);
        const std::string table = "\"" + name + "\"";
        const std::string query = "SELECT count(*) FROM " + table + ";";
        const CommandResult sqlite = RunOnSQLite(w.FileName, query);
        EXPECT_EQ(sqlite.ExitCode, 0) << ReadFile(w.FileName) << sqlite.Output;
        EXPECT_EQ(sqlite.Output, "2\n");
        if (!HasPostgreSQL()) continue;
        const CommandResult pg = LoadIntoPostgreSQL(dir, w.FileName, table, query);
        EXPECT_EQ(pg.ExitCode, 0) << ReadFile(w.FileName) << pg.Output;
        EXPECT_EQ(pg.Output, "2\n");
    }
}

// Every field type gets a column its readers take: the CREATE TABLE and a row of NULLs load into SQLite
// with the main window's types and into PostgreSQL with its own.
TEST(SqlScriptColumnTypesTest, EveryFieldTypeLoads) {
    for (int ordinal = ftUnknown; ordinal <= ftOraInterval; ++ordinal) {
        const auto type = static_cast<TFieldType>(ordinal);
        if (!IsSupportedFieldType(type)) continue;
        SCOPED_TRACE("field type " + std::to_string(ordinal));
        for (const bool postgreSQL : {false, true}) {
            if (postgreSQL && !HasPostgreSQL()) continue;
            FormatSettingsGuard guard;
            TempFolder dir;
            auto ds = OpenDataSet({{"ID", ftInteger}, {"V", type}}, {{1, null}});
            TDBExportToSQL w;
            UseDataSet(w, *ds);
            const std::string table = "velmar_type_" + std::to_string(ordinal);
            w.TableName = table;
            w.SQLQuote = '\'';
            w.AddCreateTable = true;
            if (postgreSQL) UsePostgreSQLTypes(w.SQLTypes);
            w.FileName = dir.File("out.sql");
            w.Execute();
            ASSERT_EQ(w.Statistic.Result, erCompleted);
            const std::string query = "SELECT ID FROM " + table + " WHERE V IS NULL;";
            const CommandResult read =
                postgreSQL ? LoadIntoPostgreSQL(dir, w.FileName, table, query) : RunOnSQLite(w.FileName, query);
            EXPECT_EQ(read.ExitCode, 0) << ReadFile(w.FileName) << read.Output;
            EXPECT_EQ(read.Output, "1\n") << ReadFile(w.FileName);
        }
    }
}

// A decimal the source declared without a precision (PostgreSQL's NUMERIC) is a NUMERIC column, which
// holds every digit of its values.
TEST(SqlScriptColumnTypesTest, UndeclaredNumericIsNumeric) {
    FormatSettingsGuard guard;
    TempFolder dir;
    auto ds = OpenDataSet({{"ID", ftInteger}, {"AMOUNT", ftFMTBcd}},
                          {{1, 12.5}, {2, Value("12345678901234567890.125")}, {3, null}});
    TDBExportToSQL w;
    UseDataSet(w, *ds);
    w.TableName = "velmar_numeric";
    w.AddCreateTable = true;
    w.SQLTypes.CheckRequired = false;
    w.FileName = dir.File("out.sql");
    w.Execute();
    ASSERT_EQ(w.Statistic.Result, erCompleted);
    const std::string script = ReadFile(w.FileName);
    EXPECT_EQ(script.substr(0, script.find("INSERT")),
              "CREATE TABLE velmar_numeric (\r\n   ID INTEGER, \r\n   AMOUNT NUMERIC);\r\n\r\n");
    const CommandResult sqlite = RunOnSQLite(w.FileName, "SELECT count(*) FROM velmar_numeric;");
    ASSERT_EQ(sqlite.ExitCode, 0) << sqlite.Output;
    EXPECT_EQ(sqlite.Output, "3\n");
    if (!HasPostgreSQL()) return;
    const CommandResult pg = LoadIntoPostgreSQL(
        dir, w.FileName, "velmar_numeric", "SELECT coalesce(amount::text, 'NULL') FROM velmar_numeric ORDER BY id;");
    ASSERT_EQ(pg.ExitCode, 0) << pg.Output;
    EXPECT_EQ(pg.Output, "12.5\n12345678901234567890.125\nNULL\n");
}

// The script's own table, made with the main window's string type and each kind of Boolean type, loads
// into each database: the text column has the field's size, so a value of that size fits, and the
// Booleans arrive as true, false and NULL.
struct DeclaredCase {
    const char* name;
    const char* booleanType;
    bool postgreSQL;
    std::string expected; // the columns' types, then each row's text length and Boolean
};

class SqlScriptDeclaredTableTest : public testing::TestWithParam<DeclaredCase> {};

constexpr const char* sqliteDeclared = R"(
import sys, sqlite3
db = sqlite3.connect(':memory:')
with open(sys.argv[1], encoding='utf-8') as f: db.executescript(f.read())
print(' '.join(c[2] for c in db.execute('PRAGMA table_info(velmar_declared)')))
for row in db.execute('SELECT length(ITEM_CODE), IS_SET FROM velmar_declared ORDER BY rowid'):
    print(' '.join('NULL' if v is None else str(v) for v in row))
)";

TEST_P(SqlScriptDeclaredTableTest, LoadsIntoTheDatabase) {
    const DeclaredCase& c = GetParam();
    if (c.postgreSQL && !HasPostgreSQL())
        GTEST_SKIP() << "no test server: VELMAR_PG_HOST and _PORT are not set (scripts/test starts the servers)";
    FormatSettingsGuard guard;
    TempFolder dir;
    auto ds = OpenDataSet({{"ITEM_CODE", ftString, 60}, {"IS_SET", ftBoolean}},
                          {{std::string(60, 'x'), true}, {"y", false}, {null, null}});
    // The server's cases run side by side: each has a table of its own.
    std::string table = "velmar_declared";
    if (c.postgreSQL)
        for (const char* letter = c.name; *letter; ++letter)
            table += static_cast<char>(std::tolower(static_cast<unsigned char>(*letter)));
    TDBExportToSQL w;
    UseDataSet(w, *ds);
    w.TableName = table;
    w.SQLQuote = '\'';
    w.AddCreateTable = true;
    w.SQLTypes.String = "CHAR(%d)";
    w.SQLTypes.Boolean = c.booleanType;
    w.FileName = dir.File("out.sql");
    w.Execute();
    ASSERT_EQ(w.Statistic.Result, erCompleted);

    CommandResult read;
    if (c.postgreSQL) {
        const std::string script = dir.File("run.sql");
        std::ofstream(script, std::ios::binary)
            << "DROP TABLE IF EXISTS " << table << ";\n\\i " << w.FileName
            << "\nSELECT string_agg(format_type(atttypid, atttypmod), ' ' ORDER BY attnum) FROM pg_attribute"
               " WHERE attrelid = '"
            << table
            << "'::regclass AND attnum > 0;\n"
               "SELECT concat_ws(' ', coalesce(length(item_code)::text, 'NULL'), coalesce(is_set::text, 'NULL'))"
               " FROM "
            << table << " ORDER BY item_code NULLS LAST;\nDROP TABLE " << table << ";\n";
        read = RunOnPostgreSQL(script);
    } else {
        read = RunPython(sqliteDeclared, {w.FileName});
    }
    ASSERT_EQ(read.ExitCode, 0) << read.Output;
    EXPECT_EQ(read.Output, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SqlScriptDeclaredTableTest,
    testing::Values(
        DeclaredCase{"SQLiteInteger", "INTEGER", false, "CHAR(60) INTEGER\n60 1\n1 0\nNULL NULL\n"},
        DeclaredCase{"SQLiteBoolean", "BOOLEAN", false, "CHAR(60) BOOLEAN\n60 1\n1 0\nNULL NULL\n"},
        DeclaredCase{"PostgreSQLInteger", "INTEGER", true, "character(60) integer\n60 1\n1 0\nNULL NULL\n"},
        DeclaredCase{"PostgreSQLSmallint", "SMALLINT", true, "character(60) smallint\n60 1\n1 0\nNULL NULL\n"},
        DeclaredCase{"PostgreSQLBoolean", "BOOLEAN", true, "character(60) boolean\n60 true\n1 false\nNULL NULL\n"}),
    [](const testing::TestParamInfo<DeclaredCase>& param) { return std::string(param.param.name); });

// SQLite runs the script (with its own CREATE TABLE, reserved and qualified names included) and prints
// each record's values: integers and texts as they are, doubles as their IEEE bytes, blobs as hex.
constexpr const char* sqliteReader = R"(
import sys, sqlite3, struct
db = sqlite3.connect(':memory:')
with open(sys.argv[1], encoding='cp1252') as f: db.executescript(f.read())
def show(v):
    if v is None: return 'NULL'
    if isinstance(v, float): return 'd' + struct.pack('<d', v).hex()
    if isinstance(v, bytes): return 'x' + v.hex()
    return repr(v)
for row in db.execute('SELECT * FROM main."ORDER"'): print(' '.join(show(v) for v in row))
)";

std::string DoubleBytes(double value) {
    std::string bytes(sizeof value, '\0');
    std::memcpy(bytes.data(), &value, sizeof value);
    return "d" + Hex(bytes);
}

TEST(SqlScriptReadBackTest, SQLiteReadsEveryValueExactly) {
    FormatSettingsGuard guard;
    TempFolder dir;
    auto ds = OpenAdversarialDataSet();
    TDBExportToSQL w;
    UseDataSet(w, *ds);
    w.SQLQuote = '\'';
    w.TableName = "main.ORDER";
    w.AddCreateTable = true;
    w.SQLTypes.Float = "REAL";
    w.SQLTypes.Largeint = "INTEGER";
    w.SQLTypes.String = "TEXT";
    w.SQLTypes.Memo = "TEXT";
    w.SQLTypes.Date = w.SQLTypes.Time = w.SQLTypes.DateTime = "TEXT";
    UseColumns(w, {{"ID", 5}, {"BIG", 5}, {"REAL", 5}, {"STAMP", 5}, {"CLOCK", 5}, {"BIN", 5}});
    w.Columns[0].Title.Caption = "ORDER"; // a reserved word
    w.FileName = dir.File("out.sql");
    w.Execute();
    ASSERT_EQ(w.Statistic.Result, erCompleted);
    // The two infinities.
    EXPECT_EQ(w.Statistic.ValuesNotWritten, 2);

    const CommandResult read = RunPython(sqliteReader, {w.FileName});
    ASSERT_EQ(read.ExitCode, 0) << read.Output;
    const double max = std::numeric_limits<double>::max();
    const std::vector<std::string> expected = {
        "2147483647 9223372036854775807 " + DoubleBytes(max) + " '9999-12-31 23:59:59.999' '23:59:59.999' xff00fe",
        "-2147483648 -9223372036854775808 " + DoubleBytes(-max) + " '1899-12-29 00:00:00.001' '00:00:00.001' x00",
        "NULL NULL NULL NULL NULL NULL",
        "0 0 " + DoubleBytes(0.0) + " '1899-12-30 00:00:00' '00:00:00' x",
        "5 5 " + DoubleBytes(5.5) + " '2024-02-29 12:00:00.500' '12:00:00.500' x001a0d0a092c22",
        "6 6 " + DoubleBytes(6.0) + " '2000-01-01 00:00:00' '06:00:00' xcea9",
        "7 7 " + DoubleBytes(7.0) + " '2001-01-01 00:00:00' '07:00:00' NULL",
        "8 8 NULL '2002-01-01 00:00:00' '08:00:00' NULL",
        "9 9007199254740993 " + DoubleBytes(0.1 + 0.2) + " '2003-01-01 00:00:00' '09:00:00' NULL",
        "10 10 " + DoubleBytes(std::numeric_limits<double>::denorm_min()) +
            " '1900-03-01 00:00:00.001' '00:00:00.999' NULL",
        "11 11 NULL NULL NULL NULL",
    };
    std::string lines;
    for (const std::string& line : expected) lines += line + "\n";
    EXPECT_EQ(read.Output, lines);
}

// PostgreSQL runs the script with ON_ERROR_STOP, so a value it cannot read fails the test; then every
// column is read back as hex of its text (pictures as their bits). DAY is a reserved word, which the
// script quotes, so its column keeps its case.
TEST(SqlScriptReadBackTest, PostgreSQLReadsEveryValue) {
    if (!HasPostgreSQL())
        GTEST_SKIP() << "no test server: VELMAR_PG_HOST and _PORT are not set (scripts/test starts the servers)";
    FormatSettingsGuard guard;
    TempFolder dir;
    auto ds = OpenSampleDataSet();
    TDBExportToSQL w;
    UseDataSet(w, *ds);
    w.SQLQuote = '\'';
    w.TableName = "velmar_sql_readback";
    w.Header = {"sample rows */"};
    w.BatchRecCount = 4;
    w.CommitTerm = "COMMIT; BEGIN;";
    w.FileName = dir.File("out.sql");
    w.Execute();
    ASSERT_EQ(w.Statistic.Result, erCompleted);

    const std::string script = dir.File("run.sql");
    {
        std::ofstream out(script, std::ios::binary);
        out << "DROP TABLE IF EXISTS velmar_sql_readback;\n"
               "CREATE TABLE velmar_sql_readback (seq serial, id integer, big bigint, amount double precision,"
               " price numeric(19,4), active boolean, \"DAY\" date, clock time, stamp timestamp,"
               " note text, picture bit varying, name varchar(40));\n"
               "BEGIN;\n\\i "
            << w.FileName
            << "\nCOMMIT;\n"
               "SELECT concat_ws(' ', VARIADIC ARRAY(SELECT coalesce(encode(convert_to(v, 'UTF8'), 'hex'), 'NULL')"
               " FROM unnest(ARRAY[id::text, big::text, amount::text, price::text, active::text,"
               " \"DAY\"::text, clock::text, stamp::text, note, picture::text, name]) AS v))"
               " FROM velmar_sql_readback ORDER BY seq;\n"
               "DROP TABLE velmar_sql_readback;\n";
    }
    const CommandResult read = RunOnPostgreSQL(script);
    ASSERT_EQ(read.ExitCode, 0) << read.Output;

    std::string expected;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        for (int i = 0; i < ds->FieldCount(); ++i) {
            TField* f = ds->Fields()[i];
            std::string text;
            if (f->IsNull()) {
                expected += (i ? " " : "") + std::string("NULL");
                continue;
            }
            switch (f->DataType()) {
            case ftBoolean: text = f->AsBoolean() ? "true" : "false"; break;
            case ftCurrency: text = FormatFloat("0.0000", f->AsFloat()); break;
            case ftDate: text = FormatDateTime("yyyy-mm-dd", f->AsDateTime()); break;
            case ftTime: text = FormatDateTime("hh:nn:ss", f->AsDateTime()); break;
            case ftDateTime: text = FormatDateTime("yyyy-mm-dd hh:nn:ss", f->AsDateTime()); break;
            case ftGraphic:
                for (const unsigned char c : f->AsBytes())
                    for (int bit = 7; bit >= 0; --bit) text += (c >> bit & 1) ? '1' : '0';
                break;
            // The script is in the ANSI code page, UTF-8 on the suite's locale: every character arrives.
            default: text = f->AsString();
            }
            expected += (i ? " " : "") + Hex(text);
        }
        expected += "\n";
    }
    EXPECT_EQ(read.Output, expected);
}

} // namespace
} // namespace velmar::test
