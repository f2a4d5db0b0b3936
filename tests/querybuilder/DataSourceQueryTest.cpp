/*
 * Exercises derived tables, the sub-queries in FROM that act as datasources. Their fields come
 * from the select list of the inner query, so a change inside, such as a deleted table, has to
 * travel outwards to the field list, the window and the expressions of the outer query. The tests
 * load a text, act on the inner block or the menu and look at the fields, the window or the built
 * text. The round-trip tests at the end cover other kinds of datasource too.
 */
#include "DatasourceFixture.h"
#include "dialects/DialectTrees.h"

#include "querybuilder/DataSourceQuery.h"
#include "querybuilder/SubQuery.h"
#include "querybuilder/UnionSubQuery.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmar::test {
namespace {

class DataSourceQueryTest : public DatasourceTestBase {
protected:
    DataSourceQueryTest() { ReadSQL2003(); }
    TacDataSourceQuery& Derived(int index) { return dynamic_cast<TacDataSourceQuery&>(Datasource(index)); }
    // The first block of the derived table's own query, where a test changes what the outer
    // datasource is made from.
    TacUnionSubQuery& DerivedBlock(int index) {
        return dynamic_cast<TacUnionSubQuery&>(Derived(index).SubQuery()->GetUnionSubQuery(0));
    }
};

struct ColumnAliasCase {
    const char16_t* Text;
    std::vector<std::u16string> Fields;
    const char16_t* Built;
};

class ColumnAliases : public DataSourceQueryTest, public ::testing::WithParamInterface<ColumnAliasCase> {};

TEST_P(ColumnAliases, NameTheFieldsAndCoverEachOfThem) {
    Load(GetParam().Text);
    EXPECT_EQ(FieldNames(Datasource(0)), GetParam().Fields);
    EXPECT_EQ(builder.QueryText(), GetParam().Built);
}

// Aliases count by position. With only a for two fields, the second keeps its name and the list is
// filled up to d(a, y); a spare b for a single field is dropped. One unnamed column, like the 2 in
// the last text, is enough for the fields to keep their own names, ID and z.
INSTANTIATE_TEST_SUITE_P(
    DerivedTables, ColumnAliases,
    ::testing::Values(
        ColumnAliasCase{u"SELECT d.y FROM (SELECT o.ID, o.ZIP AS y FROM ORDERS o) d",
                        {u"ID", u"y"},
                        u"Select d.y From (Select o.ID, o.ZIP As y From ORDERS o) d"},
        ColumnAliasCase{u"SELECT d.a FROM (SELECT o.ID, o.ZIP AS y FROM ORDERS o) d (a)",
                        {u"a", u"y"},
                        u"Select d.a From (Select o.ID, o.ZIP As y From ORDERS o) d(a, y)"},
        ColumnAliasCase{u"SELECT d.a FROM (SELECT o.ID FROM ORDERS o) d (a, b)",
                        {u"a"},
                        u"Select d.a From (Select o.ID From ORDERS o) d(a)"},
        // Unnamed columns have no fields: the aliases stay as written.
        ColumnAliasCase{u"SELECT x.p FROM (SELECT 1, 2) AS x (p, q)", {}, u"Select x.p From (Select 1, 2) As x(p, q)"},
        ColumnAliasCase{u"SELECT d.c FROM (SELECT o.ID, 2, o.ZIP AS z FROM ORDERS o) d (a, b, c)",
                        {u"ID", u"z"},
                        u"Select d.c From (Select o.ID, 2, o.ZIP As z From ORDERS o) d(a, b, c)"}));

TEST_F(DataSourceQueryTest, FieldsThatLeaveTheSubQueryTakeTheirReferencesAlong) {
    Load(u"SELECT d.ID, d.CODE, d.ID + d.CODE AS s FROM (SELECT o.ID, p.CODE FROM ORDERS o, ORDERS p) d "
         u"WHERE d.CODE = 1 AND d.ID = 2");
    // ORDERS p goes and p.CODE with it, so in the outer query d.CODE, the sum s that uses it and
    // the first condition go too.
    DerivedBlock(0).GetDatasources().at(1)->DeleteClick();
    EXPECT_EQ(FieldNames(Datasource(0)), (std::vector<std::u16string>{u"ID"}));
    ASSERT_NE(Datasource(0).PreviousFields(), nullptr);
    // The previous list has one field as well by now, not the two that d began with.
    EXPECT_EQ(Datasource(0).PreviousFields()->GetCount(), 1);
    EXPECT_EQ(builder.QueryText(), u"Select d.ID From (Select o.ID From ORDERS o) d Where d.ID = 2");
}

TEST_F(DataSourceQueryTest, TheWindowShowsTheFieldsOfTheSubQuery) {
    DatasourceViews views;
    Load(u"SELECT d.ID, d.CODE FROM (SELECT o.ID, p.CODE FROM ORDERS o, ORDERS p) d");
    builder.SetViews(&views);
    // Must follow SetViews, which supplies the windows, and come before Window, which needs one to
    // be there.
    builder.CreateControls();
    FakeDatasourceWindow& window = Window(Datasource(0));
    DerivedBlock(0).GetDatasources().at(1)->DeleteClick();
    EXPECT_EQ(window.Rows, (std::vector<std::u16string>{u"ID"}));
    EXPECT_EQ(window.Checked, 1u);
    EXPECT_GT(window.HeightAdjustments, 0);
    builder.SetViews(nullptr);
}

TEST_F(DataSourceQueryTest, TheMenuSwitchesToTheDerivedTable) {
    Load(u"SELECT d.ID FROM (SELECT o.ID FROM ORDERS o) d");
    TacPopupMenu* menu = Derived(0).GetPopupMenu(nullptr);
    std::vector<std::u16string> captions;
    for (int i = 0; i < menu->GetCount(); ++i) captions.push_back(menu->GetItem(i).Caption);
    EXPECT_EQ(captions, (std::vector<std::u16string>{u"Switch to derived table", u"Remove", u"Properties...",
                                                     u"Autofit Object Height"}));
    menu->Find(u"Switch to derived table")->Click();
    EXPECT_EQ(builder.ActiveSubQuery(), Derived(0).SubQuery());
}

// Texts of every kind of datasource, with aliases, column aliases and references to common table expressions:
// the built text reads back to the loaded tree, and loading it again builds it again.
class DatasourceRoundTrip : public DataSourceQueryTest, public ::testing::WithParamInterface<const char16_t*> {
protected:
    // Trees are compared, not texts, because building changes the spelling: SELECT is written as
    // Select.
    std::string Shape(const std::u16string& text) { return NodeShape(*builder.ParseQueryText(text)); }
};

TEST_P(DatasourceRoundTrip, TheModelBuildsWhatItLoaded) {
    const std::u16string text = GetParam();
    Load(text);
    const std::u16string built = builder.QueryText();
    EXPECT_EQ(Shape(built), Shape(text));
    // The second pass has to give the very same text: what the builder writes is already in its
    // final form.
    builder.SetQueryText(built);
    EXPECT_EQ(builder.QueryText(), built);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DatasourceRoundTrip,
    ::testing::Values(u"SELECT o.ID, v.ID FROM ORDERS o, ORDER_TOTALS AS v WHERE o.ID = v.ID",
                      u"SELECT d.a, d.y FROM (SELECT o.ID, o.ZIP AS y FROM ORDERS o) d (a, y) WHERE d.a > 1",
                      u"SELECT * FROM sales.ITEMS i INNER JOIN (SELECT p.ID FROM ORDERS p) q ON q.ID = i.ID",
                      u"WITH q (a) AS (SELECT o.ID FROM ORDERS o) SELECT q.a, r.a FROM q, q r WHERE r.a = q.a",
                      u"WITH q AS (SELECT o.ID FROM ORDERS o) SELECT d.ID FROM (SELECT q.ID FROM q) d"));

} // namespace
} // namespace velmar::test
