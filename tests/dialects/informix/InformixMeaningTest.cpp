// No Informix server runs here or in CI, and no parser of the dialect exists to judge it. What a text means is judged
// on the forms Informix shares with SQLite and PostgreSQL: the texts of the tables that those servers also run give
// the same rows there before and after our tree writes them back.
#include "InformixCases.h"

#include "dialects/ServerMeaningTest.h"
#include "dialects/TSQLMeaning.h"
#include "dialects/informix/InformixSyntaxProvider.h"
#include "rtl/Unicode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmar::test {
namespace {

using InformixTrees = DialectTrees<TacInformixSyntaxProvider>;

// The common forms the recognition tables leave to their own cases: casts both ways, || and CASE, joins,
// sub-queries in each place, UNION ALL, IN and EXISTS, in the tables' spelling.
const char16_t* const kCommonForms[] = {
    u"SELECT a::INT + 1, b::CHAR(10) || 'x', CAST(a AS DECIMAL(10, 2)) FROM t ORDER BY a",
    u"SELECT CASE WHEN a > 1 THEN 'big' ELSE 'small' END, c || d, CAST(b AS VARCHAR(10)) FROM t ORDER BY a",
    u"SELECT t.a, u.b FROM t INNER JOIN u ON t.a = u.a LEFT OUTER JOIN v ON v.a = t.a ORDER BY t.a, u.b",
    u"SELECT a FROM t WHERE EXISTS (SELECT 1 FROM u WHERE u.a = t.a) AND a IN (SELECT a FROM u) UNION ALL "
    u"SELECT b FROM u WHERE b NOT IN (1, 2) ORDER BY 1",
    u"SELECT a, (SELECT MAX(b) FROM u WHERE u.a = t.a) FROM t WHERE a = ANY (SELECT a FROM u) ORDER BY a",
};

// Every accepted SELECT statement of the tables and the common forms, each once.
std::vector<std::u16string> AcceptedTexts() {
    std::vector<std::u16string> texts = AcceptedSelectTexts(kInformixStatements);
    for (const char16_t* text : kCommonForms) texts.emplace_back(text);
    return texts;
}

// The tables and columns the texts name, with a few rows.
const char* const kFixture[] = {
    "create table t (a integer, b integer, c varchar(10), d varchar(10), x integer, y integer, name varchar(20), "
    "count integer, sum integer, extend integer, range integer, stdev integer, variance integer)",
    "create table u (a integer, b integer, c varchar(10))",
    "create table v (a integer, b integer, c varchar(10))",
    "insert into t values (1, 2, 'x1', null, 1, 2, 'alpha', 3, 4, 5, 6, 7, 8), "
    "(2, 1, 'y', 'y', 2, 2, 'beta', null, 1, 1, 1, 1, 1), (3, 3, 'x%', 'z', 3, 1, null, 0, 0, 0, 0, 0, 0)",
    "insert into u values (1, 2, 'x1'), (2, 5, 'q'), (4, 1, null)",
    "insert into v values (3, 3, 'z')",
};

TEST(InformixMeaningTest, TextsSQLiteReadsGiveTheSameRowsWrittenBack) {
    InformixTrees trees;
    ExpectSQLiteRowsOfTheWrittenTexts(trees, SQLiteFixture(kFixture), AcceptedTexts(), {});
}

// The same on the PostgreSQL test server, in a schema of its own.
class InformixPostgreSQLMeaningTest : public PostgreSQLSchemaMeaningTest {
protected:
    void SetUp() override {
        std::string whyNot;
        if (!UseOwnSchema("informix_meaning_", kFixture, whyNot)) GTEST_SKIP() << whyNot;
    }
};

TEST_F(InformixPostgreSQLMeaningTest, TextsPostgreSQLReadsGiveTheSameRowsWrittenBack) {
    for (const char16_t* text : kCommonForms) EXPECT_TRUE(RowsIfRead(text)) << Utf16ToUtf8(text);
    std::vector<std::u16string> common;
    for (const std::u16string& text : AcceptedTexts())
        if (RowsIfRead(text)) common.push_back(text);
    ASSERT_FALSE(common.empty());
    InformixTrees trees;
    for (const WrittenBack& w : WriteBack(trees, common)) {
        SCOPED_TRACE(Utf16ToUtf8(w.Text) + " written " + w.In->Name + ": " + Utf16ToUtf8(w.Written));
        EXPECT_EQ(RowsIfRead(w.Written), RowsIfRead(w.Text));
    }
    ::testing::Test::RecordProperty("commonTexts", static_cast<int>(common.size()));
}

} // namespace
} // namespace velmar::test
