#include "PGSQLTrees.h"
#include "support/DriverPackServer.h"
#include "support/TempFolder.h"

#include "data/Field.h"
#include "data/TDataSet.h"
#include "dialects/RoundTrip.h"
#include "rtl/Unicode.h"
#include "sql/providers/ZEOSMetadataProvider.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace velmar::test {
namespace {

// Every main-road text and the text the tree writes back give the same rows on the server, in every layout.
class PGSQLMeaningTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string whyNot;
        const std::optional<ZConnectionSettings> settings = DriverPackServer("PostgreSQL", folder_.Path(), whyNot);
        if (!settings) GTEST_SKIP() << whyNot;
        static_cast<ZConnectionSettings&>(connection_) = *settings;
        metadata_.SetConnection(&connection_);
        schema_ = "pgtree_meaning_" + std::to_string(::getpid());
        for (const std::string& statement : std::vector<std::string>{
                 "drop schema if exists " + schema_ + " cascade",
                 "create schema " + schema_,
                 "set search_path to " + schema_,
                 "create table customer (id integer primary key, name text, city text, score numeric)",
                 "create table \"order line\" (id integer primary key, customer integer, amount numeric)",
                 "insert into customer values (1, 'alice', 'Oslo', 3.5), (2, 'Bob', 'oslo', null), "
                 "(3, 'carol', 'Rome', 7), (4, 'dave', null, 1.25), (5, 'Eve', 'Paris', 7)",
                 "insert into \"order line\" values (1, 1, 10), (2, 1, 25.5), (3, 3, 7), (4, 5, 100), (5, 9, 1)",
             })
            metadata_.ExecSQLChecked(Utf8ToUtf16(statement));
    }
    void TearDown() override {
        if (!schema_.empty()) metadata_.ExecSQLChecked(Utf8ToUtf16("drop schema if exists " + schema_ + " cascade"));
    }

    // Each row's values as text, one row per line.
    std::vector<std::string> Rows(const std::u16string& sql) {
        const std::unique_ptr<TDataSet> rows = metadata_.OpenSQL(sql);
        std::vector<std::string> lines;
        for (rows->First(); !rows->Eof(); rows->Next()) {
            std::string line;
            for (int i = 0; i < rows->FieldCount(); ++i)
                line += (i ? "|" : "") + (rows->Fields()[i]->IsNull() ? "NULL" : rows->Fields()[i]->AsString());
            lines.push_back(line);
        }
        return lines;
    }

    TempFolder folder_;
    TZConnection connection_;
    TacZEOSMetadataProvider metadata_;
    std::string schema_;
    PGSQLTrees trees_;
};

TEST_F(PGSQLMeaningTest, RoundTrippedTextsGiveTheSameRows) {
    for (const char16_t* text : kPGSQLMainRoadTexts) {
        SCOPED_TRACE(Utf16ToUtf8(text));
        const std::vector<std::string> expected = Rows(text);
        EXPECT_FALSE(expected.empty());
        const TastNodeHandle tree = trees_.Parse(TacParseEntry::SelectStatement, text);
        ASSERT_TRUE(tree);
        for (const Layout& layout : kLayouts) {
            const std::u16string written = WriteInLayout(layout, *tree);
            SCOPED_TRACE(std::string(layout.Name) + ": " + Utf16ToUtf8(written));
            EXPECT_EQ(Rows(written), expected);
        }
    }
}

} // namespace
} // namespace velmar::test
