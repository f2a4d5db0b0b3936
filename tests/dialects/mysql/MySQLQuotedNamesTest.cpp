// The MariaDB test server judges whether a text and the text its tree writes back mean the same: both give the
// same rows, or both fail with the same error. Without the server only the dialect's side is checked.
#include "MySQLTrees.h"

#include "dialects/BuiltinProbe.h"
#include "dialects/KeywordProbe.h"
#include "dialects/PrintedTexts.h"
#include "dialects/ServerMeaningTest.h"
#include "dialects/mysql/MySQLDialect.h"
#include "drivers/ZDriver.h"

#include <gtest/gtest.h>

#include <regex>
#include <span>
#include <string>
#include <vector>

namespace velmar::test {
namespace {

class MySQLQuotedNamesTest : public ServerMeaningTest {
protected:
    void SetUp() override {
        std::string whyNot;
        if (!Connect("MariaDB", whyNot)) {
            whyNot_ = whyNot;
            return;
        }
        connected_ = true;
        // Temporary tables belong to this session alone.
        for (const char16_t* statement : {
                 u"create temporary table qn_customer (id integer, `current_date` varchar(10), `~i` integer, "
                 u"`a``b` varchar(5), `Mixed` integer, `now` integer)",
                 u"create temporary table `table` (x integer)",
                 u"create temporary table t (a integer)",
                 u"create temporary table qn_dated (id integer, `date` date, a datetime, b datetime, `second` "
                 u"integer)",
                 u"insert into qn_dated values (1, '2001-02-03', '2001-01-01 10:00:00', '2001-03-04 12:30:15', 30), "
                 u"(2, '1999-12-31', '2000-02-28 23:59:59', '2000-03-01 00:00:01', 5)",
                 u"insert into qn_customer values (1, 'then', 5, 'q', 1, 7), (2, 'now', 6, 'r', 2, 8)",
                 u"insert into `table` values (10)",
             })
            metadata_.ExecSQLChecked(statement);
    }

    // The rows of the statement, or the server's error message without the statement it quotes.
    std::vector<std::string> Outcome(const std::string& sql) {
        try {
            return Rows(Utf8ToUtf16(sql));
        } catch (const Exception& e) {
            const std::string message = e.what();
            const std::size_t from = message.rfind("Message:");
            return {"error: " + (from == std::string::npos ? message : message.substr(from))};
        }
    }

    // Each printer writes each case as it says, and where the server runs, each written text gives the rows of
    // the original, or fails as the original does.
    void ExpectPrintersKeepTheMeaning(std::span<const PrintedCase> cases) {
        ExpectPrintedTexts(trees_, cases);
        if (!connected_) return;
        for (const PrintedCase& c : cases) {
            const std::vector<std::string> original = Outcome(Utf16ToUtf8(c.Text));
            for (const char16_t* written : {c.IfNeeded, c.EveryName, c.NoName})
                EXPECT_EQ(Outcome(Utf16ToUtf8(written)), original) << Utf16ToUtf8(written);
        }
    }

    bool connected_ = false;
    std::string whyNot_;
    MySQLTrees trees_;
};

// A name is written bare only where the server reads the bare text as the same name: never one of its keywords
// or of the functions it parses itself, whatever the dialect's grammar makes of them, nor a text that is no name
// bare. An empty name keeps its quotes: the server takes it as an alias and refuses it elsewhere.
const QuotedNameCase kQuotedNames[] = {
    {"SELECT `current_date` FROM qn_customer", "Select `current_date` From qn_customer"},
    {"SELECT id AS `add` FROM qn_customer", "Select id As `add` From qn_customer"},
    {"SELECT x FROM `table`", "Select x From `table`"},
    {"SELECT `now` FROM qn_customer", "Select `now` From qn_customer"},
    {"SELECT `~i`, `a``b` FROM qn_customer", "Select `~i`, `a``b` From qn_customer"},
    {"SELECT `Mixed`, `id` FROM qn_customer AS `c`", "Select Mixed, `id` From qn_customer As c"},
    {"SELECT id AS `` FROM qn_customer", "Select id As `` From qn_customer"},
    {"SELECT `` FROM qn_customer", "Select `` From qn_customer"},
    {"SELECT `count`(id) FROM qn_customer", "Select `count`(id) From qn_customer"},
};

TEST_F(MySQLQuotedNamesTest, QuotedNamesKeepTheirMeaning) {
    for (const QuotedNameCase& c : kQuotedNames) {
        const std::u16string written = CheckRoundTrip(trees_, kQuotedNamesLayout, {Utf8ToUtf16(c.Text).c_str()});
        EXPECT_EQ(Utf16ToUtf8(written), c.Written);
        if (connected_) {
            EXPECT_EQ(Outcome(Utf16ToUtf8(written)), Outcome(c.Text)) << c.Text;
        }
    }
}

// DATE, TIME and TIMESTAMP before a string make a date or time wherever a value stands, a select item included,
// and a string after the literal is its alias; the literal's word is never quoted. A column named date stays a
// column.
const PrintedCase kTypedLiterals[] = {
    {u"SELECT date '1999-01-08'", u"Select date'1999-01-08'", u"Select date'1999-01-08'", u"Select date'1999-01-08'"},
    {u"SELECT date '1999-01-18' '1999-01-18'", u"Select date'1999-01-18' '1999-01-18'",
     u"Select date'1999-01-18' '1999-01-18'", u"Select date'1999-01-18' '1999-01-18'"},
    {u"SELECT TIME '10:00' 't', timestamp \"2001-01-01 10:00\" AS ts, DATE'2001-02-03'",
     u"Select TIME'10:00' 't', timestamp\"2001-01-01 10:00\" As ts, DATE'2001-02-03'",
     u"Select TIME'10:00' 't', timestamp\"2001-01-01 10:00\" As `ts`, DATE'2001-02-03'",
     u"Select TIME'10:00' 't', timestamp\"2001-01-01 10:00\" As ts, DATE'2001-02-03'"},
    {u"SELECT id FROM qn_dated WHERE date = DATE '2001-02-03' OR a > timestamp '2001-01-01 00:00:00'",
     u"Select id From qn_dated Where date = DATE'2001-02-03' Or a > timestamp'2001-01-01 00:00:00'",
     u"Select id From `qn_dated` Where `date` = DATE'2001-02-03' Or `a` > timestamp'2001-01-01 00:00:00'",
     u"Select id From qn_dated Where date = DATE'2001-02-03' Or a > timestamp'2001-01-01 00:00:00'"},
    {u"SELECT DateDiff(date '2001-03-01', DATE '2001-02-01'), Hour(time '10:00') h, "
     u"date '2001-01-01' < date '2001-01-02' 'earlier'",
     u"Select DateDiff(date'2001-03-01', DATE'2001-02-01'), Hour(time'10:00') h, date'2001-01-01' < date'2001-01-02' "
     u"'earlier'",
     u"Select DateDiff(date'2001-03-01', DATE'2001-02-01'), Hour(time'10:00') `h`, date'2001-01-01' < "
     u"date'2001-01-02' 'earlier'",
     u"Select DateDiff(date'2001-03-01', DATE'2001-02-01'), Hour(time'10:00') h, date'2001-01-01' < date'2001-01-02' "
     u"'earlier'"},
    {u"SELECT date, qn_dated.date, date AS d FROM qn_dated ORDER BY date",
     u"Select date, qn_dated.date, date As d From qn_dated Order By date",
     u"Select `date`, `qn_dated`.`date`, `date` As `d` From `qn_dated` Order By `date`",
     u"Select date, qn_dated.date, date As d From qn_dated Order By date"},
    {u"SELECT date 'x'", u"Select date'x'", u"Select date'x'", u"Select date'x'"},
};

TEST_F(MySQLQuotedNamesTest, DateAndTimeLiteralsKeepTheirMeaning) { ExpectPrintersKeepTheMeaning(kTypedLiterals); }

// The calls the server parses itself with one of its words as an argument: the unit of TIMESTAMPDIFF and
// TIMESTAMPADD, the kind of GET_FORMAT, the field of EXTRACT, the character set of CONVERT and the type of CAST
// stay bare; a column of the same name elsewhere, and the arguments of another database's function of the same
// name, are names.
const PrintedCase kKeywordArguments[] = {
    {u"SELECT TimestampDiff(SECOND, a, b), TimestampAdd(MINUTE, 1, a) FROM qn_dated ORDER BY id",
     u"Select TimestampDiff(SECOND, a, b), TimestampAdd(MINUTE, 1, a) From qn_dated Order By id",
     u"Select TimestampDiff(SECOND, `a`, `b`), TimestampAdd(MINUTE, 1, `a`) From `qn_dated` Order By id",
     u"Select TimestampDiff(SECOND, a, b), TimestampAdd(MINUTE, 1, a) From qn_dated Order By id"},
    {u"SELECT TimestampDiff(microsecond, a, b), TimestampDiff(hour, a, b), TimestampDiff(day, a, b), "
     u"TimestampDiff(week, a, b), TimestampDiff(month, a, b), TimestampDiff(quarter, a, b), "
     u"TimestampDiff(year, a, b) FROM qn_dated ORDER BY id",
     u"Select TimestampDiff(microsecond, a, b), TimestampDiff(hour, a, b), TimestampDiff(day, a, b), "
     u"TimestampDiff(week, a, b), TimestampDiff(month, a, b), TimestampDiff(quarter, a, b), "
     u"TimestampDiff(year, a, b) From qn_dated Order By id",
     u"Select TimestampDiff(microsecond, `a`, `b`), TimestampDiff(hour, `a`, `b`), TimestampDiff(day, `a`, `b`), "
     u"TimestampDiff(week, `a`, `b`), TimestampDiff(month, `a`, `b`), TimestampDiff(quarter, `a`, `b`), "
     u"TimestampDiff(year, `a`, `b`) From `qn_dated` Order By id",
     u"Select TimestampDiff(microsecond, a, b), TimestampDiff(hour, a, b), TimestampDiff(day, a, b), "
     u"TimestampDiff(week, a, b), TimestampDiff(month, a, b), TimestampDiff(quarter, a, b), "
     u"TimestampDiff(year, a, b) From qn_dated Order By id"},
    {u"SELECT TimestampDiff (SQL_TSI_SECOND, a, b), TimestampAdd(sql_tsi_quarter, 1, a), "
     u"TimestampAdd(second, second, a), second FROM qn_dated ORDER BY id",
     u"Select TimestampDiff (SQL_TSI_SECOND, a, b), TimestampAdd(sql_tsi_quarter, 1, a), "
     u"TimestampAdd(second, second, a), second From qn_dated Order By id",
     u"Select TimestampDiff (SQL_TSI_SECOND, `a`, `b`), TimestampAdd(sql_tsi_quarter, 1, `a`), "
     u"TimestampAdd(second, `second`, `a`), `second` From `qn_dated` Order By id",
     u"Select TimestampDiff (SQL_TSI_SECOND, a, b), TimestampAdd(sql_tsi_quarter, 1, a), "
     u"TimestampAdd(second, second, a), second From qn_dated Order By id"},
    {u"SELECT Get_Format(DATE, 'EUR'), Get_Format(datetime, 'ISO'), Get_Format(Time, 'USA'), "
     u"Get_Format(timestamp, 'JIS')",
     u"Select Get_Format(DATE, 'EUR'), Get_Format(datetime, 'ISO'), Get_Format(Time, 'USA'), "
     u"Get_Format(timestamp, 'JIS')",
     u"Select Get_Format(DATE, 'EUR'), Get_Format(datetime, 'ISO'), Get_Format(Time, 'USA'), "
     u"Get_Format(timestamp, 'JIS')",
     u"Select Get_Format(DATE, 'EUR'), Get_Format(datetime, 'ISO'), Get_Format(Time, 'USA'), "
     u"Get_Format(timestamp, 'JIS')"},
    {u"SELECT EXTRACT(SECOND FROM b), CONVERT(date USING utf8mb4), CAST(id AS CHAR), CONVERT(id, SIGNED) FROM "
     u"qn_dated ORDER BY id",
     u"Select Extract(Second From b), Convert(date Using utf8mb4), Cast(id As Char), Convert(id, SIGNED) From "
     u"qn_dated Order By id",
     u"Select Extract(Second From `b`), Convert(`date` Using utf8mb4), Cast(id As Char), Convert(id, SIGNED) "
     u"From `qn_dated` Order By id",
     u"Select Extract(Second From b), Convert(date Using utf8mb4), Cast(id As Char), Convert(id, SIGNED) From "
     u"qn_dated Order By id"},
    {u"SELECT qn.timestampdiff(second, a, b) FROM qn_dated", u"Select qn.timestampdiff(second, a, b) From qn_dated",
     u"Select `qn`.`timestampdiff`(`second`, `a`, `b`) From `qn_dated`",
     u"Select qn.timestampdiff(second, a, b) From qn_dated"},
};

TEST_F(MySQLQuotedNamesTest, KeywordArgumentsStayBare) { ExpectPrintersKeepTheMeaning(kKeywordArguments); }

// Every keyword of the server and of the dialect, quoted in each probe text: the server takes the written text
// as it takes the original, to the same error where it fails.
TEST_F(MySQLQuotedNamesTest, KeywordProbe) {
    if (!connected_) GTEST_SKIP() << whyNot_;
    std::vector<std::string> keywords;
    for (const std::string& row : Rows(u"select lower(word) from information_schema.keywords"))
        if (IsWord(row)) keywords.push_back(row);
    AddDialectKeywords(kMySQLDialect, keywords);
    const KeywordProbeResult result =
        ProbeKeywords(trees_, keywords, '`', '`', [&](const std::string& original, const std::string& written) {
            return Verdict(original) == Verdict(written);
        });
    ExpectNoChangedText(result, "MariaDB");
}

// The server's keywords and the dialect's built-in functions, bare where the server reads a built-in: the server
// accepts the quoting printer's text wherever it accepts the original.
TEST_F(MySQLQuotedNamesTest, BuiltinProbe) {
    if (!connected_) GTEST_SKIP() << whyNot_;
    BuiltinProbeResult result =
        ProbeBuiltins(trees_, BuiltinProbeWords(trees_, Rows(u"select lower(word) from information_schema.keywords")));
    JudgeEach(result, [&](const std::string& original, const std::string& written) {
        return PreparesAsTheOriginal(original, written);
    });
    ExpectNoChangedBuiltin(result, "MariaDB", "the MariaDB server");
}

} // namespace
} // namespace velmar::test
