// The quoting printer writes a name read bare in the case the server folds it to, so that the quoted name is the
// same object: PostgreSQL folds A to Z alone and keeps every other character as written.
#include "PGSQLServerTree.h"
#include "PGSQLTrees.h"

#include "dialects/ServerMeaningTest.h"

#include <gtest/gtest.h>

#include <string>

namespace velmar::test {
namespace {

struct FoldingCase {
    const char16_t* Text;
    // As the printer that quotes where needed writes it, and as the one that quotes every name does.
    const char16_t* IfNeeded;
    const char16_t* EveryName;
};

const FoldingCase kFoldingCases[] = {
    {u"SELECT ÉtÉ FROM t", u"Select ÉtÉ From t", u"Select \"ÉtÉ\" From \"t\""},
    {u"SELECT * FROM \u212A", u"Select * From \u212A", u"Select * From \"\u212A\""},
    {u"SELECT Straße, MiXed FROM T", u"Select Straße, MiXed From T", u"Select \"straße\", \"mixed\" From \"t\""},
    // A quoted name of capitals beyond ASCII is the name its bare text makes.
    {u"SELECT \"Été\", \"été\" FROM \"t\"", u"Select Été, été From t", u"Select \"Été\", \"été\" From \"t\""},
};

// Each column holds its own number, so that a name that folds to another column's gives another row.
const char* const kFixture[] = {
    "create table t (\"ÉtÉ\" integer, \"straße\" integer, mixed integer, \"Été\" integer, \"été\" integer)",
    "insert into t values (1, 2, 3, 4, 5)",
    "create table \"\u212A\" (a integer)",
    "insert into \"\u212A\" values (6)",
};

// Both printers' texts of each case, after the original.
template <class Check>
void ForEachWrittenText(Check check) {
    PGSQLTrees trees;
    for (const FoldingCase& c : kFoldingCases) {
        SCOPED_TRACE(Utf16ToUtf8(c.Text));
        const TastNodeHandle statement = trees.Parse(TacParseEntry::SelectStatement, c.Text);
        ASSERT_TRUE(statement);
        auto& node = NodeCast<TastNode>(*statement);
        const std::u16string ifNeeded = node.GetSQLText(trees.Context.DefaultPrinter());
        const std::u16string everyName = node.GetSQLText(trees.Context.QuotedPrinter());
        EXPECT_EQ(Utf16ToUtf8(ifNeeded), Utf16ToUtf8(c.IfNeeded));
        EXPECT_EQ(Utf16ToUtf8(everyName), Utf16ToUtf8(c.EveryName));
        check(std::u16string(c.Text), ifNeeded);
        check(std::u16string(c.Text), everyName);
    }
}

TEST(PGSQLNameFoldingTest, TheServersParserReadsTheSameNames) {
#ifndef VELMAR_HAVE_PG_QUERY
    GTEST_SKIP() << "PostgreSQL's parser library (libpg-query-dev) is not installed";
#else
    ForEachWrittenText([](const std::u16string& original, const std::u16string& written) {
        const std::string tree = ServerTree(Utf16ToUtf8(original));
        EXPECT_FALSE(tree.starts_with("error")) << tree;
        EXPECT_EQ(ServerTree(Utf16ToUtf8(written)), tree) << Utf16ToUtf8(written);
    });
#endif
}

class PGSQLNameFoldingServerTest : public PostgreSQLSchemaMeaningTest {};

TEST_F(PGSQLNameFoldingServerTest, TheServerGivesTheSameColumns) {
    std::string whyNot;
    if (!UseOwnSchema("pgtree_folding_", kFixture, whyNot)) GTEST_SKIP() << whyNot;
    ForEachWrittenText([this](const std::u16string& original, const std::u16string& written) {
        const std::vector<std::string> expected = Rows(original);
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(RowsIfRead(written), expected) << Utf16ToUtf8(written);
    });
}

} // namespace
} // namespace velmar::test
