// The MariaDB test server judges whether a text and the text its tree writes back mean the same: both give the
// same rows, or both fail with the same error. Without the server only the dialect's side is checked.
#include "MySQLTrees.h"

#include "dialects/BuiltinProbe.h"
#include "dialects/KeywordProbe.h"
#include "dialects/ServerMeaningTest.h"
#include "dialects/mysql/MySQLDialect.h"
#include "drivers/ZDriver.h"

#include <gtest/gtest.h>

#include <regex>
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
