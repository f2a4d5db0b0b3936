#include "ModelFixture.h"

#include "querybuilder/DataSourceObject.h"
#include "querybuilder/DataSourceQuery.h"
#include "querybuilder/DatasourceGroup.h"
#include "querybuilder/SubQuery.h"
#include "querybuilder/UnionSubQuery.h"
#include "rtl/Unicode.h"
#include "sql/MetadataContainer.h"
#include "sql/MetadataFieldsList.h"
#include "sql/MetadataObject.h"
#include "sql/MetadataProvider.h"
#include "sql/tree/ExpressionItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace velmar::test {
namespace {

// The table ORDERS, a view of the same name and the view ORDER_TOTALS.
class OrdersProvider : public TacBaseMetadataProvider {
public:
    void LoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter*,
                     const TSQLQualifiedName*) override {
        Add<TacMetadataTable>(context, container, u"ORDERS");
        Add<TacMetadataView>(context, container, u"ORDERS");
        Add<TacMetadataView>(context, container, u"ORDER_TOTALS");
    }
    void LoadRelations(TacBaseSQLContext&, TacMetadataContainer&, const TacMetadataFilter*,
                       const TSQLQualifiedName*) override {}

private:
    template <class T>
    static void Add(TacBaseSQLContext& context, TacMetadataContainer& container, const std::u16string& name) {
        auto object = std::make_unique<T>(&container, context);
        object->SetName(TastTokenIdentifier::CreateWithCase(context, name, false).get());
        object->GetFields().AddFieldByNameText(u"ID");
        container.AddObject(std::move(object));
    }
};

class DatasourceTest : public BuilderTest {
protected:
    TacUnionSubQuery& Block(int index = 0) {
        return dynamic_cast<TacUnionSubQuery&>(builder.Query().GetUnionSubQuery(index));
    }
    std::vector<TacDatasource*> Datasources() { return Block().GetDatasources(); }
    TacDatasource& Datasource(int index) { return *Datasources().at(static_cast<std::size_t>(index)); }
};

TEST_F(DatasourceTest, EachFromEntryBecomesADatasourceOfItsKindOwningItsNode) {
    Load(u"SELECT x.a FROM t x, (SELECT b FROM u) AS d LEFT OUTER JOIN (v INNER JOIN w ON w.c = v.c) ON v.c = d.b");
    const std::vector<TacDatasource*> list = Datasources();
    ASSERT_EQ(list.size(), 4u);
    std::vector<std::u16string> aliases;
    for (TacDatasource* datasource : list) {
        aliases.push_back(datasource->GetAlias());
        EXPECT_EQ(datasource->FromNode()->LinkedDatasource.Get(), datasource);
        EXPECT_EQ(datasource->OwnerObject(), &Block().DatasourceGroup());
    }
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
    EXPECT_EQ(builder.QueryText(), u"Select x.a From t x, (Select b From u) As d Left Outer Join (v Inner Join w On "
                                   u"w.c = v.c) On v.c = d.b");
}

TEST_F(DatasourceTest, ADatasourceBuildsACopyOfItsEntryWithItsOnCondition) {
    Load(u"SELECT a FROM t INNER JOIN u ON u.b = t.a");
    auto copy = NodeCast<TSQLFromSource>(TastPtr<TastNodeBase>(Datasource(1).CreateNodeCopy().release()));
    ASSERT_TRUE(copy->JoinCondition);
    EXPECT_EQ(copy->JoinCondition->GetSQLText(builder.SQLContext().DefaultPrinter()), u"u.b = t.a");
    EXPECT_NE(copy.get(), Datasource(1).FromNode());
    EXPECT_EQ(Datasource(1).FromNode()->JoinCondition.Get(), nullptr);
}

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

INSTANTIATE_TEST_SUITE_P(Aliases, SetAlias,
                         ::testing::Values(AliasCase{u"x", u"Select x.a From t x Where x.a = 1"},
                                           AliasCase{u"y", u"Select y.a From t y Where y.a = 1"},
                                           AliasCase{u"", u"Select t.a From t Where t.a = 1"}));

TEST_F(DatasourceTest, ANewAliasIsMadeForAnEntryWithoutOne) {
    Load(u"SELECT t.a FROM t");
    Datasource(0).SetAlias(u"z");
    EXPECT_EQ(builder.QueryText(), u"Select z.a From t z");
}

struct RemoveCase {
    const char16_t* Text;
    int Index;
    const char16_t* Built;
};

class RemoveDatasource : public DatasourceTest, public ::testing::WithParamInterface<RemoveCase> {};

TEST_P(RemoveDatasource, EverythingReferringToItGoesWithIt) {
    Load(GetParam().Text);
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

TEST_F(DatasourceTest, ARefusedRemovalChangesNothing) {
    Load(u"SELECT x.a, y.b FROM t x INNER JOIN u y ON y.b = x.a");
    const std::u16string text = builder.QueryText();
    int asked = 0;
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
    EXPECT_FALSE(Datasource(1).IsDestroying());
    EXPECT_EQ(builder.QueryText(), text);
    EXPECT_EQ(updates.Count, 0);

    builder.OnBeforeDeleteDatasource = [&](TacQueryBuilder&, TacUnionSubQuery&, TacDatasource&, bool&) { ++asked; };
    Datasource(1).DeleteClick();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(builder.QueryText(), u"Select x.a From t x");
}

TEST_F(DatasourceTest, TheKindComesFromTheMetadataTablesFirst) {
    OrdersProvider metadata;
    builder.SetMetadataProvider(&metadata);
    builder.ReloadMetadata();
    Load(u"SELECT 1 FROM ORDERS, ORDER_TOTALS, MISSING, (SELECT 1 FROM ORDERS) d");
    std::vector<int> kinds;
    for (TacDatasource* datasource : Datasources()) kinds.push_back(datasource->ObjectKind());
    EXPECT_EQ(kinds, (std::vector<int>{TacDatasource::okTable, TacDatasource::okView, TacDatasource::okOther,
                                       TacDatasource::okDerivedTable}));
    builder.SetMetadataProvider(nullptr);
}

} // namespace
} // namespace velmar::test
