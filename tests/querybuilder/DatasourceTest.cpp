#include "DatasourceFixture.h"

#include "querybuilder/DataSourceObject.h"
#include "querybuilder/DataSourceQuery.h"
#include "querybuilder/DatasourceGroup.h"
#include "querybuilder/SubQuery.h"
#include "querybuilder/UnionSubQuery.h"
#include "rtl/Unicode.h"
#include "sql/metadata/MetadataContainer.h"
#include "sql/metadata/MetadataFieldsList.h"
#include "sql/metadata/MetadataObject.h"
#include "sql/metadata/MetadataProvider.h"
#include "sql/tree/ExpressionItem.h"
#include "sql/tree/OrderByClause.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubSelectStatement.h"

#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace velmar::test {
namespace {

// The helpers look the block and its datasources up again on each call, so after a removal or a
// second Load an index counts in the current list.
class DatasourceTest : public BuilderTest {
protected:
    // The cast is to a reference, so an entry of another type throws std::bad_cast and fails the
    // test instead of giving a null pointer.
    TacUnionSubQuery& Block(int index = 0) {
        return dynamic_cast<TacUnionSubQuery&>(builder.Query().GetUnionSubQuery(index));
    }
    std::vector<TacDatasource*> Datasources() { return Block().GetDatasources(); }
    // at() throws for an index past the end, and a negative index too, since the cast to
    // std::size_t makes it huge. The returned reference outlives the temporary vector because that
    // holds only pointers.
    TacDatasource& Datasource(int index) { return *Datasources().at(static_cast<std::size_t>(index)); }
};

// The FROM clause has two entries separated by a comma, the second a join tree. Its leaves are x,
// d, v and w, so four datasources come out and the brackets give none.
TEST_F(DatasourceTest, EachFromEntryBecomesADatasourceOfItsKindOwningItsNode) {
    Load(u"SELECT x.a FROM t x, (SELECT b FROM u) AS d LEFT OUTER JOIN (v INNER JOIN w ON w.c = v.c) ON v.c = d.b");
    const std::vector<TacDatasource*> list = Datasources();
    ASSERT_EQ(list.size(), 4u);
    std::vector<std::u16string> aliases;
    for (TacDatasource* datasource : list) {
        aliases.push_back(datasource->GetAlias());
        // Node and datasource point at each other: going to the node and back must end at the same
        // datasource.
        EXPECT_EQ(datasource->FromNode()->LinkedDatasource.Get(), datasource);
        EXPECT_EQ(datasource->OwnerObject(), &Block().DatasourceGroup());
    }
    // v and w have no alias. GetAlias then returns an empty text, not the table name.
    EXPECT_EQ(aliases, (std::vector<std::u16string>{u"x", u"d", u"", u""}));
    EXPECT_NE(dynamic_cast<TacDataSourceObject*>(list[0]), nullptr);
    auto* derived = dynamic_cast<TacDataSourceQuery*>(list[1]);
    ASSERT_NE(derived, nullptr);
    EXPECT_EQ(derived->ObjectKind(), TacDatasource::okDerivedTable);
    ASSERT_NE(derived->SubQuery(), nullptr);
    // The derived table owns its sub-query.
    EXPECT_EQ(derived->SubQuery()->OwnerObject(), derived);
    // The ON conditions have become links.
    EXPECT_EQ(list[3]->PendingJoinCondition(), nullptr);
    EXPECT_EQ(list[3]->FromNode()->JoinCondition.Get(), nullptr);
    // Both ON conditions are written again although the node of w holds none, so the text takes
    // them from the links.
    EXPECT_EQ(builder.QueryText(), u"Select x.a From t x, (Select b From u) As d Left Outer Join (v Inner Join w On "
                                   u"w.c = v.c) On v.c = d.b");
}

TEST_F(DatasourceTest, ADatasourceBuildsACopyOfItsEntryWithItsOnCondition) {
    Load(u"SELECT a FROM t INNER JOIN u ON u.b = t.a");
    // release() gives up the raw node and the TastPtr takes it over at once, so it has an owner
    // while NodeCast narrows it to TSQLFromSource.
    auto copy = NodeCast<TSQLFromSource>(TastPtr<TastNodeBase>(Datasource(1).CreateNodeCopy().release()));
    ASSERT_TRUE(copy->JoinCondition);
    EXPECT_EQ(copy->JoinCondition->GetSQLText(builder.SQLContext().DefaultPrinter()), u"u.b = t.a");
    EXPECT_NE(copy.get(), Datasource(1).FromNode());
    // Only the copy carries the condition. The live entry's own node stays without one, as loading
    // left it.
    EXPECT_EQ(Datasource(1).FromNode()->JoinCondition.Get(), nullptr);
}

// Alias is given to the one datasource of a fixed query, and Built is the whole query text
// expected afterwards.
struct AliasCase {
    const char16_t* Alias;
    const char16_t* Built;
};

class SetAlias : public DatasourceTest, public ::testing::WithParamInterface<AliasCase> {};

TEST_P(SetAlias, ReferencesToTheDatasourceFollowItsAlias) {
    Load(u"SELECT x.a FROM t x WHERE x.a = 1");
    Datasource(0).SetAlias(GetParam().Alias);
    EXPECT_EQ(builder.QueryText(), GetParam().Built);
    EXPECT_EQ(Datasource(0).GetAlias(), GetParam().Alias);
}

// The alias already in use leaves the text as it is. A new one is carried into the select list and
// the WHERE clause. An empty one removes the alias, so x.a has to be written as t.a.
INSTANTIATE_TEST_SUITE_P(Aliases, SetAlias,
                         ::testing::Values(AliasCase{u"x", u"Select x.a From t x Where x.a = 1"},
                                           AliasCase{u"y", u"Select y.a From t y Where y.a = 1"},
                                           AliasCase{u"", u"Select t.a From t Where t.a = 1"}));

TEST_F(DatasourceTest, ANewAliasIsMadeForAnEntryWithoutOne) {
    Load(u"SELECT t.a FROM t");
    // The column was qualified with the table name. Once the entry has an alias, SQL no longer
    // accepts t as the qualifier, so the reference must change to z.a too.
    Datasource(0).SetAlias(u"z");
    EXPECT_EQ(builder.QueryText(), u"Select z.a From t z");
}

// Index counts from 0 in the order of the block's datasource list, which can differ from the order
// in the text.
struct RemoveCase {
    const char16_t* Text;
    int Index;
    const char16_t* Built;
};

class RemoveDatasource : public DatasourceTest, public ::testing::WithParamInterface<RemoveCase> {};

TEST_P(RemoveDatasource, EverythingReferringToItGoesWithIt) {
    Load(GetParam().Text);
    // Taken before the removal, because Datasources() reads the current list. Exactly one
    // datasource may go, however much of the query goes with it.
    const std::size_t count = Datasources().size();
    Datasource(GetParam().Index).DeleteClick();
    EXPECT_EQ(Datasources().size(), count - 1);
    EXPECT_EQ(builder.QueryText(), GetParam().Built);
}

INSTANTIATE_TEST_SUITE_P(
    Removals, RemoveDatasource,
    ::testing::Values(RemoveCase{u"SELECT x.a, y.b FROM t x INNER JOIN u y ON y.b = x.a WHERE y.b = 1", 1,
                                 u"Select x.a From t x"},
                      // The entry that becomes first is joined to nothing.
                      RemoveCase{u"SELECT x.a, y.b FROM t x INNER JOIN u y ON y.b = x.a WHERE y.b = 1", 0,
                                 u"Select y.b From u y Where y.b = 1"},
                      // Loading puts y behind z, the item it is joined to.
                      RemoveCase{u"SELECT x.a FROM t x, u y INNER JOIN v z ON z.c = y.c AND z.d = x.a", 2,
                                 u"Select x.a From t x Inner Join v z On z.d = x.a"},
                      // Brackets left empty go.
                      RemoveCase{u"SELECT x.a FROM t x LEFT OUTER JOIN (u y) ON y.b = x.a", 1, u"Select x.a From t x"},
                      RemoveCase{u"SELECT t.a, d.b FROM t, (SELECT b FROM u) d WHERE d.b IN (SELECT c FROM v)", 1,
                                 u"Select t.a From t"}));

// A clause left in the SELECT shell goes when it uses a removed datasource; the block's links and select
// rows go with it.
TEST_F(DatasourceTest, AShellClauseThatUsesTheRemovedDatasourceGoes) {
    Load(u"SELECT x.a, y.b FROM t x INNER JOIN u y ON y.b = x.a ORDER BY y.b");
    TSQLSubSelectStatement* statement = Block().ParentSubQuery()->GetSubQueryExpression();
    TSQLSubQuerySelectExpression* shell = Block().SelectExpression();
    // Release takes the clause away from the statement before the shell gets it, so the node has
    // one owner. The clause is placed in the shell by hand to set up the state under test.
    shell->OrderBy.Reset(statement->OrderBy.Release());
    Datasource(1).DeleteClick();
    EXPECT_FALSE(shell->OrderBy);
    EXPECT_EQ(builder.QueryText(), u"Select x.a From t x");
}

TEST_F(DatasourceTest, ARefusedRemovalChangesNothing) {
    Load(u"SELECT x.a, y.b FROM t x INNER JOIN u y ON y.b = x.a");
    // The text before the attempt is the measure: after the refusal it must be the same, character
    // for character.
    const std::u16string text = builder.QueryText();
    int asked = 0;
    // The handler answers through allow, which it gets by reference. It is also shown the block
    // and the datasource in question, while both are still in place.
    builder.OnBeforeDeleteDatasource = [&](TacQueryBuilder&, TacUnionSubQuery& block, TacDatasource& datasource,
                                           bool& allow) {
        ++asked;
        EXPECT_EQ(&block, &Block());
        EXPECT_EQ(&datasource, &Datasource(1));
        allow = false;
    };
    Datasource(1).DeleteClick();
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(Datasources().size(), 2u);
    // The host has to be asked before destruction starts, otherwise a refused datasource would be
    // left marked as going.
    EXPECT_FALSE(Datasource(1).IsDestroying());
    EXPECT_EQ(builder.QueryText(), text);
    // A removal that did not happen reports no update either.
    EXPECT_EQ(updates.Count, 0);

    // This handler leaves allow untouched and the removal goes ahead, so allow arrives as true and
    // a host that only listens blocks nothing.
    builder.OnBeforeDeleteDatasource = [&](TacQueryBuilder&, TacUnionSubQuery&, TacDatasource&, bool&) { ++asked; };
    Datasource(1).DeleteClick();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(builder.QueryText(), u"Select x.a From t x");
}

TEST_F(DatasourceTest, TheKindComesFromTheMetadataTablesFirst) {
    OrdersMetadata metadata;
    builder.SetMetadataProvider(&metadata);
    builder.ReloadMetadata();
    // MISSING is a name the metadata does not know and ends as okOther. The derived table gets its
    // own kind, whatever its sub-query reads from.
    Load(u"SELECT 1 FROM ORDERS, ORDER_TOTALS, MISSING, (SELECT 1 FROM ORDERS) d");
    std::vector<int> kinds;
    for (TacDatasource* datasource : Datasources()) kinds.push_back(datasource->ObjectKind());
    EXPECT_EQ(kinds, (std::vector<int>{TacDatasource::okTable, TacDatasource::okView, TacDatasource::okOther,
                                       TacDatasource::okDerivedTable}));
    // The provider is a local of this test while the builder belongs to the fixture and lives
    // longer, so the pointer is taken back before the provider is destroyed.
    builder.SetMetadataProvider(nullptr);
}

// The three options are set before loading. Fields lists the expected names from first to last.
struct SortCase {
    TacFieldsListSortType SortType;
    bool LongDescription;
    bool KeyFieldsFirst;
    std::vector<std::u16string> Fields;
};

class SortFields : public DatasourceTestBase, public ::testing::WithParamInterface<SortCase> {};

TEST_P(SortFields, TheFieldsStandInTheOrderTheOptionsAskFor) {
    TacFieldsListOptions& options = builder.FieldsListOptions();
    options.SetSortType(GetParam().SortType);
    options.DescriptionColumnOptions().SetShowLongDescription(GetParam().LongDescription);
    options.SetKeyFieldsFirst(GetParam().KeyFieldsFirst);
    std::vector<TacDatasource*> customized;
    // The host is handed the datasource's own fields list, not a copy, so what it changes there
    // changes the datasource.
    builder.OnCustomizeDatasourceFieldsList = [&](TacQueryBuilder&, TacDatasource& datasource,
                                                  TacMetadataFieldsList& fields) {
        EXPECT_EQ(&fields, datasource.GetFields());
        customized.push_back(&datasource);
    };
    Load(u"SELECT o.ID FROM ORDERS o");
    EXPECT_EQ(FieldNames(Datasource(0)), GetParam().Fields);
    // How often the handler runs is left open. It must have run, and its last call must have been
    // for this datasource.
    EXPECT_FALSE(customized.empty());
    EXPECT_EQ(customized.back(), &Datasource(0));
}

// The metadata order is ZIP, ID, amount, CODE, with ID and CODE as key fields. Putting keys first
// splits the list in two and the sort type orders each part: unsorted gives ID, CODE and then ZIP,
// amount, while sorting by name gives CODE, ID and then amount, ZIP. The last two cases differ
// only in whether the short or the long description is compared.
INSTANTIATE_TEST_SUITE_P(
    Orders, SortFields,
    ::testing::Values(
        SortCase{TacFieldsListSortType::flsNone, false, false, {u"ZIP", u"ID", u"amount", u"CODE"}},
        SortCase{TacFieldsListSortType::flsNone, false, true, {u"ID", u"CODE", u"ZIP", u"amount"}},
        // Names compare without regard to case.
        SortCase{TacFieldsListSortType::flsName, false, false, {u"amount", u"CODE", u"ID", u"ZIP"}},
        SortCase{TacFieldsListSortType::flsName, false, true, {u"CODE", u"ID", u"amount", u"ZIP"}},
        // Equal descriptions fall back to the names.
        SortCase{TacFieldsListSortType::flsDescription, false, false, {u"ZIP", u"amount", u"CODE", u"ID"}},
        SortCase{TacFieldsListSortType::flsDescription, true, false, {u"ID", u"CODE", u"amount", u"ZIP"}}));

TEST_F(DatasourceTestBase, TablesAndViewsHaveTheFieldsOfTheirMetadataObject) {
    // Switched off so that the plain metadata order is seen. With it on, ID and CODE would stand
    // before ZIP.
    builder.FieldsListOptions().SetKeyFieldsFirst(false);
    Load(u"SELECT o.ID FROM ORDERS o, ORDER_TOTALS, MISSING");
    EXPECT_EQ(FieldNames(Datasource(0)), (std::vector<std::u16string>{u"ZIP", u"ID", u"amount", u"CODE"}));
    EXPECT_EQ(FieldNames(Datasource(1)), (std::vector<std::u16string>{u"ID"}));
    // An entry without a metadata object still has a datasource, only one without fields.
    EXPECT_TRUE(FieldNames(Datasource(2)).empty());
}

TEST_F(DatasourceTestBase, UnsortingGivesTheMetadataOrderBack) {
    builder.FieldsListOptions().SetKeyFieldsFirst(false);
    builder.FieldsListOptions().SetSortType(TacFieldsListSortType::flsName);
    Load(u"SELECT o.ID FROM ORDERS o");
    builder.FieldsListOptions().SetSortType(TacFieldsListSortType::flsNone);
    // Sorting by name must not lose the original order, since flsNone has to bring back ZIP, ID,
    // amount, CODE without the query being loaded again.
    Datasource(0).SortFields();
    EXPECT_EQ(FieldNames(Datasource(0)), (std::vector<std::u16string>{u"ZIP", u"ID", u"amount", u"CODE"}));
    EXPECT_EQ(builder.QueryText(), u"Select o.ID From ORDERS o");
}

TEST_F(DatasourceTestBase, ChangedFieldsListOptionsSortEveryDatasourceAgain) {
    builder.FieldsListOptions().SetKeyFieldsFirst(false);
    // The same table stands here twice, and both datasources must follow a change of options made
    // after loading.
    Load(u"SELECT o.ID FROM ORDERS o, ORDERS p");
    builder.FieldsListOptions().SetSortType(TacFieldsListSortType::flsName);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(FieldNames(Datasource(i)), (std::vector<std::u16string>{u"amount", u"CODE", u"ID", u"ZIP"}));
    builder.FieldsListOptions().SetKeyFieldsFirst(true);
    EXPECT_EQ(FieldNames(Datasource(1)), (std::vector<std::u16string>{u"CODE", u"ID", u"amount", u"ZIP"}));
    EXPECT_EQ(builder.QueryText(), u"Select o.ID From ORDERS o, ORDERS p");
}

TEST_F(DatasourceTestBase, AnotherDialectReadsTheFieldsAgain) {
    builder.FieldsListOptions().SetKeyFieldsFirst(false);
    Load(u"SELECT o.ID FROM ORDERS o");
    builder.FieldsListOptions().SetSortType(TacFieldsListSortType::flsName);
    // The sort type was set before the switch, so the fields read under the new dialect must come
    // out sorted by name as well.
    ReadSQL2003();
    EXPECT_EQ(FieldNames(Datasource(0)), (std::vector<std::u16string>{u"amount", u"CODE", u"ID", u"ZIP"}));
    EXPECT_EQ(builder.QueryText(), u"Select o.ID From ORDERS o");
}

TEST_F(DatasourceTestBase, NewMetadataGivesTheDatasourcesTheirFields) {
    builder.FieldsListOptions().SetKeyFieldsFirst(false);
    // The fixture's metadata is removed first. Clearing the container matters as well as detaching
    // the provider, since objects already loaded there could still supply the fields.
    builder.SetMetadataProvider(nullptr);
    builder.MetadataContainer().Clear();
    Load(u"SELECT o.ID FROM ORDERS o");
    EXPECT_TRUE(FieldNames(Datasource(0)).empty());
    builder.SetMetadataProvider(&metadata);
    // No second Load follows: the datasource that is already there must pick up its fields from
    // the reloaded metadata.
    builder.ReloadMetadata();
    EXPECT_EQ(FieldNames(Datasource(0)), (std::vector<std::u16string>{u"ZIP", u"ID", u"amount", u"CODE"}));
    EXPECT_EQ(builder.QueryText(), u"Select o.ID From ORDERS o");
}

// The caption is that of the first datasource, whatever else the query selects.
struct CaptionCase {
    const char16_t* Text;
    bool CountInCaption;
    const char16_t* Caption;
};

class Caption : public DatasourceTestBase, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(Caption, CountsTheCheckedFieldsWhenAsked) {
    builder.TableChecksCountInCaption = GetParam().CountInCaption;
    Load(GetParam().Text);
    EXPECT_EQ(Datasource(0).Caption(), GetParam().Caption);
}

// In the first case o.ID, o.ZIP and o.CODE count for o and p.ID does not, hence (3). A selected
// star shows as * and the fields selected beside it as a number, so o.* with two fields gives
// (*2). With nothing checked, or with the option off, there are no brackets in front.
INSTANTIATE_TEST_SUITE_P(
    Counts, Caption,
    ::testing::Values(CaptionCase{u"SELECT o.ID, o.ZIP, o.CODE, p.ID FROM ORDERS o, ORDERS p", true, u"(3)o (ORDERS)"},
                      CaptionCase{u"SELECT o.* FROM ORDERS o", true, u"(*)o (ORDERS)"},
                      CaptionCase{u"SELECT o.*, o.ID, o.ZIP FROM ORDERS o", true, u"(*2)o (ORDERS)"},
                      // An expression over a field checks nothing.
                      CaptionCase{u"SELECT o.ID + 1 FROM ORDERS o", true, u"o (ORDERS)"},
                      CaptionCase{u"SELECT o.ID, o.ZIP FROM ORDERS o", false, u"o (ORDERS)"}));

TEST_F(DatasourceTestBase, TheHostMayCustomizeTheCaption) {
    builder.TableChecksCountInCaption = true;
    TacUnionSubQuery* asked = nullptr;
    builder.OnCustomizeDatasourceCaption = [&](TacQueryBuilder&, TacUnionSubQuery& block, TacDatasource&,
                                               std::u16string& caption) {
        asked = &block;
        // The handler receives the finished caption, count included, and what it leaves in the
        // reference is what Caption() returns.
        caption = u"[" + caption + u"]";
    };
    Load(u"SELECT o.ID FROM ORDERS o");
    EXPECT_EQ(Datasource(0).Caption(), u"[(1)o (ORDERS)]");
    EXPECT_EQ(asked, &Block());
}

TEST_F(DatasourceTestBase, TheWindowShowsCaptionIconAndGeometryOfItsDatasource) {
    DatasourceViews views;
    // The indexes set below count from 0 in this list of four: 2 picks "table" and 3 picks
    // "query".
    builder.AddObjectFormOptions().SetImageListSmall({"0", "1", "table", "query"});
    builder.AddObjectFormOptions().SetImageIndexTables(2);
    builder.AddObjectFormOptions().SetImageIndexQueries(3);
    builder.TableChecksCountInCaption = true;
    Load(u"SELECT o.ID FROM ORDERS o, (SELECT 1 AS x FROM ORDERS) d");
    builder.SetViews(&views);
    // The windows come into being here, so Window() can be asked for one only after this call.
    builder.CreateControls();
    FakeDatasourceWindow& window = Window(Datasource(0));

    Datasource(0).SetAlias(u"q");
    EXPECT_EQ(window.Caption, u"(1)q (ORDERS)");
    EXPECT_EQ(Datasource(0).Caption(), window.Caption);
    Datasource(0).DetermineKind();
    Datasource(1).DetermineKind();
    EXPECT_EQ(window.Image, "table");
    EXPECT_EQ(Window(Datasource(1)).Image, "query");
    // An index outside the images, or none, leaves the icon as it was.
    builder.AddObjectFormOptions().SetImageIndexTables(4);
    // The list has the indexes 0 to 3, so 4 finds no image and "table" must stay.
    Datasource(0).DetermineKind();
    EXPECT_EQ(window.Image, "table");
    // The window may refuse a value: the datasource keeps what the window took.
    Datasource(0).SetWidth(20);
    // The window took 50 for the 20 it was offered, and the datasource reports the window's value
    // rather than the one asked for.
    EXPECT_EQ(Datasource(0).GetWidth(), 50);
    // The window is moved directly, without the datasource's setter, as when a user drags it. The
    // datasource must still report the new place.
    window.Left = 80;
    EXPECT_EQ(Datasource(0).GetLeft(), 80);
    // The position has to be carried over from the window before it goes, as the datasource still
    // answers 80 and 50 afterwards.
    builder.DestroyControls();
    EXPECT_EQ(Datasource(0).GetLeft(), 80);
    EXPECT_EQ(Datasource(0).GetWidth(), 50);
    builder.SetViews(nullptr);
}

TEST_F(DatasourceTestBase, TheLayoutOfTheDatasourcesSurvivesAReload) {
    const std::u16string text = u"SELECT o.ID FROM ORDERS o INNER JOIN ORDERS p ON p.ID = o.ID";
    Load(text);
    pugi::xml_document document;
    pugi::xml_node layout = document.append_child("Layout");
    for (int i = 0; i < 2; ++i) {
        // The four values differ from each other and between the datasources, so a mixed-up
        // property or entry shows. For i = 1 they are 11, 21, 31 and 41.
        Datasource(i).SetLeft(10 + i);
        Datasource(i).SetTop(20 + i);
        Datasource(i).SetWidth(30 + i);
        Datasource(i).SetHeight(40 + i);
        Datasource(i).SaveLayoutToXML(layout, builder.SQLContext().DefaultPrinter());
    }
    // An entry is recognised by its printed text with its alias. Two uses of ORDERS are told apart
    // by o and p.
    EXPECT_STREQ(layout.first_child().attribute("SQL").value(), "ORDERS o");

    // Starting from an empty query makes sure that the positions checked below come from the XML
    // and not from the datasources that were saved.
    builder.ClearQuery();
    Load(text);
    for (int i = 0; i < 2; ++i) {
        TacDatasource& datasource = Datasource(i);
        datasource.LoadLayoutFromXML(layout, builder.SQLContext().DefaultPrinter());
        EXPECT_EQ((std::vector<int>{datasource.GetLeft(), datasource.GetTop(), datasource.GetWidth(),
                                    datasource.GetHeight()}),
                  (std::vector<int>{10 + i, 20 + i, 30 + i, 40 + i}));
    }
    // An entry the layout does not name keeps its place.
    Load(u"SELECT x.ID FROM ORDERS x");
    Datasource(0).LoadLayoutFromXML(layout, builder.SQLContext().DefaultPrinter());
    EXPECT_EQ(Datasource(0).GetLeft(), 0);
}

// Writes the menu as a list of captions with the default item marked, so one comparison covers the
// items, their order, the separator and the default.
std::vector<std::u16string> Captions(const TacPopupMenu& menu) {
    std::vector<std::u16string> captions;
    for (int i = 0; i < menu.GetCount(); ++i)
        captions.push_back(menu.GetItem(i).Caption + (menu.GetItem(i).Default ? u" (default)" : u""));
    return captions;
}

TEST_F(DatasourceTestBase, TheWindowMenuRemovesTheDatasourceUnlessRefused) {
    Load(u"SELECT o.ID, p.ID FROM ORDERS o, ORDERS p");
    int validated = 0;
    builder.OnValidatePopupMenu = [&](TacQueryBuilder&, TacQueryBuilderControlOwner& owner, TControl*,
                                      TacPopupMenu& menu) {
        EXPECT_EQ(&owner, &Datasource(1));
        EXPECT_EQ(&menu, &builder.PopupMenu());
        ++validated;
    };
    // Works without a control. The menu is the builder's own, not a new one for the datasource,
    // and the host sees it once before it is returned.
    TacPopupMenu* menu = Datasource(1).GetPopupMenu(nullptr);
    ASSERT_EQ(menu, &builder.PopupMenu());
    EXPECT_EQ(validated, 1);
    EXPECT_EQ(Captions(*menu), (std::vector<std::u16string>{u"Check all", u"Uncheck all", u"-", u"Remove",
                                                            u"Properties... (default)", u"Autofit Object Height"}));
    // p.ID is selected already and is not added twice. The missing fields of p come behind it and
    // those of o are left alone.
    menu->Find(u"Check all")->Click();
    EXPECT_EQ(builder.QueryText(), u"Select o.ID, p.ID, p.CODE, p.ZIP, p.amount From ORDERS o, ORDERS p");
    // Unchecking takes out the rows of p only, so o.ID remains.
    menu->Find(u"Uncheck all")->Click();
    EXPECT_EQ(builder.QueryText(), u"Select o.ID From ORDERS o, ORDERS p");
    builder.OnBeforeDeleteDatasource = [](TacQueryBuilder&, TacUnionSubQuery&, TacDatasource&, bool& allow) {
        allow = false;
    };
    // The menu item goes through the same question to the host as DeleteClick, so a refusal leaves
    // both datasources.
    menu->Find(u"Remove")->Click();
    EXPECT_EQ(Datasources().size(), 2u);
    builder.OnBeforeDeleteDatasource = nullptr;
    menu->Find(u"Remove")->Click();
    EXPECT_EQ(builder.QueryText(), u"Select o.ID From ORDERS o");
}

TEST_F(DatasourceTestBase, AutofitFitsTheWindowToItsRows) {
    DatasourceViews views;
    Load(u"SELECT o.ID FROM ORDERS o");
    builder.SetViews(&views);
    builder.CreateControls();
    FakeDatasourceWindow& window = Window(Datasource(0));
    // Creating the window may already have adjusted its height, so only the difference made by the
    // menu item is checked.
    const int before = window.HeightAdjustments;
    Datasource(0).GetPopupMenu(&window)->Find(u"Autofit Object Height")->Click();
    EXPECT_EQ(window.HeightAdjustments, before + 1);
    builder.SetViews(nullptr);
}

} // namespace
} // namespace velmar::test
