// The Informix loader of an object's columns, on SYSCOLUMNS rows as a server returns them: the name as text,
// COLTYPE as a small integer that holds both the type code and the NOT NULL bit.
#include "RecordedCatalog.h"

#include "sql/catalog/InformixCatalog.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace velmar::test {
namespace {

constexpr char16_t kColumnsFragment[] = u"From \tSYSCOLUMNS c Inner Join";

RecordedAnswer Columns(std::vector<std::vector<Value>> rows) {
    return {
        kColumnsFragment, {{"COLNAME", ftString}, {"COLTYPE", ftSmallint}, {"COLLENGTH", ftSmallint}}, std::move(rows)};
}

std::unique_ptr<TacMetadataTable> Table(CatalogFixture& f, const std::u16string& owner, const std::u16string& name) {
    auto table = std::make_unique<TacMetadataTable>(&f.Container, f.Context);
    if (!owner.empty()) table->SetSchema(TastTokenIdentifier::CreateWithCase(f.Context, owner, false).get());
    table->SetName(TastTokenIdentifier::CreateWithCase(f.Context, name, false).get());
    return table;
}

// The low byte of COLTYPE names the type, the bit 256 says NOT NULL; codes after LIST (21) have no name here.
TEST(InformixCatalogTest, ColumnTypeCodesGiveTheTypeAndTheNullability) {
    CatalogFixture f;
    f.Provider.Selectable = {u"SYSCOLUMNS", u"SYSTABLES"};
    f.Provider.Answers = {Columns({
        {"id", 258, 4},
        {"qty", 2, 4},
        {"doc", 40, 2048},
        {"code", 0, 3},
        {"note", 13 + 256, 40},
        {"stamp", 10, 3594},
        {"tags", 21 + 256, 59},
        {"big", 17, 8},
        {"after_list", 22, 8},
        {"when_null", 9, 0},
    })};
    std::unique_ptr<TacMetadataTable> table = Table(f, u"informix", u"orders");
    InformixLoadFields(f.Context, *table);
    EXPECT_EQ(DescribeFields(*table), "id Integer 0 0,0\n"
                                      "qty Integer 0 0,0 null\n"
                                      "doc  0 0,0 null\n"
                                      "code Char 0 0,0 null\n"
                                      "note Varchar 0 0,0\n"
                                      "stamp Datetime 0 0,0 null\n"
                                      "tags List 0 0,0\n"
                                      "big Int8 0 0,0 null\n"
                                      "after_list  0 0,0 null\n"
                                      "when_null Null 0 0,0 null\n");
    EXPECT_EQ(f.Provider.Sent.back(),
              u"Select \tc.COLNAME, \tc.COLTYPE, \tc.COLLENGTH From \tSYSCOLUMNS c Inner Join \tSYSTABLES t On "
              u"t.TABID = c.TABID Where \tt.OWNER = 'informix' And \tt.TABNAME = 'orders' Order By \tt.TABID, "
              u"c.COLNO");
}

struct FieldsCase {
    const char* Name;
    std::u16string Owner;
    std::u16string Table;
    std::set<std::u16string> Selectable;
    // The condition of the query sent; empty when none may be sent.
    std::u16string Where;
    std::string Fields;
};

// The owner and the name go in as string literals, so a name with quotes reads its own columns and nothing else
// runs; an object without owner is found by its name alone; without SYSCOLUMNS or SYSTABLES nothing is asked
// and the fields stay as they were.
TEST(InformixCatalogTest, TheColumnQueryQuotesTheNamesAndNeedsBothTables) {
    const std::set<std::u16string> both = {u"SYSCOLUMNS", u"SYSTABLES"};
    const std::string loaded = "kept  0 0,0 null\n"
                               "id Integer 0 0,0\n";
    const std::vector<FieldsCase> cases = {
        {"a hostile name", u"informix", u"x'; drop table t; --", both,
         u"\tt.OWNER = 'informix' And \tt.TABNAME = 'x''; drop table t; --' Order By", loaded},
        {"a quote in the owner", u"o'neil", u"orders", both,
         u"\tt.OWNER = 'o''neil' And \tt.TABNAME = 'orders' Order By", loaded},
        {"no owner", u"", u"orders", both, u"Where \tt.TABNAME = 'orders' Order By", loaded},
        {"no SYSCOLUMNS", u"informix", u"orders", {u"SYSTABLES"}, u"", "kept  0 0,0 null\n"},
        {"no SYSTABLES", u"informix", u"orders", {u"SYSCOLUMNS"}, u"", "kept  0 0,0 null\n"},
    };
    for (const FieldsCase& c : cases) {
        SCOPED_TRACE(c.Name);
        CatalogFixture f;
        f.Provider.Selectable = c.Selectable;
        f.Provider.Answers = {Columns({{"id", 258, 4}})};
        std::unique_ptr<TacMetadataTable> table = Table(f, c.Owner, c.Table);
        table->GetFields().AddField().Name().AddName(u"kept", false);

        InformixLoadFields(f.Context, *table);

        EXPECT_EQ(DescribeFields(*table), c.Fields);
        std::vector<std::u16string> queries;
        for (const std::u16string& sql : f.Provider.Sent)
            if (!sql.starts_with(u"select 1 as dummy_value from ")) queries.push_back(sql);
        if (c.Where.empty()) {
            EXPECT_TRUE(queries.empty());
            continue;
        }
        ASSERT_EQ(queries.size(), 1u);
        EXPECT_NE(queries.front().find(c.Where), std::u16string::npos) << Utf16ToUtf8(queries.front());
        EXPECT_EQ(queries.front().find(u"OWNER = ''"), std::u16string::npos);
    }
}

TEST(InformixCatalogTest, AFailingColumnQueryReachesTheCaller) {
    CatalogFixture f;
    f.Provider.Selectable = {u"SYSCOLUMNS", u"SYSTABLES"};
    std::unique_ptr<TacMetadataTable> table = Table(f, u"informix", u"orders");
    EXPECT_THROW(InformixLoadFields(f.Context, *table), std::exception);
    EXPECT_EQ(DescribeFields(*table), "");
}

} // namespace
} // namespace velmar::test
