/*
 * Checks that a data set exported through ODBC arrives in a database table with the right column
 * types, names and values. Two plain tests ask the writer for column type names without a
 * connection; the rest run once against a SQLite file and once against a PostgreSQL data source,
 * and skip when the environment names no driver or source. A typical test prepares a table with
 * Exec, runs Export, looks at the writer's statistic and the recorded messages, then reads the
 * table back. Reading back goes through the ODBC driver (Rows) or through Python's sqlite3 and
 * psql (Client), so that a driver error made the same way in both directions still shows. Table
 * names pass through Named exactly once on the way to the database.
 */
#include "ExportTestData.h"
#include "ReadBack.h"

#include "app/session/ProgramUnits.h"
#include "data/Field.h"
#include "drivers/ADOConnection.h"
#include "drivers/ADODataSet.h"
#include "export/QualifiedNames.h"
#include "export/SQLNames.h"
#include "export/db/DBExportToADO.h"
#include "rtl/SysUtils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace velmar {
namespace {

using ::testing::HasSubstr;

// Gives an empty string for an unset variable, so callers handle unset and empty alike with one
// empty() test. Building a std::string from the null pointer getenv returns would be undefined.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Pins the type names used when nothing is known of the target's own types. The cases sit on the
// edges: a text of width 255 is still VARCHAR while 256 or 0 becomes TEXT, and a float with
// precision 2 gives DECIMAL(10,2) where precision 0 gives NUMBER.
TEST(ADOWriter, ColumnTypesByFieldType) {
    struct Case {
        TFieldType type;
        int width, precision;
        bool required;
        std::string expected;
    };
    const Case cases[] = {
        {ftString, 30, 0, false, "VARCHAR(30) NULL"}, {ftWideString, 255, 0, true, "VARCHAR(255) NOT NULL"},
        {ftString, 256, 0, false, "TEXT NULL"},       {ftString, 0, 0, false, "TEXT NULL"},
        {ftInteger, 10, 0, true, "INTEGER NOT NULL"}, {ftBoolean, 5, 0, false, "INTEGER NULL"},
        {ftLargeint, 20, 0, false, "BIGINT NULL"},    {ftFloat, 10, 2, false, "DECIMAL(10,2) NULL"},
        {ftFloat, 10, 0, false, "NUMBER NULL"},       {ftCurrency, 10, 0, false, "MONEY NULL"},
        {ftDate, 10, 0, false, "DATE NULL"},          {ftTime, 10, 0, false, "TIME NULL"},
        {ftDateTime, 10, 0, false, "DATETIME NULL"},  {ftAutoInc, 10, 0, true, "IDENTITY NOT NULL"},
        {ftBlob, 0, 0, false, "BLOB NULL"},           {ftMemo, 0, 0, false, "TEXT NULL"},
        {ftGraphic, 0, 0, false, "IMAGE NULL"},       {ftGuid, 38, 0, false, "#UNKNOWN# NULL"},
    };
    // EXPECT rather than ASSERT lets the loop go on after a mismatch; the field type printed with
    // it tells the cases apart.
    for (const Case& c : cases)
        EXPECT_EQ(TDBExportToADO::ADOTypeOfField(c.type, c.width, c.precision, c.required), c.expected) << c.type;
}

// Covers the overload that is given the target's type list, where an entry holds a name, its ODBC
// type code and the text of its parameters. A default name found in the list, whatever its case,
// is kept; otherwise a listed type with a fitting ODBC code lends its name, and with no such entry
// the default stays.
TEST(ADOWriter, ColumnTypesTakeTheTargetsNameWhereItLacksTheirs) {
    // ODBC SQL type codes: 12 VARCHAR, -9 WVARCHAR, -1 LONGVARCHAR, 3 DECIMAL, 2
    // NUMERIC, 8 DOUBLE, 4 INTEGER, 91 DATE, 93 TIMESTAMP, -4 LONGVARBINARY, -3
    // VARBINARY.
    const std::vector<TADOTypeName> server = {
        {"int4", 4, ""},
        {"numeric", 2, "precision, scale"},
        {"numeric", 3, "precision, scale"},
        {"float8", 8, ""},
        {"date", 91, ""},
        {"timestamp", 93, ""},
        {"varchar", 12, "max. length"},
        {"text", -1, ""},
        {"bytea", -3, ""},
    };
    // A list without plain VARCHAR, NUMERIC or LONGVARBINARY defaults of the usual names, so the
    // fallbacks are exercised: a 30 wide string has to move on from code 12 to -9 and becomes
    // nvarchar(30), and a DECIMAL(10,2) lands on money, which takes no parameters and so loses the
    // (10,2).
    const std::vector<TADOTypeName> wideOnly = {
        {"nvarchar", -9, "max length"}, {"money", 3, ""}, {"image", -4, ""}, {"float", 8, "precision"}};
    struct Case {
        const std::vector<TADOTypeName>* types;
        TFieldType type;
        int width, precision;
        std::string expected;
    };
    // The parameter text decides what follows a borrowed name: "precision, scale" turns a float of
    // width 10 and precision 2 into numeric(10,2), and currency into numeric(19,4) whatever the
    // field's width. An entry without parameters, such as int4, stands bare, and float stands bare
    // too although its entry lists a precision.
    const Case cases[] = {
        {&server, ftString, 30, 0, "VARCHAR(30) NULL"},
        {&server, ftMemo, 0, 0, "TEXT NULL"},
        {&server, ftDate, 10, 0, "DATE NULL"},
        {&server, ftInteger, 10, 0, "int4 NULL"},
        {&server, ftAutoInc, 10, 0, "int4 NULL"},
        {&server, ftFloat, 10, 2, "numeric(10,2) NULL"},
        {&server, ftFloat, 10, 0, "float8 NULL"},
        {&server, ftCurrency, 10, 0, "numeric(19,4) NULL"},
        {&server, ftDateTime, 10, 0, "timestamp NULL"},
        {&server, ftGraphic, 0, 0, "bytea NULL"},
        {&server, ftBlob, 0, 0, "bytea NULL"},
        // No type of the same ODBC type: the name stays.
        {&server, ftLargeint, 20, 0, "BIGINT NULL"},
        {&server, ftTime, 10, 0, "TIME NULL"},
        {&server, ftGuid, 38, 0, "#UNKNOWN# NULL"},
        // The next ODBC type of the list, a name without parameters, and a name
        // the type already has.
        {&wideOnly, ftString, 30, 0, "nvarchar(30) NULL"},
        {&wideOnly, ftFloat, 10, 2, "money NULL"},
        {&wideOnly, ftFloat, 10, 0, "float NULL"},
        {&wideOnly, ftGraphic, 0, 0, "IMAGE NULL"},
        {&wideOnly, ftCurrency, 10, 0, "MONEY NULL"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TDBExportToADO::ADOTypeOfField(*c.types, c.type, c.width, c.precision, false), c.expected) << c.type;
    }
    // The table above passes false for required throughout, so the NOT NULL ending after a
    // borrowed name is checked here.
    EXPECT_EQ(TDBExportToADO::ADOTypeOfField(server, ftInteger, 10, 0, true), "int4 NOT NULL");
    // With an empty list there is nothing to borrow from, and the result equals that of the
    // overload without a list.
    EXPECT_EQ(TDBExportToADO::ADOTypeOfField({}, ftDateTime, 10, 0, false), "DATETIME NULL");
}

// The same cases on SQLite through its ODBC driver and on PostgreSQL through a
// data source.
class ADOWriterTest : public ::testing::TestWithParam<std::string> {
protected:
    // GTEST_SKIP returns from SetUp, and GoogleTest then leaves out the test body, so the bodies
    // may rely on an open connection_ and on both test relations being gone.
    void SetUp() override {
        // The program's start-up installs the SQL reader of SELECT targets.
        InitializeProgramUnits();
        // Both branches fill connectionString_; the PostgreSQL branch also fills user_ and
        // password_. On SQLite these two stay empty, which the code below takes as a login without
        // credentials.
        if (IsSQLite()) {
            const std::string driver = Environment("VELMAR_ODBC_SQLITE_DRIVER");
            if (driver.empty())
                GTEST_SKIP() << "no SQLite ODBC driver: VELMAR_ODBC_SQLITE_DRIVER is "
                                "not set (scripts/test registers it)";
            // ODBC allows a driver name to be put in braces. The file name target.db matters
            // beyond this line: ExpectIndependentReadBack and Client open the same path with
            // Python.
            connectionString_ = "DRIVER={" + driver + "};Database=" + folder_.File("target.db");
        } else {
            const std::string dsn = Environment("VELMAR_ODBC_PG_DSN");
            if (dsn.empty())
                GTEST_SKIP() << "no PostgreSQL data source: VELMAR_ODBC_PG_DSN is not "
                                "set (scripts/test registers it)";
            connectionString_ = "DSN=" + dsn;
            user_ = Environment("VELMAR_PG_USER");
            password_ = Environment("VELMAR_PG_PASSWORD");
        }
        // The credentials are joined on for the fixture's own connection and kept out of
        // connectionString_, because Export hands the writer the bare string with user name and
        // password as separate properties.
        connection_.SetConnectionString(connectionString_ +
                                        (user_.empty() ? "" : ";UID=" + user_ + ";PWD=" + password_));
        connection_.SetLoginPrompt(false);
        connection_.Open();
        // The view has to go first: PostgreSQL refuses to drop a table that a view still depends
        // on. On the server a relation outlives the test that made it, so a later test in the same
        // process would otherwise meet the old one.
        for (const char* drop : {"drop view if exists \"Export View\"", "drop table if exists \"Export Rows\""})
            Exec(drop);
    }
    // GoogleTest calls TearDown after a skipped SetUp as well, so this also runs on a connection
    // that was never opened.
    void TearDown() override { connection_.Close(); }

    // Whatever parameter is not exactly "sqlite" is treated as PostgreSQL, so a third database
    // would need its own branch wherever this is asked.
    bool IsSQLite() const { return GetParam() == "sqlite"; }
    // The texts name the table "Export Rows" and the view "Export View"; each
    // test process has its own, as tests run side by side on one server.
    std::string Named(std::string text) const {
        // With process id 4242 the text select * from "Export Rows" comes out as select * from
        // "Export Rows 4242", and "Export Rows.v" as "Export Rows 4242.v". Naming a text twice
        // would add the suffix twice, so callers pass plain texts to the methods that call Named
        // themselves.
        const std::string suffix = " " + std::to_string(::getpid());
        // The lower-case spelling is listed because the search is case-sensitive and one test
        // exports to "export rows"; without it that name would lack the suffix and miss its table.
        for (const std::string name : {"Export Rows", "export rows", "Export View"})
            for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + name.size()))
                text.insert(at + name.size(), suffix);
        return text;
    }
    // Runs a statement that returns no rows on the fixture's connection, adding the process suffix
    // itself.
    void Exec(const std::string& sql) {
        TADOQuery query(&connection_);
        query.SetSQL(Named(sql));
        query.ExecSQL();
    }
    // Reads a result through the ODBC driver, in the order the query gives it, with the values of
    // a row in the order of the selected columns. Client is the counterpart that bypasses the
    // driver.
    std::vector<std::vector<Value>> Rows(const std::string& sql) {
        TADOQuery query(&connection_);
        query.SetSQL(Named(sql));
        query.Open();
        std::vector<std::vector<Value>> rows;
        for (; !query.Eof(); query.Next()) {
            // The reference from emplace_back stays valid while the row is filled, since rows
            // grows again only at the next record.
            std::vector<Value>& row = rows.emplace_back();
            for (int i = 0; i < query.FieldCount(); ++i) row.push_back(query.Fields()[i]->Value());
        }
        return rows;
    }
    // Runs the writer once against the target. What the last run left in the statistic and the
    // messages is reset first, so a test can export in a loop and judge each run by itself. The
    // writer's Columns are not touched here; a test that sets them has to clear them between runs.
    void Export(TDataSet& dataSet, const std::string& tableName, TSMOptions options = {}) {
        writer_.Statistic = {};
        test::UseDataSet(writer_, dataSet);
        writer_.Options = options;
        // Added to whatever options the test asks for, because the tests read the outcome from the
        // recorded message as well as from the statistic.
        writer_.Options.Include(soShowMessage);
        // The target's ODBC connection string travels in FileName. The writer gets this string and
        // not connection_, so the fixture looks at the result from another connection.
        writer_.FileName = connectionString_;
        writer_.UserName = user_;
        writer_.Password = password_;
        // An empty name passes through Named unchanged, which the test of exports without a table
        // name relies on.
        writer_.TableName = Named(tableName);
        ui_.Messages.clear();
        writer_.Execute();
    }
    // The sample rows, each value compared as the column's type reads it back.
    void ExpectSampleRows(const std::vector<std::vector<Value>>& rows) {
        // Expected rows, columns and the rows read are matched by index alone, so the query handed
        // in has to list the sample columns in their declared order and the rows in the order they
        // were written.
        const test::ListDataSet::Rows expected = test::SampleRows();
        const auto columns = test::SampleColumns();
        // The sizes are asserted before the loops because the loops index both sides with the same
        // numbers.
        ASSERT_EQ(rows.size(), expected.size());
        for (std::size_t r = 0; r < rows.size(); ++r) {
            ASSERT_EQ(rows[r].size(), columns.size());
            for (std::size_t c = 0; c < columns.size(); ++c) {
                SCOPED_TRACE(testing::Message() << "row " << r + 1 << " column " << columns[c].Name);
                const Value& in = expected[r][c];
                const Value& out = rows[r][c];
                // A null has to come back as a null. The other direction is asserted below, so a
                // value lost on the way cannot pass as a zero or an empty text.
                if (in.IsNull()) {
                    EXPECT_TRUE(out.IsNull()) << out.AsString();
                    continue;
                }
                ASSERT_FALSE(out.IsNull());
                switch (columns[c].Type) {
                case ftInteger:
                case ftLargeint: EXPECT_EQ(out.AsLargeInt(), in.AsLargeInt()); break;
                // The column created for a boolean is an INTEGER, so true comes back as 1 and
                // false as 0.
                case ftBoolean: EXPECT_EQ(out.AsLargeInt(), in.AsBoolean() ? 1 : 0); break;
                case ftFloat: EXPECT_DOUBLE_EQ(out.AsFloat(), in.AsFloat()); break;
                case ftCurrency: EXPECT_EQ(out.AsCurrency(), in.AsCurrency()); break;
                case ftDate:
                case ftTime:
                // Date values count days, and a millisecond is about 1.16e-8 of a day. The
                // tolerance of 1e-8 thus absorbs rounding but still catches a value that is one
                // millisecond off.
                case ftDateTime: EXPECT_NEAR(out.AsDateTime(), in.AsDateTime(), 1e-8); break;
                case ftGraphic:
                    // On SQLite the query already returns the picture as lower-case hex text, so
                    // that side is compared as it is; converting it again would give the hex of
                    // the hex.
                    EXPECT_EQ(IsSQLite() ? out.AsString() : test::Hex(out.AsBytes()), test::Hex(in.AsBytes()));
                    break;
                default: EXPECT_EQ(out.AsString(), in.AsString()); break;
                }
            }
        }
    }

    // Names, 64-bit integers and pictures of the sample rows as the database's
    // own client reads them: one line per row, UTF-8 bytes and picture bytes in
    // hex, NULL for a null.
    void ExpectIndependentReadBack() {
        // Named is applied here because the name goes straight into the Python arguments and the
        // psql command, past Exec and Client, which would add the suffix.
        const std::string table = Named("Export Rows");
        test::CommandResult result;
        if (IsSQLite()) {
            // File and table are passed as arguments rather than pasted into the script, so a path
            // needs no Python quoting. Ordering by rowid gives the order of insertion in this
            // freshly filled table.
            result = test::RunPython("import sqlite3, sys\n"
                                     "h = lambda v: 'NULL' if v is None else (v.encode() if isinstance(v, "
                                     "str) else v).hex()\n"
                                     "for name, big, picture in sqlite3.connect(sys.argv[1]).execute(\n"
                                     "        'select NAME, BIG, PICTURE from \"%s\" order by rowid' % "
                                     "sys.argv[2]):\n"
                                     "    print('%s|%s|%s' % (h(name), 'NULL' if big is None else big, "
                                     "h(picture)))\n",
                                     {folder_.File("target.db"), table});
        } else {
            // The switches leave bare data to compare: -X ignores a start-up file, -A drops the
            // column padding and -t the header and footer. PGPASSWORD keeps psql from asking for a
            // password, and the UTF-8 locale fixes the client's encoding. Ordering by ctid follows
            // the physical place of the rows, which matches the order of insertion while nothing
            // was updated or deleted.
            result = test::RunCommand("LC_ALL=C.UTF-8 PGPASSWORD=" + test::ShellQuote(password_) + " psql -X -At -h " +
                                      Environment("VELMAR_PG_HOST") + " -p " + Environment("VELMAR_PG_PORT") + " -U " +
                                      test::ShellQuote(user_) + " -d " +
                                      test::ShellQuote(Environment("VELMAR_PG_DATABASE")) + " -c " +
                                      test::ShellQuote("select coalesce(encode(convert_to(\"NAME\", "
                                                       "'UTF8'), 'hex'), 'NULL') || '|' || "
                                                       "coalesce(\"BIG\"::text, 'NULL') || '|' || "
                                                       "coalesce(encode(\"PICTURE\", 'hex'), 'NULL') "
                                                       "from \"" +
                                                       table + "\" order by ctid"));
        }
        // Output of a failed client would only give a confusing mismatch, so the check ends here
        // and shows it. ASSERT leaves this method alone; the calling test goes on.
        ASSERT_EQ(result.ExitCode, 0) << result.Output;
        std::string expected;
        for (const std::vector<Value>& row : test::SampleRows()) {
            // An empty text stays one; empty bytes are stored as Null.
            auto hex = [](const Value& v, bool bytes) {
                const std::string s = v.IsNull() ? std::string() : bytes ? v.AsBytes() : v.AsString();
                return v.IsNull() || (bytes && s.empty()) ? std::string("NULL") : test::Hex(s);
            };
            expected += hex(row[10], false) + "|" + (row[1].IsNull() ? "NULL" : row[1].AsString()) + "|" +
                        hex(row[9], true) + "\n";
        }
        EXPECT_EQ(result.Output, expected);
    }

    // The rows of a query as the database's own client prints them: one line a
    // row, values between bars, NULL for a null; Python prints a double as repr()
    // does and bytes in hex.
    std::string Client(const std::string& sql) {
        // Bars and line ends separate values and rows without being escaped, and a text reading
        // NULL looks like a null. Queries on values that could hold such characters therefore have
        // to select them as hex or as bytes. An empty text prints as nothing and so stays distinct
        // from a null.
        test::CommandResult result;
        if (IsSQLite()) {
            result = test::RunPython("import sqlite3, sys\n"
                                     "text = lambda v: 'NULL' if v is None else v.hex() if isinstance(v, "
                                     "bytes) else repr(v) "
                                     "if isinstance(v, float) else str(v)\n"
                                     "for row in sqlite3.connect(sys.argv[1]).execute(sys.argv[2]):\n"
                                     "    print('|'.join(text(v) for v in row))\n",
                                     {folder_.File("target.db"), Named(sql)});
        } else {
            // Setting null=NULL matters because psql prints a null as nothing by default, which
            // would look the same as an empty text.
            result = test::RunCommand("LC_ALL=C.UTF-8 PGPASSWORD=" + test::ShellQuote(password_) +
                                      " psql -X -At -F '|' -P null=NULL -h " + Environment("VELMAR_PG_HOST") + " -p " +
                                      Environment("VELMAR_PG_PORT") + " -U " + test::ShellQuote(user_) + " -d " +
                                      test::ShellQuote(Environment("VELMAR_PG_DATABASE")) + " -c " +
                                      test::ShellQuote(Named(sql)));
        }
        // An ASSERT cannot be used in a function that returns a value, so a failed client is
        // recorded here and its output is returned all the same.
        EXPECT_EQ(result.ExitCode, 0) << result.Output;
        return result.Output;
    }
    // The names of a table's columns as the database lists them, between bars.
    std::string ColumnNames(const std::string& table) {
        // The name is placed in an SQL string literal, so it is compared with its exact case and
        // may not contain a single quote. Client adds the process suffix and leaves the line end
        // on, which is why the expected texts end in one.
        return Client(IsSQLite() ? "select group_concat(name, '|') from pragma_table_info('" + table + "')"
                                 : "select string_agg(column_name, '|' order by "
                                   "ordinal_position) from "
                                   "information_schema.columns where table_name = '" +
                                       table + "'");
    }

    // Members are destroyed in reverse order, so being declared first keeps the folder with the
    // SQLite file until the writer and the connection are gone.
    test::TempFolder folder_;
    // Records the messages a run shows. Export empties the list before a run, so afterwards it
    // holds those of the last run.
    test::RecordingUserInterface ui_;
    // connectionString_ is read again at each Export. A test may change it after SetUp to send the
    // writer elsewhere while connection_ stays on the original target.
    std::string connectionString_, user_, password_;
    // Used by the tests to prepare and inspect tables.
    TADOConnection connection_;
    // One writer serves all exports of a test, so settings that Export does not assign, such as
    // Columns, carry over from run to run.
    TDBExportToADO writer_;
};

TEST_P(ADOWriterTest, EverySampleValueReadsBackFromTheTable) {
    // An empty setup leaves the table to the writer.
    const std::string pgOwnTable = "create table \"Export Rows\" (\"ID\" integer, \"BIG\" bigint, "
                                   "\"AMOUNT\" double precision, "
                                   "\"PRICE\" numeric(19,4), \"ACTIVE\" integer, \"DAY\" date, \"CLOCK\" "
                                   "time(3), \"STAMP\" timestamp(3), "
                                   "\"NOTE\" text, \"PICTURE\" bytea, \"NAME\" varchar(40))";
    // PostgreSQL gets a second round with a table of its own types, among them double precision,
    // time(3) and bytea, to show that values fit columns the writer did not choose. Its columns
    // follow the sample's order because rows are appended by position.
    const std::vector<std::string> setups =
        IsSQLite() ? std::vector<std::string>{""} : std::vector<std::string>{"", pgOwnTable};
    for (const std::string& setup : setups) {
        SCOPED_TRACE(setup.empty() ? "table created by the writer" : setup);
        // Without the drop the second round would append to the first round's table and find twice
        // the rows.
        Exec("drop table if exists \"Export Rows\"");
        if (!setup.empty()) Exec(setup);
        auto dataSet = test::OpenSampleDataSet();
        Export(*dataSet, "Export Rows");
        // Asserted before reading back, with the first recorded message as the explanation, since
        // a failed run may have left no table at all.
        ASSERT_EQ(writer_.Statistic.Result, erCompleted) << (ui_.Messages.empty() ? "" : ui_.Messages[0].Text);
        ExpectIndependentReadBack();
        // The SQLite driver reads a column typed IMAGE as text: its own hex() shows
        // the stored bytes.
        ExpectSampleRows(Rows(IsSQLite() ? "select ID, BIG, AMOUNT, PRICE, ACTIVE, DAY, CLOCK, STAMP, NOTE, "
                                           "case when PICTURE is null then null else lower(hex(PICTURE)) "
                                           "end, "
                                           "NAME from \"Export Rows\" order by rowid"
                                         : "select * from \"Export Rows\" order by ctid"));
    }
}

// A time stamp or time of day as the client prints it, with exactly three
// places of seconds.
std::string Milliseconds(const std::string& text, std::size_t secondsEnd) {
    // A null, or a text too short to reach the seconds, is returned as it is, so the comparison
    // fails showing what the client printed.
    if (text == "NULL" || text.size() < secondsEnd) return text;
    std::string fraction;
    if (text.size() > secondsEnd && text[secondsEnd] == '.')
        for (std::size_t at = secondsEnd + 1; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]));
             ++at)
            fraction += text[at];
    // Pads or cuts to three digits. With the seconds ending at 8, "12:30:05" becomes
    // "12:30:05.000", "12:30:05.25" becomes "12:30:05.250" and "12:30:05.1234" becomes
    // "12:30:05.123". The databases differ in how many trailing zeros they print, and this evens
    // that out.
    fraction.resize(3, '0');
    return text.substr(0, secondsEnd) + "." + fraction;
}

// A decimal text (digits, a point, up to four places) as the currency value it
// writes; nullopt otherwise.
std::optional<std::int64_t> TenThousandths(const std::string& text) {
    // Works on the digits and not through a double, which could not hold large amounts to the last
    // place. "-1.5" has the places "5", is padded to "-15000" and gives -15000;
    // "922337203685477.5807" gives the largest 64-bit integer.
    const std::size_t point = text.find('.');
    const std::string places = point == std::string::npos ? "" : text.substr(point + 1);
    // This test also guards the padding below: with more than four places, 4 - places.size() would
    // wrap around to a huge unsigned count.
    if (places.size() > 4 || text.find_first_of("eE") != std::string::npos) return std::nullopt;
    const std::string digits = text.substr(0, point) + places + std::string(4 - places.size(), '0');
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars stops at the first character it cannot use, so the end is compared too. Without
    // that "12x" followed by the padding would be read as 12. A number beyond 64 bits is reported
    // through the error code.
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

// Sends the difficult values through a table the writer creates and compares what the database's
// own client prints. The standard is exact equality apart from the decimals SQLite cannot hold.
TEST_P(ADOWriterTest, HardValuesReadBackExactlyThroughTheDatabasesOwnClient) {
    auto dataSet = test::OpenAdversarialDataSet();
    Export(*dataSet, "Export Rows");
    ASSERT_EQ(writer_.Statistic.Result, erCompleted) << (ui_.Messages.empty() ? "" : ui_.Messages[0].Text);
    // A value replaced by a null would be counted here, so zero means the nulls found below have
    // to come from the source or from empty bytes.
    EXPECT_EQ(writer_.Statistic.ValuesNotWritten, 0);
    // The names in UTF-8, every one whole.
    std::string names;
    for (const auto& column : test::AdversarialColumns()) names += (names.empty() ? "" : "|") + column.Name;
    EXPECT_EQ(ColumnNames("Export Rows"), names + "\n");

    // This column's name has to be quoted as an SQL identifier before it can be put into the
    // queries, in which the other names are written out by hand.
    const std::string named = QuoteSQLIdentifier(test::AdversarialColumnName, true);
    // Texts are fetched as hex, or on SQLite as blobs that Client prints in hex, because a bar or
    // a line break inside one would upset the splitting below. The selected columns are a subset
    // in an order of their own, so the position in a line differs from the index in the source
    // row.
    const std::string output = Client(IsSQLite() ? "select ID, BIG, REAL, MONEY, STAMP, CLOCK, BIN, cast(TEXT as "
                                                   "blob), cast(" +
                                                       named + " as blob) from \"Export Rows\" order by rowid"
                                                 : "select \"ID\", \"BIG\", \"REAL\", \"MONEY\", \"STAMP\", "
                                                   "\"CLOCK\", encode(\"BIN\", 'hex'), "
                                                   "encode(convert_to(\"TEXT\", 'UTF8'), 'hex'), encode(convert_to(" +
                                                       named + ", 'UTF8'), 'hex') from \"Export Rows\" order by ctid");
    const test::ListDataSet::Rows rows = test::AdversarialRows();
    std::istringstream lines(output);
    std::string line;
    for (const auto& row : rows) {
        // Lines are paired with source rows in order; running out of lines means rows were lost,
        // and the whole output is shown.
        ASSERT_TRUE(std::getline(lines, line)) << output;
        SCOPED_TRACE(line);
        std::vector<std::string> got;
        // Splits at the bars and keeps empty values. The condition includes at == line.size(), so
        // "a|" yields "a" and an empty last value; after the last piece bar equals the size, at
        // becomes one more, and the loop ends.
        for (std::size_t at = 0, bar; at <= line.size(); at = bar + 1) {
            bar = std::min(line.find('|', at), line.size());
            got.push_back(line.substr(at, bar - at));
        }
        // Guards the fixed indexes below.
        ASSERT_EQ(got.size(), 9u);
        // Gives the form the client prints: hex for a value and NULL for a null. Empty bytes are
        // expected as NULL, since the writer stores them so, while an empty text is expected as
        // nothing between its bars.
        auto text = [](const Value& v, bool bytes = false) {
            if (v.IsNull()) return std::string("NULL");
            const std::string s = bytes ? v.AsBytes() : v.AsString();
            return bytes && s.empty() ? std::string("NULL") : test::Hex(s);
        };
        EXPECT_EQ(got[0], row[0].IsNull() ? "NULL" : row[0].AsString());
        EXPECT_EQ(got[1], row[2].IsNull() ? "NULL" : std::to_string(row[2].AsLargeInt()));
        if (row[3].IsNull()) {
            EXPECT_EQ(got[2], "NULL");
        } else {
            // The printed number is turned back into a double and compared without a tolerance, so
            // a column or a driver that drops even the last bit is noticed.
            EXPECT_EQ(std::strtod(got[2].c_str(), nullptr), row[3].AsFloat()) << got[2];
        }
        // SQLite keeps a decimal as a double: only the values a double holds to
        // four places come back whole.
        const std::int64_t money = row[5].IsNull() ? 0 : row[5].AsCurrency().Scaled;
        if (row[5].IsNull()) {
            EXPECT_EQ(got[3], "NULL");
        } else if (!IsSQLite() || (money > -(std::int64_t{1} << 50) && money < (std::int64_t{1} << 50))) {
            EXPECT_EQ(TenThousandths(got[3]), money) << got[3];
        }
        // 19 is the length of a date with hours, minutes and seconds, and so the place where a
        // fraction would start; for the time of day below it is 8. In the format texts nn stands
        // for minutes.
        EXPECT_EQ(Milliseconds(got[4], 19),
                  row[6].IsNull() ? "NULL" : FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", row[6].AsDateTime()));
        EXPECT_EQ(Milliseconds(got[5], 8),
                  row[8].IsNull() ? "NULL" : FormatDateTime("hh:nn:ss.zzz", row[8].AsDateTime()));
        EXPECT_EQ(got[6], text(row[11], true));
        EXPECT_EQ(got[7], text(row[9]));
        EXPECT_EQ(got[8], text(row[12]));
    }
}

TEST_P(ADOWriterTest, InfinitiesGoWhereTheColumnHoldsThemAndAreLeftEmptyAndCountedWhereNot) {
    // PostgreSQL's decimals of a given precision hold no infinity; SQLite keeps
    // one in any column.
    Exec(IsSQLite() ? "create table \"Export Rows\" (\"ID\" integer, \"REAL\" "
                      "decimal(30,4))"
                    : "create table \"Export Rows\" (\"ID\" integer, \"REAL\" "
                      "numeric(30,4))");
    // Finite values stand before and after the infinities, so the result also shows that the run
    // went on past them.
    const double inf = std::numeric_limits<double>::infinity();
    auto dataSet = test::OpenDataSet({{"ID", ftInteger}, {"REAL", ftFloat}}, {{1, 1.5}, {2, inf}, {3, -inf}, {4, 2.5}});
    Export(*dataSet, "Export Rows");
    ASSERT_EQ(writer_.Statistic.Result, erCompleted) << (ui_.Messages.empty() ? "" : ui_.Messages[0].Text);
    // Both infinities are counted on PostgreSQL. Their rows are still written, with a null in
    // place of the value, and the run counts as completed.
    const int notWritten = IsSQLite() ? 0 : 2;
    EXPECT_EQ(writer_.Statistic.ValuesNotWritten, notWritten);
    if (notWritten) {
        EXPECT_THAT(ui_.Messages.at(0).Text, HasSubstr("2 values could not be written"));
    }
    const std::string stored = Client("select \"REAL\" from \"Export Rows\" order by \"ID\"");
    // The same finite value prints differently: SQLite holds 1.5 as a double, while numeric(30,4)
    // shows its four places as 1.5000.
    EXPECT_EQ(stored, IsSQLite() ? "1.5\ninf\n-inf\n2.5\n" : "1.5000\nNULL\nNULL\n2.5000\n");
}

// An empty text reads back as an empty text, not as Null, where the column holds
// texts; a column that holds none stores Null and counts the text as not written.
TEST_P(ADOWriterTest, EmptyTextsStayEmptyTextsWhereTheColumnHoldsThemAndAreCountedWhereNot) {
    struct Case {
        std::string setup; // empty: the writer creates the table
        std::string stored;
        int notWritten;
    };
    // In the second table CODE is an integer column. The empty codes of rows 1 and 3 become nulls
    // and make the count of 2; row 2 was null at the source and is not counted.
    const Case cases[] = {
        {"", "1||\n2|NULL|NULL\n3|x|\n", 0},
        {"create table \"Export Rows\" (\"ID\" integer, \"NAME\" varchar(20), \"CODE\" integer)",
         "1||NULL\n2|NULL|NULL\n3|x|NULL\n", 2},
    };
    // The rows hold an empty text, a null and an ordinary text in NAME, so a writer that confuses
    // the first two would change the stored result.
    auto dataSet = test::OpenDataSet({{"ID", ftInteger}, {"NAME", ftString, 20}, {"CODE", ftString, 20}},
                                     {{1, "", ""}, {2, Value::Null(), Value::Null()}, {3, "x", ""}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setup.empty() ? "table created by the writer" : c.setup);
        Exec("drop table if exists \"Export Rows\"");
        if (!c.setup.empty()) Exec(c.setup);
        Export(*dataSet, "Export Rows", {soUseFieldNameAsCaption});
        ASSERT_EQ(writer_.Statistic.Result, erCompleted) << (ui_.Messages.empty() ? "" : ui_.Messages[0].Text);
        EXPECT_EQ(writer_.Statistic.ValuesNotWritten, c.notWritten);
        // The run shows a single message even when values were left out, and its text tells which
        // of the two outcomes it was.
        ASSERT_EQ(ui_.Messages.size(), 1u);
        EXPECT_THAT(ui_.Messages[0].Text,
                    HasSubstr(c.notWritten ? std::to_string(c.notWritten) + " values could not be written"
                                           : "successfully generated"));
        EXPECT_EQ(Client("select \"ID\", \"NAME\", \"CODE\" from \"Export Rows\" order by \"ID\""), c.stored);
    }
}

// Money past the currency range, as a float or as the exact text of a decimal, has no currency value for
// the table's money column: each is left empty and counted, and the run goes on. Where the column requires
// a value, the row is left out and its values counted (the SQLite ODBC driver does not tell which columns
// require one: its table refuses the row, which fails the run naming it).
TEST_P(ADOWriterTest, MoneyPastTheCurrencyRangeIsLeftEmptyAndCounted) {
    struct Case {
        std::string setup; // empty: the writer creates the table
        std::string stored; // by SQLite, by the server
        std::string serverStored;
        int notWritten;
    };
    // The counts are in values, not rows. In the created table the two amounts out of range are
    // lost, which makes 2. With the NOT NULL column rows 2 and 3 are left out whole, and their ID
    // and MONEY together make 4.
    const Case cases[] = {
        {"", "1|-1.5\n2|NULL\n3|NULL\n4|12345.6789\n", "1|-1.5000\n2|NULL\n3|NULL\n4|12345.6789\n", 2},
        {"create table \"Export Rows\" (\"ID\" integer, \"MONEY\" numeric(19,4) not null)", "1|-1.5\n4|12345.6789\n",
         "1|-1.5000\n4|12345.6789\n", 4},
    };
    // A currency ends at 922337203685477.5807, the largest 64-bit integer in ten-thousandths. Row
    // 2 passes that by a few hundredths as a float, and row 3 about a hundredfold as a text. Rows
    // 1 and 4 are in range and frame them.
    auto dataSet = test::OpenDataSet({{"ID", ftInteger}, {"MONEY", ftCurrency}}, {{1, Value(Currency{-15000})},
                                                                                  {2, Value(922337203685477.625)},
                                                                                  {3, Value("92233720368547758.07")},
                                                                                  {4, Value(Currency{123456789})}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setup.empty() ? "table created by the writer" : c.setup);
        // Leaves the NOT NULL case to the server, so the SQLite text of that case is not compared.
        if (!c.setup.empty() && IsSQLite()) continue;
        Exec("drop table if exists \"Export Rows\"");
        if (!c.setup.empty()) Exec(c.setup);
        Export(*dataSet, "Export Rows");
        ASSERT_EQ(writer_.Statistic.Result, erCompleted) << (ui_.Messages.empty() ? "" : ui_.Messages[0].Text);
        EXPECT_EQ(writer_.Statistic.ValuesNotWritten, c.notWritten);
        EXPECT_EQ(Client("select \"ID\", \"MONEY\" from \"Export Rows\" order by \"ID\""),
                  IsSQLite() ? c.stored : c.serverStored);
    }
}

// A value its field's declared kind does not describe (SQLite keeps any value in any column) has no place in
// the created table's column of that kind: it is left empty and counted, and the run goes on.
TEST_P(ADOWriterTest, StoredValuesOfAnotherKindAreLeftEmptyAndCounted) {
    // Row 2 holds a text in the integer field, a plain integer in the date field and a text in the
    // boolean field; row 3 adds an empty text in the date field. These are the four values counted
    // below. The null in row 3 is no loss and does not count.
    auto dataSet = test::OpenDataSet({{"ID", ftInteger}, {"N", ftLargeint}, {"AT", ftDateTime}, {"OK", ftBoolean}},
                                     {{1, Value(std::int64_t{5}), Value::FromDateTime(45293.5), true},
                                      {2, Value("abc"), Value(std::int64_t{1700000000}), Value("yes")},
                                      {3, Value::Null(), Value(""), false}});
    Export(*dataSet, "Export Rows");
    ASSERT_EQ(writer_.Statistic.Result, erCompleted) << (ui_.Messages.empty() ? "" : ui_.Messages[0].Text);
    EXPECT_EQ(writer_.Statistic.ValuesNotWritten, 4);
    // For AT and OK the query asks just whether something is stored, which spares the expected
    // text the ways the two clients print a date.
    EXPECT_EQ(Client("select \"ID\", \"N\", case when \"AT\" is null then 'none' else 'some' end, "
                     "case when \"OK\" is null then 'none' else 'some' end from \"Export Rows\" order by \"ID\""),
              "1|5|some|some\n2|NULL|none|none\n3|NULL|none|some\n");
}

// Checks how a target name is split: an unquoted point separates schema and table even when the
// table's name has a space, while inside double quotes the point belongs to the name.
TEST_P(ADOWriterTest, QualifiedQuotedAndReservedNamesNameWhatTheySay) {
    const std::string schema = IsSQLite() ? "main" : "public";
    struct Case {
        std::string tableName; // as the user writes it
        std::string stored; // the table the rows are found in
    };
    const Case cases[] = {
        {schema + ".Export Rows", "Export Rows"},
        // The second run finds the table by its parts and appends to it.
        {schema + ".Export Rows", "Export Rows"},
        {"\"Export Rows.v\"", "Export Rows.v"},
    };
    // SetUp does not know this table, so the test removes it both before and after itself;
    // otherwise it would stay on the server and a repeated run would count two rows.
    Exec("drop table if exists \"Export Rows.v\"");
    // Both column names are SQL keywords, so creating the table and inserting into it work only if
    // the writer quotes them.
    auto dataSet = test::OpenDataSet({{"ORDER", ftInteger}, {"DATE", ftDate}}, {{1, Value::FromDateTime(45000)}});
    int runs = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tableName);
        Export(*dataSet, c.tableName);
        ASSERT_EQ(writer_.Statistic.Result, erCompleted) << (ui_.Messages.empty() ? "" : ui_.Messages[0].Text);
        // The first two cases share a table and find one row and then two, which proves that the
        // second run appended. The table with the point in its name is filled once.
        const int expected = c.stored == "Export Rows" ? ++runs : 1;
        EXPECT_EQ(Client("select count(*) from \"" + c.stored + "\" where \"ORDER\" = 1"),
                  std::to_string(expected) + "\n");
        EXPECT_EQ(ColumnNames(c.stored), "ORDER|DATE\n");
    }
    Exec("drop table if exists \"Export Rows.v\"");
}

// With an empty table name the writer has to take the name from the text of the source's query and
// create that table in the target.
TEST_P(ADOWriterTest, WithoutATableNameTheRowsGoToTheTableTheSourceQueryReads) {
    // The source is a SQLite file even when the target is PostgreSQL, so this variable is needed
    // in both runs and the PostgreSQL run skips without it.
    const std::string driver = Environment("VELMAR_ODBC_SQLITE_DRIVER");
    if (driver.empty()) GTEST_SKIP() << "no SQLite ODBC driver for the source";
    TADOConnection source;
    // Another file than the target's, so the row found in the target can have come there only
    // through the export.
    source.SetConnectionString("DRIVER={" + driver + "};Database=" + folder_.File("source.db"));
    source.SetLoginPrompt(false);
    source.Open();
    TADOQuery query(&source);
    for (const std::string sql :
         {"create table \"Export Rows\" (\"ID\" integer)", "insert into \"Export Rows\" values (7)"}) {
        query.SetSQL(Named(sql));
        query.ExecSQL();
    }
    // The condition is there to show that the table's name is picked out of a statement that goes
    // on after it.
    query.SetSQL(Named("select \"ID\" from \"Export Rows\" where \"ID\" > 0"));
    query.Open();
    Export(query, "");
    ASSERT_EQ(writer_.Statistic.Result, erCompleted) << (ui_.Messages.empty() ? "" : ui_.Messages[0].Text);
    EXPECT_EQ(Client("select \"ID\" from \"Export Rows\""), "7\n");
    // The query reads through source, so it is closed before its connection.
    query.Close();
    source.Close();
}

TEST_P(ADOWriterTest, ColumnsAreNamedByFieldNameOrCaptionAsTheOptionSays) {
    struct Case {
        TSMOptions options;
        std::string names;
    };
    // Without the option the captions name the columns; with it the field names do, although
    // captions are set.
    const Case cases[] = {{{}, "Number|Full Name\n"}, {{soUseFieldNameAsCaption}, "ID|NAME\n"}};
    auto dataSet = test::OpenDataSet({{"ID", ftInteger}, {"NAME", ftString, 20}}, {{1, "one"}});
    for (const Case& c : cases) {
        // An existing table is appended to and keeps its column names, so the second round needs a
        // new one to show its own.
        Exec("drop table if exists \"Export Rows\"");
        // Needed from the second round on, because the writer still holds the columns added in the
        // first.
        writer_.Columns.Clear();
        for (const auto& [field, caption] : {std::pair{"ID", "Number"}, std::pair{"NAME", "Full Name"}}) {
            TSMEColumn& column = writer_.Columns.Add();
            column.FieldName = field;
            column.Title.Caption = caption;
            column.Width = 20;
        }
        Export(*dataSet, "Export Rows", c.options);
        ASSERT_EQ(writer_.Statistic.Result, erCompleted) << (ui_.Messages.empty() ? "" : ui_.Messages[0].Text);
        EXPECT_EQ(ColumnNames("Export Rows"), c.names);
    }
}

// Looks at the created table from two sides: the statement SQLite recorded for it and the values
// it gives back.
TEST_P(ADOWriterTest, CreatedTableHasQuotedNamesAndTypesThatHoldTheValues) {
    const std::string longText(1000, 'w');
    // The values are picked to break a poor column type. 9007199254740993 is 2^53 + 1, which a
    // double would round to 9007199254740992, and NOTE is declared 2000 wide, past the 255 a
    // VARCHAR gets, so it has to become TEXT. The first name holds double quotes, which must
    // arrive unchanged.
    auto dataSet = test::OpenDataSet(
        {{"ID", ftInteger, 0, true}, {"Full Name", ftString, 30}, {"BIG", ftLargeint}, {"NOTE", ftString, 2000}},
        {{1, "Ann \"the\" First", std::int64_t{9007199254740993}, longText}, {2, Value::Null(), Value::Null(), "x"}});
    Export(*dataSet, "Export Rows", {soUseFieldNameAsCaption});
    ASSERT_EQ(writer_.Statistic.Result, erCompleted) << (ui_.Messages.empty() ? "" : ui_.Messages[0].Text);
    // SQLite keeps the text of the CREATE TABLE statement in sqlite_master, so the exact spelling,
    // double spaces included, can be compared there.
    if (IsSQLite()) {
        EXPECT_EQ(Rows("select sql from sqlite_master where name = 'Export Rows'").at(0).at(0).AsString(),
                  Named("CREATE TABLE \"Export Rows\" ( \"ID\" INTEGER NOT NULL,  "
                        "\"Full Name\" VARCHAR(30) NULL,  "
                        "\"BIG\" BIGINT NULL,  \"NOTE\" TEXT NULL)"));
    }
    const auto rows = Rows("select \"ID\", \"Full Name\", \"BIG\", \"NOTE\" from "
                           "\"Export Rows\" order by \"ID\"");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][1].AsString(), "Ann \"the\" First");
    EXPECT_EQ(rows[0][2].AsLargeInt(), 9007199254740993);
    EXPECT_EQ(rows[0][3].AsString(), longText);
    EXPECT_TRUE(rows[1][1].IsNull());
    EXPECT_TRUE(rows[1][2].IsNull());
}

TEST_P(ADOWriterTest, AnExistingTableIsAppendedToByPosition) {
    // The column names differ from those of the exported fields, so the values can find their
    // place by position alone. EXTRA has no counterpart in the source and has to stay null in the
    // new rows.
    Exec("create table \"Export Rows\" (\"N\" integer, \"LABEL\" varchar(20), "
         "\"EXTRA\" varchar(5))");
    Exec("insert into \"Export Rows\" values (1, 'before', 'kept')");
    auto dataSet = test::OpenDataSet({{"ID", ftInteger}, {"NAME", ftString, 20}}, {{2, "second"}, {3, "third"}});
    // Written in lower case although the table was created with capitals: the writer has to find
    // it regardless of case. A new table under this name would leave a single row in the one read
    // below.
    Export(*dataSet, "export rows");
    ASSERT_EQ(writer_.Statistic.Result, erCompleted) << (ui_.Messages.empty() ? "" : ui_.Messages[0].Text);
    const auto rows = Rows("select \"N\", \"LABEL\", \"EXTRA\" from \"Export Rows\" order by \"N\"");
    // Three rows mean that the one already there was kept and both new ones were added.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1][1].AsString(), "second");
    EXPECT_EQ(rows[2][0].AsLargeInt(), 3);
    EXPECT_TRUE(rows[2][2].IsNull());
}

TEST_P(ADOWriterTest, AViewOfTheNameIsAppendedToNotCreated) {
    if (IsSQLite()) GTEST_SKIP() << "SQLite views take no rows";
    Exec("create table \"Export Rows\" (\"N\" integer, \"LABEL\" varchar(20))");
    // The rows are read from the table beneath the view, so finding one there shows that the
    // insert went through the view.
    Exec("create view \"Export View\" as select * from \"Export Rows\"");
    auto dataSet = test::OpenDataSet({{"ID", ftInteger}, {"NAME", ftString, 20}}, {{7, "through the view"}});
    Export(*dataSet, "Export View");
    ASSERT_EQ(writer_.Statistic.Result, erCompleted) << (ui_.Messages.empty() ? "" : ui_.Messages[0].Text);
    const auto rows = Rows("select \"N\", \"LABEL\" from \"Export Rows\"");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][1].AsString(), "through the view");
}

// A SELECT statement in place of a table name chooses the table and the columns to fill. The
// exported columns go to the listed ones in the order of the list, whatever the table's own order.
TEST_P(ADOWriterTest, RowsGoThroughASelectStatementIntoTheColumnsItLists) {
    const std::string schema = IsSQLite() ? "main" : "public";
    struct Case {
        std::string statement;
        bool nameFirst; // the exported columns are NAME, ID instead of ID, NAME
    };
    // The unquoted n and label have to match the columns N and LABEL regardless of case, even on
    // PostgreSQL, which itself would fold them to lower case and not find them. The forms with a
    // star list three columns for two exported ones; the last, EXTRA, is then left null.
    const Case cases[] = {
        {"select \"N\", \"LABEL\" from \"Export Rows\"", false},
        {"SELECT \"LABEL\", \"N\" FROM \"Export Rows\"", true},
        // Rows the statement would not show go in all the same.
        {"select r.\"N\", r.\"LABEL\" from " + schema + ".\"Export Rows\" r where r.\"N\" < 0 order by r.\"N\"", false},
        {"select n, label from \"Export Rows\"", false},
        {"select * from \"Export Rows\"", false},
        {"Select t.* From \"Export Rows\" t", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        Exec("drop table if exists \"Export Rows\"");
        Exec("create table \"Export Rows\" (\"N\" integer, \"LABEL\" varchar(20), \"EXTRA\" varchar(5))");
        Exec("insert into \"Export Rows\" values (1, 'before', 'kept')");
        // The source's column order follows the statement's list. In the case that lists LABEL
        // first, pairing by the table's order would try to put a text into N.
        auto dataSet =
            c.nameFirst ? test::OpenDataSet({{"NAME", ftString, 20}, {"ID", ftInteger}}, {{"second", 2}, {"third", 3}})
                        : test::OpenDataSet({{"ID", ftInteger}, {"NAME", ftString, 20}}, {{2, "second"}, {3, "third"}});
        Export(*dataSet, c.statement);
        ASSERT_EQ(writer_.Statistic.Result, erCompleted) << (ui_.Messages.empty() ? "" : ui_.Messages[0].Text);
        // The same result is expected of all cases: the old row untouched, two new ones, and a
        // null in the column that got no value.
        EXPECT_EQ(Client("select \"N\", \"LABEL\", \"EXTRA\" from \"Export Rows\" order by \"N\""),
                  "1|before|kept\n2|second|NULL\n3|third|NULL\n");
    }
}

TEST_P(ADOWriterTest, AStatementThatIsNotOneTablesRowsIsRefusedAndNothingIsWritten) {
    struct Case {
        std::string statement;
        std::string message;
    };
    // Each statement breaks one condition, and the message has to name that one. The last is a
    // valid reading of one table but lists too few columns to take the two exported.
    const Case cases[] = {
        {"select \"N\", \"LABEL\" from \"Export Rows\" union select \"N\", \"LABEL\" from \"Export Rows\"",
         "this one combines queries"},
        {"select distinct \"N\", \"LABEL\" from \"Export Rows\"", "this one selects distinct rows"},
        {"select \"N\", \"LABEL\" from \"Export Rows\" group by \"N\", \"LABEL\"", "this one groups its rows"},
        {"select a.\"N\", b.\"LABEL\" from \"Export Rows\" a join \"Export Rows\" b on b.\"N\" = a.\"N\"",
         "this one joins tables"},
        {"select * from (select \"N\", \"LABEL\" from \"Export Rows\") d", "this one reads a derived table"},
        {"select \"N\" + 1, \"LABEL\" from \"Export Rows\"", "not a column"},
        {"select \"N\", \"N\" from \"Export Rows\"", "this one lists the column N twice"},
        {"select \"N\", \"NOTE\" from \"Export Rows\"",
         "this one lists the column NOTE, which the table \"Export Rows\" does not have"},
        {"select \"N\", \"LABEL\" from \"Export Gone\"",
         "this one reads the table \"Export Gone\", which does not exist"},
        {"select \"N\" from \"Export Rows\"",
         "The statement lists 1 columns of the table \"Export Rows\", fewer than the 2 exported"},
    };
    // Created once for all cases: since a refused statement must write nothing, the table still
    // has its single row for the next one.
    Exec("create table \"Export Rows\" (\"N\" integer, \"LABEL\" varchar(20))");
    Exec("insert into \"Export Rows\" values (1, 'before')");
    auto dataSet = test::OpenDataSet({{"ID", ftInteger}, {"NAME", ftString, 20}}, {{2, "second"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        Export(*dataSet, c.statement);
        EXPECT_EQ(writer_.Statistic.Result, erFailed);
        ASSERT_EQ(ui_.Messages.size(), 1u);
        // The expected text gets the process suffix too, because the messages quote the table's
        // name as it is in the database. Export Gone is not a name that Named changes, so it reads
        // the same on both sides.
        EXPECT_THAT(ui_.Messages[0].Text, HasSubstr(Named(c.message)));
        EXPECT_EQ(Client("select \"N\", \"LABEL\" from \"Export Rows\""), "1|before\n");
    }
}

// Covers a run that fails before writing and one that fails midway. Either way it has to report
// once, restore the source and let go of its connection.
TEST_P(ADOWriterTest, FailuresStopTheRunAndAreReported) {
    struct Case {
        std::string setup;
        std::string tableName;
        std::string message;
    };
    // The order counts: the check after the loop looks at the message of the last case, the one
    // that fails at row 2 with a row already written.
    const Case cases[] = {
        {"", "select * from \"Export Rows\"", "this one reads the table \"Export Rows\", which does not exist"},
        {"create table \"Export Rows\" (\"N\" integer)", "Export Rows", "fewer than the 2 exported"},
        {"create table \"Export Rows\" (\"N\" integer not null, \"LABEL\" "
         "varchar(20))",
         "Export Rows", "Row 2 could not be written to the table Export Rows"},
    };
    // The server's sessions of the writer's own application name show whether the
    // run left its connection open.
    const std::string application = "velmar-export-" + std::to_string(::getpid());
    // psqlODBC hands pqopt on to libpq, which sets the session's application name. connection_ was
    // opened in SetUp with the earlier string, so the fixture's own session does not carry this
    // name and is not counted.
    if (!IsSQLite()) connectionString_ += ";pqopt={application_name=" + application + "}";
    const std::string sessions = "select count(*) from pg_stat_activity where application_name = '" + application + "'";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tableName + " " + c.setup);
        Exec("drop table if exists \"Export Rows\"");
        if (!c.setup.empty()) Exec(c.setup);
        // The null ID in row 2 meets the NOT NULL column of the third case. The row before it is
        // valid and written; the one after it shows where the run has to stop.
        auto dataSet = test::OpenDataSet({{"ID", ftInteger}, {"NAME", ftString, 20}},
                                         {{1, "ok"}, {Value::Null(), "no id"}, {3, "after"}});
        // Moves to the third record before the export, so that RecNo() being 3 afterwards shows
        // the position was restored, not merely left at the start.
        dataSet->Last();
        Export(*dataSet, c.tableName);
        EXPECT_EQ(writer_.Statistic.Result, erFailed);
        // The source is given back as the run found it.
        EXPECT_FALSE(dataSet->ControlsDisabled());
        EXPECT_EQ(dataSet->RecNo(), 3);
        if (!IsSQLite()) {
            // A server process ends a moment after its client has gone.
            std::int64_t open = 0;
            // Waits up to 100 times 50 ms, about five seconds, for the session to disappear. The
            // count is taken before each sleep, so a session already gone costs no wait.
            for (int attempt = 0; attempt < 100 && (open = Rows(sessions).at(0).at(0).AsLargeInt()) != 0; ++attempt)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            EXPECT_EQ(open, 0);
        }
        ASSERT_EQ(ui_.Messages.size(), 1u);
        EXPECT_THAT(ui_.Messages[0].Text, HasSubstr(Named(c.message)));
    }
    // The message list still holds the third case here: row 1 was written before row 2 failed,
    // hence one row.
    EXPECT_THAT(ui_.Messages[0].Text, HasSubstr("(1 rows before it were written)"));
}

TEST_P(ADOWriterTest, AnUnreachableSourceFailsTheRun) {
    auto dataSet = test::OpenSampleDataSet();
    // Changes just what the writer is given; connection_ stays open on the real target, which
    // SetUp reached.
    connectionString_ = "DSN=velmar_no_such_source";
    // Gives the writer an empty user name on PostgreSQL as well, as it already has on SQLite.
    user_.clear();
    Export(*dataSet, "Export Rows");
    EXPECT_EQ(writer_.Statistic.Result, erFailed);
    EXPECT_EQ(ui_.Messages.size(), 1u);
}

// The parameter doubles as the ending of the test's name, which GoogleTest limits to letters,
// digits and underscores. The spelling "sqlite" is the one IsSQLite compares with.
INSTANTIATE_TEST_SUITE_P(Sources, ADOWriterTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& testInfo) { return testInfo.param; });

} // namespace
} // namespace velmar
