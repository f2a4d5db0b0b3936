// PostgreSQL's own parser (libpg_query) judges whether a text and the text its tree writes back mean the same:
// their parse trees, positions left out, are equal.
#include "PGSQLServerTree.h"
#include "PGSQLTrees.h"

#include "dialects/BuiltinProbe.h"
#include "dialects/KeywordProbe.h"
#include "dialects/postgresql/PGSQLServerWords.h"
#include "dialects/postgresql/PostgreSQLDialect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmar::test {
namespace {

// A name is written bare only where the server reads the bare text as the same name: never one of its keywords,
// whatever the dialect's grammar makes of it, nor a text that folds to another case or that is no name bare.
const QuotedNameCase kQuotedNames[] = {
    {"SELECT \"normalize\"(x) FROM t", "Select \"normalize\"(x) From t"},
    {"SELECT \"coalesce\"(a) FROM t", "Select \"coalesce\"(a) From t"},
    {"SELECT \"symmetric\", \"both\" FROM t", "Select \"symmetric\", \"both\" From t"},
    {"SELECT \"current_date\", \"CURRENT_DATE\" FROM t", "Select \"current_date\", \"CURRENT_DATE\" From t"},
    {"SELECT a AS \"add\" FROM \"table\"", "Select a As \"add\" From \"table\""},
    {"SELECT \"~i\", \"[1,3,5,7]\", \"a\"\"b\" FROM t", "Select \"~i\", \"[1,3,5,7]\", \"a\"\"b\" From t"},
    {"SELECT \"Mixed\", \"mixed\" FROM t", "Select \"Mixed\", mixed From t"},
    {"SELECT \"city\" FROM \"t\" AS \"x\"", "Select city From t As x"},
    {"SELECT \"1a\", \"a$b\" FROM t", "Select \"1a\", \"a$b\" From t"},
};

// The server refuses a name of no characters, and so does the dialect.
const char* const kRefused[] = {
    "SELECT a AS \"\" FROM t",
    "SELECT \"\" FROM t",
    "SELECT a FROM \"\"",
};

TEST(PGSQLQuotedNamesTest, QuotedNamesKeepTheirMeaning) {
    PGSQLTrees trees;
    for (const QuotedNameCase& c : kQuotedNames) {
        const std::u16string written = CheckRoundTrip(trees, kQuotedNamesLayout, {Utf8ToUtf16(c.Text).c_str()});
        EXPECT_EQ(Utf16ToUtf8(written), c.Written);
#ifdef VELMAR_HAVE_PG_QUERY
        EXPECT_FALSE(ServerTree(c.Text).starts_with("error")) << c.Text;
        EXPECT_EQ(ServerTree(Utf16ToUtf8(written)), ServerTree(c.Text)) << c.Text;
#endif
    }
}

TEST(PGSQLQuotedNamesTest, EmptyQuotedNamesAreRefused) {
    PGSQLTrees trees;
    for (const char* text : kRefused) {
        SCOPED_TRACE(text);
        EXPECT_THROW(trees.Parse(TacParseEntry::SelectStatement, Utf8ToUtf16(text)), Exception);
#ifdef VELMAR_HAVE_PG_QUERY
        EXPECT_EQ(ServerTree(text), "error: zero-length delimited identifier at or near \"\"\"\"");
#endif
    }
}

// Every keyword of the server and of the dialect, quoted in each probe text: the server reads the written text
// to the same tree.
TEST(PGSQLQuotedNamesTest, KeywordProbe) {
#ifndef VELMAR_HAVE_PG_QUERY
    GTEST_SKIP() << "PostgreSQL's parser library (libpg-query-dev) is not installed";
#else
    std::vector<std::string> keywords(PGSQLServerWords().begin(), PGSQLServerWords().end());
    AddDialectKeywords(kPostgreSQLDialect, keywords);
    PGSQLTrees trees;
    const KeywordProbeResult result =
        ProbeKeywords(trees, keywords, '"', '"', [](const std::string& original, const std::string& written) {
            return ServerTree(original) == ServerTree(written);
        });
    ExpectNoChangedText(result, "PostgreSQL");
#endif
}

// The server's keywords and the dialect's built-in functions, bare where the server reads a built-in: the server
// reads the quoting printer's text to the tree of the original wherever it reads the original.
TEST(PGSQLQuotedNamesTest, BuiltinProbe) {
#ifndef VELMAR_HAVE_PG_QUERY
    GTEST_SKIP() << "PostgreSQL's parser library (libpg-query-dev) is not installed";
#else
    PGSQLTrees trees;
    BuiltinProbeResult result =
        ProbeBuiltins(trees, BuiltinProbeWords(trees, {PGSQLServerWords().begin(), PGSQLServerWords().end()}));
    JudgeEach(result, [](const std::string& original, const std::string& written) {
        const std::string tree = ServerTree(original);
        return tree.starts_with("error") || tree == ServerTree(written);
    });
    ExpectNoChangedBuiltin(result, "PostgreSQL", "libpg_query");
#endif
}

} // namespace
} // namespace velmar::test
