#include "MySQLTrees.h"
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

namespace velmar::test {
namespace {

// Every main-road text and the text the tree writes back give the same rows on the MariaDB test server, in
// every layout.
class MySQLMeaningTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string whyNot;
        const std::optional<ZConnectionSettings> settings = DriverPackServer("MariaDB", folder_.Path(), whyNot);
        if (!settings) GTEST_SKIP() << whyNot;
        static_cast<ZConnectionSettings&>(connection_) = *settings;
        metadata_.SetConnection(&connection_);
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
    MySQLTrees trees_;
};

TEST_F(MySQLMeaningTest, RoundTrippedTextsGiveTheSameRows) {
    for (const char16_t* text : kMySQLMainRoadTexts) {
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
