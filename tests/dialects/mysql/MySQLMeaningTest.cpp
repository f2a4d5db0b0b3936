#include "MySQLTrees.h"
#include "dialects/ServerMeaningTest.h"
#include "dialects/mysql/MySQLSyntaxProvider.h"
#include "querybuilder/QueryBuilder.h"
#include "rtl/Unicode.h"

#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velmar::test {
namespace {

// The words the server reads as its own function only with the '(' right after them (the words its IGNORE_SPACE
// mode frees), then words it reads as its own function after a blank too. The test that calls them makes each
// also the name of a stored function, which a blank or a quoted name calls instead.
constexpr const char16_t* kCalledWords[] = {
    u"ADDDATE",   u"BIT_AND", u"BIT_OR",      u"BIT_XOR",     u"CAST",     u"COUNT",
    u"CURDATE",   u"CURTIME", u"DATE_ADD",    u"DATE_SUB",    u"EXTRACT",  u"GROUP_CONCAT",
    u"MAX",       u"MID",     u"MIN",         u"NOW",         u"POSITION", u"SESSION_USER",
    u"STD",       u"STDDEV",  u"STDDEV_POP",  u"STDDEV_SAMP", u"SUBDATE",  u"SUBSTR",
    u"SUBSTRING", u"SUM",     u"SYSTEM_USER", u"TRIM",        u"VARIANCE", u"VAR_POP",
    u"VAR_SAMP",  u"AVG",     u"CONVERT",     u"SYSDATE",     u"CONCAT",   u"LEFT",
};

// Every main-road text and the text the tree writes back give the same rows on the MariaDB test server, in
// every layout.
class MySQLMeaningTest : public ServerMeaningTest {
protected:
    void SetUp() override {
        std::string whyNot;
        if (!Connect("MariaDB", whyNot)) GTEST_SKIP() << whyNot;
        metadata_.OpenSQL(u"select get_lock('velmar_mysql_meaning_tests', 120)");
        Drop();
        for (const char16_t* statement : {
                 u"create table mymeaning_customer (id integer primary key, name varchar(20), city varchar(20), "
                 u"score decimal(6,2))",
                 u"create table `mymeaning order line` (id integer primary key, customer integer, amount "
                 u"decimal(8,2))",
                 u"insert into mymeaning_customer values (1, 'alice', 'Oslo', 3.5), (2, 'Bob', 'oslo', null), "
                 u"(3, 'carol', 'Rome', 7), (4, 'dave', null, 1.25), (5, 'Eve', 'Paris', 7)",
                 u"insert into `mymeaning order line` values (1, 1, 10), (2, 1, 25.5), (3, 3, 7), (4, 5, 100), "
                 u"(5, 9, 1)",
             })
            metadata_.ExecSQLChecked(statement);
    }
    void TearDown() override {
        if (!connection_.Connected()) return;
        Drop();
        metadata_.OpenSQL(u"select release_lock('velmar_mysql_meaning_tests')");
    }
    void Drop() {
        for (const char16_t* statement :
             {u"drop table if exists mymeaning_customer", u"drop table if exists `mymeaning order line`"})
            metadata_.ExecSQLChecked(statement);
        for (const char16_t* word : kCalledWords)
            metadata_.ExecSQLChecked(u"drop function if exists `" + std::u16string(word) + u"`");
    }

    // How many of the texts the dialect reads write back, in some layout, a text that the server runs otherwise:
    // with other rows, or at all where it refuses the text read. Each such text is a failure of its own.
    int MeaningChanges(std::span<const std::u16string> texts) {
        int changed = 0;
        for (const std::u16string& text : texts) {
            TastNodeHandle tree;
            try {
                tree = trees_.Parse(TacParseEntry::SelectStatement, text);
            } catch (const std::exception&) {
                continue;
            }
            const std::optional<std::vector<std::string>> read = RowsIfRead(text);
            for (const Layout& layout : kLayouts) {
                const std::u16string written = WriteInLayout(layout, *tree);
                if (RowsIfRead(written) == read) continue;
                ADD_FAILURE() << Utf16ToUtf8(text) << " is written back as " << Utf16ToUtf8(written);
                ++changed;
                break;
            }
        }
        return changed;
    }

    MySQLTrees trees_;
};

TEST_F(MySQLMeaningTest, RoundTrippedTextsGiveTheSameRows) { ExpectSameRowsInEveryLayout(trees_, kMySQLMainRoadTexts); }

// Digits before a name character: a name to the server, or a number before an alias, as the characters say.
constexpr const char16_t* kNumbersAndNames[] = {
    u"SELECT 3_000_000, 12abc FROM (SELECT 7 AS 3_000_000, 8 AS 12abc) AS d",
    u"SELECT 0x1g, 0X1F, 0b FROM (SELECT 1 AS 0x1g, 2 AS 0X1F, 3 AS 0b) AS d",
    u"SELECT 1e1a, 1.5b, 0b101 + 0, 0x41 + 0 FROM mymeaning_customer WHERE id = 1",
};

TEST_F(MySQLMeaningTest, DigitsBeforeANameCharacterKeepTheirReading) {
    ExpectSameRowsInEveryLayout(trees_, kNumbersAndNames);
}

// Calls of the built-in SUM and of a stored function of the same name, which the server tells apart by the blank
// or comment before the '('.
constexpr const char16_t* kBuiltInOrStored[] = {
    u"SELECT SUM (89), SUM(89), sum/**/(2), Sum  (score) FROM mymeaning_customer WHERE id = 1",
    u"SELECT SUM(id), SUM (COUNT(*)) FROM mymeaning_customer",
};

// Executable comments, whose text the server runs.
constexpr const char16_t* kExecutableComments[] = {
    u"SELECT /*! 1 + */ 2, /*!50000 3 + */ 4, /*M! 5 */ FROM mymeaning_customer WHERE id = 1",
    u"SELECT id FROM mymeaning_customer /*!WHERE id > 3 */ ORDER BY id",
};

TEST_F(MySQLMeaningTest, TheTextOfAnExecutableCommentKeepsItsMeaning) {
    ExpectSameRowsInEveryLayout(trees_, kExecutableComments);
}

TEST_F(MySQLMeaningTest, ABlankBeforeTheArgumentsKeepsTheStoredFunction) {
    metadata_.ExecSQLChecked(u"create function sum (x integer) returns integer return x + 1000");
    ExpectSameRowsInEveryLayout(trees_, kBuiltInOrStored);
}

// Each called word with and without a blank before the '(' and with the arguments of the forms the server and
// the dialect know.
std::vector<std::u16string> SpacedCallTexts() {
    std::vector<std::u16string> texts;
    for (const char16_t* word : kCalledWords)
        for (const char16_t* blank : {u"", u" "})
            for (const char16_t* arguments :
                 {u"(score)", u"(ALL score)", u"(DISTINCT score)", u"(*)", u"(score AS SIGNED)", u"(name, 2)",
                  u"(name USING utf8mb4)", u"(YEAR FROM '2001-02-03')"})
                texts.push_back(u"SELECT " + std::u16string(word) + blank + arguments +
                                u" FROM mymeaning_customer WHERE id = 1");
    return texts;
}

// A quoted word before a string is a name and the string its alias; a blank after an x or a b leaves a name too.
const std::vector<std::u16string> kWordsBeforeStrings = {
    u"SELECT `_utf8` 'abc', `_binary` 'd', `_latin1` \"e\" FROM (SELECT 1 AS `_utf8`, 2 AS `_binary`, 3 AS "
    u"`_latin1`) AS d",
    u"SELECT `utf8mb4` 'f', `DATE` '2001-02-03' FROM (SELECT 4 AS utf8mb4, 5 AS `date`) AS d",
    u"SELECT x '41', b '0101', X  '4142', B\n'1' FROM (SELECT 1 AS x, 2 AS b) AS d",
    u"SELECT x/**/'41' FROM (SELECT 1 AS x) AS d",
    u"SELECT id FROM mymeaning_customer WHERE name <> x '41' OR name = b '01' ORDER BY id",
    u"SELECT 1 + x '41', b '1' + 0 FROM (SELECT 1 AS x, 2 AS b) AS d",
    u"SELECT N'abc', n 'd', utf8mb4 'e', `N` 'f' FROM (SELECT 1 AS n, 2 AS utf8mb4) AS d",
    u"SELECT id FROM mymeaning_customer WHERE name <> N'x' AND name <> utf8mb4 'y' ORDER BY id",
    u"SELECT x'41', b'0101' + 0, _utf8mb4'g', _binary 'h' FROM mymeaning_customer WHERE id = 1",
};

TEST_F(MySQLMeaningTest, BlanksBeforeBracketsAndQuotedWordsKeepTheirMeaning) {
    for (const char16_t* word : kCalledWords)
        metadata_.ExecSQLChecked(u"create function `" + std::u16string(word) +
                                 u"` (x decimal(6,2)) returns decimal(10,2) return x + 1000");
    const int calls = MeaningChanges(SpacedCallTexts());
    const int strings = MeaningChanges(kWordsBeforeStrings);
    RecordProperty("changed calls", calls);
    RecordProperty("changed strings", strings);
}

// ORDER BY items that name the column of one of two sources that share the column's name, or an output
// column's alias that is also a source's column name.
constexpr const char16_t* kSortKeysOfTwoSources[] = {
    u"SELECT c.id, l.id AS line, l.amount FROM mymeaning_customer c JOIN `mymeaning order line` l "
    u"ON l.customer = c.id ORDER BY c.id DESC, l.amount",
    u"SELECT c.score AS customer, l.id FROM mymeaning_customer c JOIN `mymeaning order line` l "
    u"ON l.customer = c.id ORDER BY customer DESC, l.id",
};

TEST_F(MySQLMeaningTest, TheQueryBuildersTextSortsByTheSameColumns) {
    TacMYSQLSyntaxProvider mysql;
    TacQueryBuilder builder;
    builder.SetSyntaxProvider(&mysql);
    builder.SetMetadataProvider(&metadata_);
    builder.ReloadMetadata();
    for (const char16_t* text : kSortKeysOfTwoSources) {
        builder.SetQueryText(text);
        const std::u16string written = builder.QueryText();
        EXPECT_EQ(Rows(written), Rows(text)) << Utf16ToUtf8(written);
    }
    builder.SetMetadataProvider(nullptr);
    builder.SetSyntaxProvider(nullptr);
}

} // namespace
} // namespace velmar::test
