// The embedded Firebird engine judges every text of the grammar tables: our driver prepares each one, and a
// token it does not know or a text that ends too soon is its "rejected"; unknown tables and columns are found
// after the parse and do not count. Its verdict must agree with the grammar's at the newest server version unless
// the list below says why not.
#include "FirebirdCases.h"

#include "dialects/firebird/FirebirdDialect.h"
#include "drivers/ZConnection.h"
#include "drivers/ZDriver.h"
#include "rtl/Exception.h"
#include "support/DriverPackServer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace velmar::test {
namespace {

// The texts the server reads otherwise than the grammar, each with the reason.
const std::map<std::u16string, const char*> kServerDiffers = {
    // Firebird accepts, the grammar rejects.
    {u"SELECT a FROM t;;", "the server takes any number of closing ';'"},
    {u"SELECT a FROM (WITH x AS (SELECT 1 FROM t) SELECT * FROM x) d", "Firebird 3 reads WITH in a sub-query"},
    {u"SELECT a FROM t WHERE a IN (WITH x AS (SELECT 1 FROM t) SELECT * FROM x)",
     "Firebird 3 reads WITH in a sub-query"},
    {u"SELECT SKIP 5 a FROM t", "Firebird reads SKIP without FIRST"},
    {u"SELECT a FROM t ORDER BY a DESCENDING", "DESCENDING is no word of the grammar's ORDER BY"},
    {u"SELECT a FROM t ORDER BY a COLLATE x", "Firebird reads COLLATE in ORDER BY"},
    {u"SELECT a FROM t ROWS 10", "ROWS is no word of the grammar"},
    {u"SELECT a FROM a CROSS JOIN b", "Firebird 3 reads CROSS JOIN"},
    {u"SELECT a FROM a NATURAL JOIN b", "Firebird 3 reads NATURAL JOIN"},
    {u"SELECT a FROM a JOIN b USING (x)", "Firebird 3 reads JOIN ... USING"},
    {u"SELECT a FROM a JOIN b ON b.y", "Firebird 3 reads a Boolean value as a condition"},
    {u"SELECT a FROM t WHERE a", "Firebird 3 reads a Boolean value as a condition"},
    {u"SELECT a FROM t WHERE a IS TRUE", "Firebird 3 reads IS TRUE"},
    {u"SELECT a FROM s.t", "Firebird 3 reads a procedure of a package"},
    {u"SELECT a FROM t PLAN (a NATURAL, b NATURAL)", "Firebird separates plan items with commas"},
    {u"SELECT a FROM t PLAN MERGE (SORT (a NATURAL))", "Firebird's MERGE takes any number of plans"},
    {u"SELECT a FROM t PLAN MERGE (SORT (a NATURAL), SORT (b NATURAL), SORT (c NATURAL))",
     "Firebird's MERGE takes any number of plans"},
    {u"SELECT t.RDB$DB_KEY FROM t", "the grammar reads RDB$DB_KEY only alone"},
    {u"SELECT CAST(a AS INT) FROM t", "INT is no type word of the grammar"},
    {u"SELECT CAST(a AS REAL) FROM t", "REAL is no type word of the grammar"},
    {u"SELECT CAST(a AS DEC(5)) FROM t", "DEC is no type word of the grammar"},
    {u"SELECT CAST(a AS VARCHAR(5) CHARACTER SET UTF8) FROM t", "the grammar's types take no character set"},
    {u"SELECT EXTRACT(WEEKDAY FROM d) FROM t", "Firebird reads WEEKDAY and YEARDAY"},
    // Firebird rejects, the grammar accepts.
    {u"SELECT TRANSACTION tr FIRST 1 a FROM t", "Firebird has no SELECT TRANSACTION"},
    {u"SELECT FROM t", "Firebird needs a select list"},
    {u"SELECT ALL FROM t", "Firebird needs a select list"},
    {u"SELECT a FROM t FOR UPDATE OF t.a, b;", "Firebird's FOR UPDATE OF takes unqualified columns"},
    {u"SELECT a 'Total', b AS x'41' FROM t", "Firebird has no string aliases"},
    {u"SELECT COUNT FROM t", "COUNT is a reserved word to Firebird"},
    {u"SELECT a FROM WHERE a = 1", "Firebird needs a FROM item"},
    {u"SELECT a FROM", "Firebird needs a FROM item"},
    {u"SELECT a FROM f(1, 'x') AS r, g() s", "Firebird takes no empty brackets after a procedure"},
    {u"SELECT a FROM t PLAN (a NATURAL b NATURAL)", "Firebird separates plan items with commas"},
    {u"SELECT - - 1, ~ a, 1 - -2, a || b * c FROM t", "Firebird has no '~'"},
    {u"SELECT COUNT(*), COUNT(DISTINCT a), SUM(ALL a), UPPER(a), f(), udf.f(a, b), SUM(DISTINCT) FROM t",
     "Firebird needs an argument after DISTINCT"},
    {u"SELECT CAST(a AS VARCHAR(10)), CAST(a AS NATIONAL CHARACTER VARYING(5)), CAST(a AS NCHAR VARYING), "
     u"CAST(a AS DOUBLE PRECISION), CAST(a AS NUMERIC(10, 2)), CAST(a AS DECIMAL), CAST(a AS my_domain) FROM t",
     "Firebird needs the length of NCHAR VARYING"},
    {u"SELECT EXTRACT(YEAR FROM d), EXTRACT(MILLISECOND FROM t), EXTRACT(TIMEZONE_HOUR FROM t) FROM t",
     "Firebird 3 has no time zones"},
    {u"SELECT ?, ?p, :p, @p FROM t", "Firebird prepares only the bare '?'"},
    {u"SELECT a.b.c(1) FROM t", "Firebird 3 qualifies a function by its package alone"},
};

// Googletest builds a new fixture object for each test, so the connection, the folder and both
// counters start fresh. SetUp connects, CheckVerdict compares one text at a time and counts it,
// and TearDown writes the counts into the test's result.
class FirebirdServerVerdictTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string whyNot;
        // Hands back no settings where no server can be had, with the reason in whyNot, which then
        // becomes the skip message. A skip in SetUp keeps the test body from running, but TearDown
        // still runs and records 0 and 0.
        std::optional<ZConnectionSettings> settings = DriverPackServer("Firebird", folder_.Path(), whyNot);
        if (!settings) GTEST_SKIP() << whyNot;
        // The cast picks the settings part of the connection, so the assignment fills that base
        // alone and leaves the connection's other members as they are. It has to come before
        // Connect, which would otherwise work with the default settings.
        static_cast<ZConnectionSettings&>(connection_) = *settings;
        connection_.Connect();
    }

    // Whether the server's parser accepts the statement: its messages for the statuses 335544634 (token
    // unknown) and 335544851 (unexpected end of command) are its syntax rejections.
    bool ServerAccepts(const std::string& statement) {
        try {
            // The statement is prepared and not executed, since the parser's verdict is all that
            // is wanted.
            connection_.Driver().Prepare(statement);
        } catch (const Exception& e) {
            const std::string message = e.what();
            // Only these two phrases count as a rejection. An error about a missing table holds
            // neither, so both searches give npos and the text counts as accepted; a message with
            // "Token unknown" makes the first comparison false and the text counts as rejected.
            // The phrases must match the wording of the server's messages exactly, capitals
            // included.
            return message.find("Token unknown") == std::string::npos &&
                   message.find("Unexpected end of command") == std::string::npos;
        }
        return true;
    }

    // Runs the dialect's own scanner and parser, without building a tree. The parser is made over
    // the scanner, so the scanner is declared first and, locals being destroyed in reverse order,
    // outlives it.
    bool GrammarAccepts(const std::u16string& text) {
        std::unique_ptr<TacBaseScanner> scanner = kFirebirdDialect.CreateScanner();
        scanner->Tokenize(text);
        std::unique_ptr<TacBaseParser> parser = kFirebirdDialect.CreateParser(*scanner);
        // Has to be set before Recognize, because some texts read differently from one server
        // version to another.
        parser->ServerVersionNumber = 25;
        return parser->Recognize(TacParseEntry::SelectStatement);
    }

    // A text that is not listed must get the same verdict from both sides, a listed one must get
    // opposite verdicts. An entry whose difference has gone therefore fails the test until it is
    // taken out of the list.
    void CheckVerdict(const std::u16string& text) {
        const std::string statement = Utf16ToUtf8(text);
        SCOPED_TRACE(statement);
        const bool server = ServerAccepts(statement);
        const bool grammar = GrammarAccepts(text);
        // The lookup is by the exact text, so a case edited by as little as a space no longer
        // finds its entry and is held to agreement. For the listed "SELECT a FROM t ROWS 10" the
        // server's true against the grammar's false satisfies EXPECT_NE.
        if (const auto listed = kServerDiffers.find(text); listed != kServerDiffers.end()) {
            EXPECT_NE(server, grammar) << "listed as differing (" << listed->second << ") but agrees";
            // EXPECT_NE does not end the function, so the text is counted even when the
            // expectation fails; the same holds for agreed_ below.
            ++listed_;
        } else {
            EXPECT_EQ(server, grammar);
            ++agreed_;
        }
    }

    void TearDown() override {
        RecordProperty("agreed", agreed_);
        RecordProperty("listed", listed_);
    }

    // Declared before the connection so that it is destroyed after it: the server's files must
    // stay until the connection is gone.
    TempFolder folder_;
    TZConnection connection_;
    int agreed_ = 0;
    int listed_ = 0;
};

TEST_F(FirebirdServerVerdictTest, Statements) {
    // The server can prepare only whole statements, so cases with another entry and those meant
    // for criteria alone are left out.
    for (const GrammarCase& c : kFirebirdStatements)
        if (c.Modes != Mode::CriteriaOnly && c.Entry == TacParseEntry::SelectStatement) CheckVerdict(c.Text);
    // Each of these is judged once, at the version GrammarAccepts sets; the version from which a
    // case is read plays no part here.
    for (const FirebirdVersionCase& c : kFirebirdVersionCases) CheckVerdict(c.Text);
}

} // namespace
} // namespace velmar::test
