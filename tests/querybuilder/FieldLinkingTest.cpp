/*
 * Checks which pairs of fields may be linked and what linking does to the query. CanLinkFields
 * answers for a drag from the metadata relations, the link options, the links that exist and the
 * host's OnLinkDragOver, while LinkFields makes the link after asking OnLinkCreating. The two
 * tables start side by side without a link, so a join in the built text can only come from the
 * test.
 */
#include "JoinTreeFixture.h"

#include "querybuilder/Link.h"
#include "sql/metadata/MetadataField.h"
#include "sql/metadata/MetadataFieldsList.h"

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

// CUSTOMERS and ORDERS of ShopMetadata side by side: the relation of CUSTOMERS joins its ID to
// ORDERS.CUSTOMER_ID.
class FieldLinkingTest : public JoinTreeTest {
protected:
    // The order matters: the metadata has to be in the builder before Load, so that the
    // datasources find their fields.
    FieldLinkingTest() {
        builder.SetMetadataProvider(&shop);
        builder.ReloadMetadata();
        Load(u"SELECT CUSTOMERS.NAME FROM CUSTOMERS, ORDERS");
    }
    // shop is a member of this class and is destroyed before the inherited builder. The destructor
    // body runs earlier still, which is the last moment to take the pointer back.
    ~FieldLinkingTest() override { builder.SetMetadataProvider(nullptr); }

    // Returns null when the datasource has no fields list or no field of that name. The comparison
    // uses the unquoted name and regards case.
    TacMetadataField* Field(const std::u16string& datasource, const std::u16string& name) {
        const TacMetadataFieldsList* fields = Datasource(datasource).GetFields();
        for (int i = 0; fields != nullptr && i < fields->GetCount(); ++i)
            if (fields->GetField(i).GetNameStrNotQuoted() == name) return &fields->GetField(i);
        return nullptr;
    }

    ShopMetadata shop;
};

TEST_F(FieldLinkingTest, RelationsOnlyAllowsThePairsOfARelationInEitherDirection) {
    // Related depends on the metadata alone, Allowed on the link option as well, so the two can
    // differ.
    struct Case {
        const char16_t* From;
        const char16_t* FromField;
        const char16_t* To;
        const char16_t* ToField;
        TacLinkManipulations Manipulations;
        bool Related;
        bool Allowed;
    };
    using enum TacLinkManipulations;
    // CUSTOMERS.ID with ORDERS.ID is no relation: it is refused under lmAllowRelationsOnly and
    // accepted under lmAllow. The last case is a true relation that lmDeny refuses all the same.
    for (const Case& test : {
             Case{u"CUSTOMERS", u"ID", u"ORDERS", u"CUSTOMER_ID", lmAllowRelationsOnly, true, true},
             Case{u"ORDERS", u"CUSTOMER_ID", u"CUSTOMERS", u"ID", lmAllowRelationsOnly, true, true},
             Case{u"CUSTOMERS", u"ID", u"ORDERS", u"ID", lmAllowRelationsOnly, false, false},
             Case{u"CUSTOMERS", u"ID", u"ORDERS", u"ID", lmAllow, false, true},
             Case{u"CUSTOMERS", u"ID", u"ORDERS", u"CUSTOMER_ID", lmDeny, true, false},
         }) {
        builder.LinkOptions().SetLinkManipulations(test.Manipulations);
        TacMetadataField* from = Field(test.From, test.FromField);
        TacMetadataField* to = Field(test.To, test.ToField);
        ASSERT_TRUE(from != nullptr && to != nullptr);
        EXPECT_EQ(Block().FindFieldRelation(Datasource(test.From), *from, Datasource(test.To), *to) != nullptr,
                  test.Related);
        EXPECT_EQ(Block().CanLinkFields(Datasource(test.From), from, Datasource(test.To), to), test.Allowed)
            << static_cast<int>(test.Manipulations);
    }
}

TEST_F(FieldLinkingTest, TheHostMayRefuseTheDragAndTheLink) {
    TacMetadataField* id = Field(u"CUSTOMERS", u"ID");
    TacMetadataField* customer = Field(u"ORDERS", u"CUSTOMER_ID");
    const TacMetadataRelation* offered = nullptr;
    builder.OnLinkDragOver = [&](TacQueryBuilder&, TacUnionSubQuery&, TacDatasource&, TacMetadataField&, TacDatasource&,
                                 TacMetadataField&, const TacMetadataRelation* relation, bool& allow) {
        offered = relation;
        allow = false;
    };
    EXPECT_FALSE(Block().CanLinkFields(Datasource(u"CUSTOMERS"), id, Datasource(u"ORDERS"), customer));
    // The host is told which relation the pair matches, even though it refuses here.
    EXPECT_NE(offered, nullptr);

    bool allow = false;
    // The handler captures allow by reference, so setting the variable to true further down
    // changes its answer without a new handler.
    builder.OnLinkCreating = [&](TacQueryBuilder&, TacUnionSubQuery&, TacDatasource&, TacMetadataField&, TacDatasource&,
                                 TacMetadataField&, const TacMetadataRelation*, bool& allowed) { allowed = allow; };
    TacLink* created = nullptr;
    builder.OnLinkCreated = [&](TacQueryBuilder&, TacLink& link) { created = &link; };
    EXPECT_EQ(Block().LinkFields(Datasource(u"CUSTOMERS"), *id, Datasource(u"ORDERS"), *customer), nullptr);
    EXPECT_TRUE(Links().empty());
    allow = true;
    // OnLinkDragOver still refuses at this point and the link is made nevertheless: LinkFields
    // follows the answer of OnLinkCreating.
    TacLink* link = Block().LinkFields(Datasource(u"CUSTOMERS"), *id, Datasource(u"ORDERS"), *customer);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(created, link);
    // The comma between the tables has become an inner join, with the field the link started from
    // on the left of its condition.
    EXPECT_EQ(builder.QueryText(),
              u"Select CUSTOMERS.NAME From CUSTOMERS Inner Join ORDERS On CUSTOMERS.ID = ORDERS.CUSTOMER_ID");
    // Linked once, the pair is linked in neither direction again.
    builder.OnLinkDragOver = nullptr;
    // No handler refuses any more, so the answer comes from the link that already exists, here
    // asked for in the opposite direction.
    EXPECT_FALSE(Block().CanLinkFields(Datasource(u"ORDERS"), customer, Datasource(u"CUSTOMERS"), id));
}

} // namespace
} // namespace velmar::test
