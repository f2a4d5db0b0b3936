/*
 * Drives TacAddObjectForm through its public fields and methods, over the objects of ShopObjects
 * and a builder that already holds a query on s2.T3. The tests follow the form's use: fill the
 * schema filter, list the objects page by page, then add chosen entries and read the resulting
 * query text.
 */
#include "ModelFixture.h"
#include "ShopObjects.h"

#include "querybuilder/AddObjectForm.h"
#include "querybuilder/ProcedureParams.h"
#include "querybuilder/SubQuery.h"
#include "querybuilder/UnionSubQuery.h"
#include "rtl/Unicode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace velmar::test {
namespace {

using TPage = TacAddObjectForm::TPage;

// The user enters 7 as the procedure's argument.
class SevenParams : public TacProcedureParams {
protected:
    // Returns at once as if the dialog had been accepted; the 7 comes back in the query text as
    // GetOrders(7).
    TModalResult ShowModal() override {
        eParams = u"7";
        return TModalResult::mrOk;
    }
};

class ParamsViews : public FakeViews {
public:
    using FakeViews::FakeViews;
    std::unique_ptr<TacProcedureParams> CreateProcedureParams() override { return std::make_unique<SevenParams>(); }
};

class AddObjectFormTest : public BuilderTest {
protected:
    // Members are built in this order, so log exists before views takes it; builder comes from the
    // base class and is ready for form.
    ShopObjects objects;
    std::vector<std::string> log;
    ParamsViews views{log};
    TacAddObjectForm form{builder};

    AddObjectFormTest() {
        builder.SetMetadataProvider(&objects);
        // The reload takes its objects from the provider, which therefore has to be set first.
        builder.ReloadMetadata();
        builder.SetViews(&views);
        Load(u"SELECT 1 FROM s2.T3");
    }
    // The builder lives in the base class and outlives objects and views, so both pointers are
    // withdrawn before these members are destroyed.
    ~AddObjectFormTest() override {
        builder.SetViews(nullptr);
        builder.SetMetadataProvider(nullptr);
    }
    // The filter comes first, because FillLists goes by the schema chosen in it.
    void Open() {
        form.FillFilterEntries();
        form.FillLists();
    }
    std::vector<std::u16string> Captions(TPage page) const {
        std::vector<std::u16string> captions;
        for (const auto& item : form.Items(page)) captions.push_back(item.Caption + u"|" + item.Description);
        return captions;
    }
};

using Texts = std::vector<std::u16string>;

TEST_F(AddObjectFormTest, TheFilterOffersEveryDistinctSchemaAndKeepsItsChoiceOverAReopening) {
    Open();
    EXPECT_EQ(form.cbSchemasItems, (Texts{u"(All objects)", u"s1", u"s2"}));
    EXPECT_TRUE(form.cbSchemasEnabled);
    EXPECT_EQ(form.cbSchemasIndex, 0);
    form.cbSchemasIndex = 2;
    Open();
    EXPECT_EQ(form.cbSchemasIndex, 2);

    // Without objects only the first entry is left, so the earlier choice of 2 would lie past the
    // end and falls back to 0.
    objects.Empty = true;
    builder.ReloadMetadata();
    Open();
    EXPECT_EQ(form.cbSchemasItems, (Texts{u"(All objects)"}));
    EXPECT_FALSE(form.cbSchemasEnabled);
    EXPECT_EQ(form.cbSchemasIndex, 0);
}

TEST_F(AddObjectFormTest, EachPageListsTheVisibleObjectsOfItsKindThatPassTheFilter) {
    Open();
    EXPECT_EQ(Captions(TacAddObjectForm::tsTables), (Texts{u"s1.T1|first", u"s1.T2|second, at length", u"s2.T3|"}));
    EXPECT_EQ(Captions(TacAddObjectForm::tsViews), (Texts{u"s1.V1|"}));
    EXPECT_EQ(Captions(TacAddObjectForm::tsProcedures), (Texts{u"GetOrders|"}));
    EXPECT_EQ(Captions(TacAddObjectForm::tsSynonyms), (Texts{u"s2.SYN|"}));

    // The chosen schema is left out of the captions.
    form.cbSchemasIndex = 1;
    form.FillLists();
    EXPECT_EQ(Captions(TacAddObjectForm::tsTables), (Texts{u"T1|first", u"T2|second, at length"}));
    // GetOrders is listed without a schema, so choosing s1 leaves it out.
    EXPECT_EQ(Captions(TacAddObjectForm::tsProcedures), Texts{});

    // The filter still stands on s1, the schema of V1, so the empty list below is due to this
    // option alone.
    builder.AddObjectFormOptions().SetViewsVisible(false);
    form.FillLists();
    EXPECT_FALSE(form.PageVisible(TacAddObjectForm::tsViews));
    EXPECT_EQ(Captions(TacAddObjectForm::tsViews), Texts{});
}

TEST_F(AddObjectFormTest, AddPutsTheSelectedObjectsOfThePageIntoTheActiveSelect) {
    Open();
    // The numbers are positions in the page's current list: here 0 is s1.T1 and 1 is s1.T2.
    form.Add(TacAddObjectForm::tsTables, {0, 1});
    EXPECT_EQ(builder.QueryText(), u"Select 1 From s2.T3, s1.T1, s1.T2");
    form.Add(TacAddObjectForm::tsViews, {0});
    form.Add(TacAddObjectForm::tsProcedures, {0});
    EXPECT_EQ(builder.QueryText(), u"Select 1 From s2.T3, s1.T1, s1.T2, s1.V1, GetOrders(7) GetOrders_");
}

} // namespace
} // namespace velmar::test
