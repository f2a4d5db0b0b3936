#include "SQLiteRows.h"
#include "SQLiteTrees.h"

#include "dialects/RoundTrip.h"
#include "rtl/Exception.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <regex>
#include <span>
#include <string>
#include <vector>

namespace velmar::test {
namespace {

// A database with rows in every table the queries read, an attached database of its own, and REGEXP and
// MATCH as functions (SQLite reads both operators as calls of functions it does not define itself).
class FixtureDatabase {
public:
    FixtureDatabase() {
        sqlite3_open(":memory:", &db_);
        sqlite3_create_function(db_, "regexp", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &Regexp, nullptr,
                                nullptr);
        sqlite3_create_function(db_, "match", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &Match, nullptr, nullptr);
        for (const char* statement : {
                 "attach database ':memory:' as \"Other Db\"",
                 "create table customer (id integer primary key, name text, city text, score real)",
                 "create table \"order line\" (id integer primary key, customer integer references customer, "
                 "amount numeric, note text)",
                 "create table \"Other Db\".\"odd \"\"name\"\"\" (k integer, v text)",
                 "insert into customer values (1, 'alice', 'Oslo', 3.5), (2, 'Bob', 'oslo', null), "
                 "(3, 'carol', 'Rome', 7), (4, 'dave_x', null, 1.25), (5, 'Eve', 'Paris', 7)",
                 "insert into \"order line\" values (1, 1, 10, 'first'), (2, 1, 25.5, null), (3, 3, 7, 'a%b'), "
                 "(4, 5, 100, 'big'), (5, 9, 1, 'orphan')",
                 "insert into \"Other Db\".\"odd \"\"name\"\"\" values (1, 'one'), (3, 'three')",
             })
            Exec(statement);
    }
    ~FixtureDatabase() { sqlite3_close(db_); }
    FixtureDatabase(const FixtureDatabase&) = delete;
    FixtureDatabase& operator=(const FixtureDatabase&) = delete;

    void Exec(const char* sql) const { ASSERT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }

    // Each row's values as text, "NULL" for null, one row per line; the error text when the query fails.
    std::vector<std::string> Rows(const std::string& sql) const { return SQLiteRows(db_, sql); }

private:
    static std::string Text(sqlite3_value* value) {
        const unsigned char* text = sqlite3_value_text(value);
        return text ? reinterpret_cast<const char*>(text) : "";
    }
    // x REGEXP y calls regexp(y, x).
    static void Regexp(sqlite3_context* context, int /*count*/, sqlite3_value** values) {
        sqlite3_result_int(context, std::regex_search(Text(values[1]), std::regex(Text(values[0]))) ? 1 : 0);
    }
    // x MATCH y calls match(y, x): here, whether x holds y.
    static void Match(sqlite3_context* context, int /*count*/, sqlite3_value** values) {
        sqlite3_result_int(context, Text(values[1]).find(Text(values[0])) != std::string::npos ? 1 : 0);
    }

    sqlite3* db_ = nullptr;
};

// Queries over every node family and SQLite's own clauses; each reads rows of the fixture.
const char* const kQueries[] = {
    "SELECT id, name FROM customer ORDER BY id LIMIT 2",
    "SELECT id FROM customer ORDER BY id LIMIT 2 OFFSET 1",
    "SELECT id FROM customer ORDER BY id LIMIT 1, 2",
    "SELECT name FROM customer ORDER BY name COLLATE NOCASE DESC",
    "SELECT name FROM customer ORDER BY name COLLATE [binary], id",
    "SELECT city FROM customer ORDER BY city COLLATE rtrim DESC, name COLLATE \"NOCASE\" LIMIT 4",
    "SELECT name FROM customer WHERE name GLOB '[a-c]*' ORDER BY id",
    "SELECT name FROM customer WHERE name NOT GLOB '*e' ORDER BY id",
    "SELECT name FROM customer WHERE name REGEXP '^[A-Z]' ORDER BY id",
    "SELECT note FROM \"order line\" WHERE note MATCH 'ig'",
    "SELECT name FROM customer WHERE name LIKE '%!_%' ESCAPE '!'",
    "SELECT note FROM \"order line\" WHERE note NOT LIKE 'a!%%' ESCAPE '!' ORDER BY id",
    "SELECT CAST(score AS integer), CAST(customer.id AS text) || 'x', CAST('12.5' AS numeric(10, 2)), "
    "CAST(amount AS varchar(3)) FROM customer, \"order line\" WHERE customer.id = \"order line\".customer",
    "SELECT CASE city WHEN 'Oslo' THEN 1 WHEN 'Rome' THEN 2 ELSE 0 END, "
    "CASE WHEN score > 5 OR score IS NULL THEN 'high' ELSE 'low' END FROM customer ORDER BY id",
    "SELECT name FROM customer UNION SELECT note FROM \"order line\" ORDER BY 1",
    "SELECT city FROM customer UNION ALL SELECT city FROM customer EXCEPT SELECT 'Rome' ORDER BY 1 DESC LIMIT 3",
    "SELECT id FROM customer INTERSECT SELECT customer FROM \"order line\" ORDER BY 1",
    "SELECT q.n, q.c FROM (SELECT city AS c, count(*) AS n FROM customer GROUP BY city "
    "ORDER BY n DESC LIMIT 2) AS q ORDER BY q.c",
    "SELECT name, (SELECT sum(amount) FROM \"order line\" o WHERE o.customer = c.id) FROM customer c ORDER BY id",
    "SELECT name FROM customer WHERE EXISTS (SELECT 1 FROM \"order line\" WHERE customer = customer.id) ORDER BY 1",
    "SELECT name FROM customer WHERE id IN (SELECT customer FROM \"order line\") AND id NOT IN (3, 4) ORDER BY 1",
    "SELECT name FROM customer WHERE id BETWEEN 2 AND 4 AND score NOT BETWEEN 2 AND 4",
    "SELECT id FROM customer WHERE score ISNULL OR city NOTNULL AND city IS NOT NULL ORDER BY id",
    "SELECT id, -score, +id, ~ id, id % 3 * 2 / 1, id & 6 | 1, id << 2 >> 1, id || name FROM customer",
    "SELECT id FROM customer WHERE id == 1 OR id != 2 AND id <> 3 AND NOT id >= 4 ORDER BY id",
    "SELECT city, count(*), count(DISTINCT score), total(score), group_concat(name, ';'), max(id), min(id), "
    "avg(score) FROM customer GROUP BY city HAVING count(*) >= 1 ORDER BY city",
    "SELECT DISTINCT city FROM customer ORDER BY 1",
    "SELECT ALL upper(name), lower(name), length(name), substr(name, 2, 2), coalesce(city, 'none'), "
    "ifnull(score, -1), typeof(score), abs(-id), round(score, 1), replace(name, 'a', 'A') FROM customer",
    "SELECT c.name, o.amount FROM customer c LEFT OUTER JOIN \"order line\" o ON o.customer = c.id ORDER BY 1, 2",
    "SELECT c.name, o.amount FROM customer AS c INNER JOIN \"order line\" AS o ON o.customer = c.id ORDER BY 2",
    "SELECT count(*) FROM customer CROSS JOIN \"order line\"",
    "SELECT count(*) FROM customer, \"order line\" JOIN customer AS c2 ON c2.id = \"order line\".customer",
    "SELECT c.name FROM (customer c JOIN \"order line\" o ON o.customer = c.id) ORDER BY o.id",
    "SELECT main.customer.id, rowid, oid, _rowid_ FROM main.customer ORDER BY 1",
    "SELECT v FROM \"Other Db\".\"odd \"\"name\"\"\" WHERE k IN (SELECT id FROM main.customer) ORDER BY k",
    "SELECT [name], \"city\" FROM [customer] WHERE [id] < 3 ORDER BY 1",
    "SELECT 1, 1.5, 0x10, 'it''s', NULL, .5e1",
    "SELECT value FROM json_each('[1, 2, 3]') AS j WHERE value > 1",
    "SELECT date('2001-02-03', '+1 day'), strftime('%Y', '2001-02-03')",
    "SELECT id FROM customer WHERE (id = 1 OR id = 2) AND (city = 'Oslo' OR score IS NULL) ORDER BY id",
};

// Whether rows in another order are the same result: only a query that orders its rows fixes their order.
bool Ordered(const std::string& sql) { return sql.find("ORDER BY") != std::string::npos; }

class SQLiteMeaningTest : public ::testing::TestWithParam<Layout> {};

// Every query read and written in the layout runs in SQLite and gives the rows the original text gives.
TEST_P(SQLiteMeaningTest, WrittenTextGivesTheSameRows) {
    const FixtureDatabase database;
    SQLiteTrees trees;
    for (const char* query : kQueries) {
        SCOPED_TRACE(query);
        std::vector<std::string> expected = database.Rows(query);
        ASSERT_FALSE(expected.empty());
        ASSERT_FALSE(expected.front().starts_with("error")) << expected.front();
        const TastNodeHandle tree = trees.Parse(TacParseEntry::SelectStatement, Utf8ToUtf16(query));
        const std::string written = Utf16ToUtf8(WriteInLayout(GetParam(), *tree));
        SCOPED_TRACE(written);
        std::vector<std::string> rows = database.Rows(written);
        if (!Ordered(query)) {
            std::sort(expected.begin(), expected.end());
            std::sort(rows.begin(), rows.end());
        }
        EXPECT_EQ(rows, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, SQLiteMeaningTest, ::testing::ValuesIn(kLayouts), LayoutTestName);

// Texts of odd literals, numbers and characters, each read as SQLite reads it or refused as SQLite refuses it.
const char* const kJudgedTexts[] = {
    "SELECT X'53514C', x'0a' || 'b', X'' FROM customer WHERE id = 1",
    "SELECT X 'ab' FROM (SELECT 1 AS x)",
    "SELECT X'5'",
    "SELECT x'zz'",
    "SELECT 1a FROM customer",
    "SELECT 1.5e3x",
    "SELECT .5a",
    "SELECT 1$",
    "SELECT 12_000",
    "SELECT 0x1g",
    "SELECT 1\xef\xbc\x9b",
    "SELECT 1 \xef\xbc\x9b",
    "SELECT ?928 IS NULL, ? IS NULL",
    "SELECT ? 928",
    "SELECT ?/**/928",
    "SELECT name FROM customer NATURAL JOIN \"order line\" ON 1",
    "SELECT name FROM customer NATURAL",
    "SELECT id natural FROM customer",
    "SELECT natural.id AS natural FROM customer AS natural ORDER BY 1",
    "SELECT 1\x01",
    "SELECT 1\x0b",
    "SELECT\x0c"
    "1\t+\r\n2",
    "SELECT name\x7f FROM customer",
    "SELECT $ y",
    "SELECT : p",
    "SELECT $a(b c)",
    "SELECT @p IS NULL, :p1 IS NULL, $a::b(c) IS NULL, $y$z IS NULL",
    "SELECT `id`, `name` FROM `customer` ORDER BY `id`",
    "SELECT `id FROM customer",
    "SELECT * FROM (VALUES (1, 2), (3, NULL))",
    "SELECT 1 WHERE 1 IN (VALUES (1))",
    "SELECT values FROM customer",
    "SELECT ~1, ~id, -~id, ~~id, ~(id + 1) FROM customer WHERE ~id < -1 ORDER BY id",
    "SELECT id~1 FROM customer",
    "SELECT ~ FROM customer",
};

class SQLiteVerdictTest : public ::testing::TestWithParam<Layout> {};

// SQLite's own prepare is the judge: the dialect reads what SQLite prepares and refuses what it refuses, and a
// text it reads gives SQLite's rows after the round trip.
TEST_P(SQLiteVerdictTest, DialectReadsWhatSQLitePreparesAndTheWrittenTextGivesItsRows) {
    const FixtureDatabase database;
    SQLiteTrees trees;
    for (const char* query : kJudgedTexts) {
        SCOPED_TRACE(query);
        const std::vector<std::string> expected = database.Rows(query);
        const bool prepared = expected.empty() || !expected.front().starts_with("error");
        const std::u16string text = Utf8ToUtf16(query);
        bool read = true;
        try {
            trees.Parse(TacParseEntry::SelectStatement, text);
        } catch (const Exception&) {
            read = false;
        }
        ASSERT_EQ(read, prepared) << (prepared ? "" : expected.front());
        if (!read) continue;
        const std::string written = Utf16ToUtf8(CheckRoundTrip(trees, GetParam(), {text.c_str()}));
        EXPECT_EQ(database.Rows(written), expected) << written;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, SQLiteVerdictTest, ::testing::ValuesIn(kLayouts), LayoutTestName);

// Each query is read, and the text each printer of the context writes of it gets SQLite's answer to the query,
// rows or error.
void ExpectEveryPrinterAnswersAsTheQuery(std::span<const char* const> queries) {
    const FixtureDatabase database;
    SQLiteTrees trees;
    for (const char* query : queries) {
        SCOPED_TRACE(query);
        const TastNodeHandle tree = trees.Parse(TacParseEntry::SelectStatement, Utf8ToUtf16(query));
        ASSERT_TRUE(tree);
        for (TSQLBuilderFast* printer : {&trees.Context.DefaultPrinter(), &trees.Context.QuotedPrinter(),
                                         &trees.Context.UnquotedPrinter(), &trees.Context.ExpandedPrinter()}) {
            const std::string written = Utf16ToUtf8(NodeCast<TastNode>(*tree).GetSQLText(*printer));
            EXPECT_EQ(database.Rows(written), database.Rows(query)) << written;
        }
    }
}

// SQLite reads a bracketed name as a name wherever it stands, and answers "no such column" where none has it; in
// double quotes such a name would be the string, and bare a number or another word.
const char* const kBracketedNames[] = {
    "SELECT -[85] + 79",
    "SELECT [85], [1e5]",
    "SELECT name FROM customer WHERE city = [Oslo]",
    "SELECT name FROM customer WHERE id IN ([85], 1)",
    "SELECT [select] FROM customer",
    "SELECT [name] AS [the name] FROM [customer] ORDER BY [id]",
    "SELECT c.[name] FROM customer AS [c] WHERE [c].[id] = 1",
};

// Every printer of the context, the one that quotes every name and the one that quotes none among them, writes a
// text that SQLite answers as it answers the original, rows or error.
TEST(SQLitePrintersTest, BracketedNamesStayNamesInEveryPrinter) {
    ExpectEveryPrinterAnswersAsTheQuery(kBracketedNames);
}

// Texts whose every printer once changed SQLite's answer: a name that names no column was quoted in the double
// quotes SQLite reads as a string there, a parameter was written as a name, TRUE and FALSE were quoted, a VALUES
// list read as a call, and ~ before a value was read as part of a name. Backquotes are a name wherever they stand,
// as brackets are.
const char* const kPrintedInEveryPrinter[] = {
    "SELECT x FROM (SELECT 1 AS a)",
    "SELECT name FROM customer WHERE city = \"Oslo\" ORDER BY id",
    "SELECT `name`, c.`city` FROM `customer` AS `c` WHERE `c`.`id` < 3 ORDER BY `c`.`id`",
    "SELECT `nope` FROM customer",
    "SELECT $y IS NULL, :p IS NULL, @p IS NULL, ?1 IS NULL, ? IS NULL, :1 IS NULL, $a::b(c) IS NULL",
    "SELECT name FROM customer WHERE id = $y OR $y IS NULL ORDER BY id",
    "SELECT TRUE, FALSE, NULL, true + 1 FROM customer WHERE id = 1",
    "SELECT * FROM (VALUES (1, 2), (3, 4))",
    "SELECT column2 FROM (VALUES (1, 'a'), (2, 'b')) AS v WHERE v.column1 > 1",
    "SELECT 1 WHERE 1 IN (VALUES (1))",
    "SELECT name FROM customer WHERE id NOT IN (VALUES (1), (3)) ORDER BY id",
    "SELECT id FROM customer WHERE id < 3 UNION VALUES (7), (1)",
    "SELECT ~1, ~id, ~~id, -~id FROM customer WHERE ~id < -1 ORDER BY id",
};

// Each printer of the context writes a text that SQLite answers as it answers the original, rows or error.
TEST(SQLitePrintersTest, NamesParametersAndValuesKeepTheirMeaningInEveryPrinter) {
    ExpectEveryPrinterAnswersAsTheQuery(kPrintedInEveryPrinter);
}

// A name that only quotes can write keeps them in the printers that quote: in backquotes, which SQLite reads as a
// name where double quotes that name nothing would be a string.
const char* const kNamesNeedingQuotes[] = {
    "SELECT `amount` FROM `order line` WHERE `id` = 2",
    "SELECT `k` FROM `Other Db`.`odd \"name\"` ORDER BY 1",
    "SELECT `missing one` FROM customer",
    "SELECT [order line].note, \"order line\".amount FROM \"order line\" WHERE id = 1",
};

TEST(SQLitePrintersTest, NamesNeedingQuotesAreNamesInThePrintersThatQuote) {
    const FixtureDatabase database;
    SQLiteTrees trees;
    for (const char* query : kNamesNeedingQuotes) {
        SCOPED_TRACE(query);
        const TastNodeHandle tree = trees.Parse(TacParseEntry::SelectStatement, Utf8ToUtf16(query));
        ASSERT_TRUE(tree);
        for (TSQLBuilderFast* printer : {&trees.Context.DefaultPrinter(), &trees.Context.QuotedPrinter()}) {
            const std::string written = Utf16ToUtf8(NodeCast<TastNode>(*tree).GetSQLText(*printer));
            EXPECT_EQ(database.Rows(written), database.Rows(query)) << written;
        }
    }
}

} // namespace
} // namespace velmar::test
