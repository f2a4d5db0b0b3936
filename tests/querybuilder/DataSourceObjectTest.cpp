/*
 * Exercises datasources that stand for a named object in FROM, be it a table, a view or a
 * reference to a common table expression. Load reads a text into the builder's model, a test then
 * renames or deletes something through the model or its popup menus, and QueryText shows what that
 * did to the rest of the query. An expression and its references are tied together: a new name
 * carries over to the references, and deleting the expression, or a field of it, removes what used
 * it. The menu tests that answer a box set DatasourceViews on the builder first and take it off
 * again afterwards.
 */
#include "DatasourceFixture.h"

#include "querybuilder/DataSourceObject.h"
#include "querybuilder/QueryStatistics.h"
#include "querybuilder/SubQuery.h"
#include "querybuilder/UnionSubQuery.h"
#include "rtl/Exception.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace velmar::test {
namespace {

class DataSourceObjectTest : public DatasourceTestBase {
protected:
    DataSourceObjectTest() { ReadSQL2003(); }
    TacDataSourceObject& Object(int index) { return dynamic_cast<TacDataSourceObject&>(Datasource(index)); }
    // The sub-query of the first common table expression.
    TacSubQuery& FirstCTE() {
        // Takes the first in the builder's own order of sub-queries; the throw ends a test whose
        // text has no such expression.
        for (int i = 0; i < builder.GetSubQueryCount(); ++i)
            if (builder.GetSubQuery(i).IsCTE()) return builder.GetSubQuery(i);
        throw std::logic_error("no common table expression");
    }
};

struct NameCase {
    const char16_t* Text;
    bool UseAltNames;
    const char16_t* DisplayName;
};

class DisplayName : public DataSourceObjectTest, public ::testing::WithParamInterface<NameCase> {};

// The alias comes first with the object in brackets, as in o (ORDERS); without an alias the schema
// takes that place, as in ITEMS (sales). The alternate name is shown quoted, and an object without
// one keeps its own name even when alternate names are on.
TEST_P(DisplayName, FollowsTheAliasTheMetadataOrTheNameAsWritten) {
    // The fixture has already loaded the metadata with an empty alternate name, so the name is set
    // first and the metadata loaded again; LoadObjects picks it up from there.
    metadata.OrdersAltName = u"Orders of customers";
    builder.ReloadMetadata();
    builder.SetUseAltNames(GetParam().UseAltNames);
    Load(GetParam().Text);
    EXPECT_EQ(Datasource(0).GetDisplayName(), GetParam().DisplayName);
    EXPECT_EQ(Datasource(0).Caption(), GetParam().DisplayName);
}

INSTANTIATE_TEST_SUITE_P(Names, DisplayName,
                         ::testing::Values(NameCase{u"SELECT 1 FROM ORDERS", false, u"ORDERS"},
                                           NameCase{u"SELECT 1 FROM ORDERS o", false, u"o (ORDERS)"},
                                           NameCase{u"SELECT 1 FROM sales.ITEMS", false, u"ITEMS (sales)"},
                                           NameCase{u"SELECT 1 FROM ORDER_TOTALS", true, u"ORDER_TOTALS"},
                                           // Alternate names stand for the object when the builder writes them.
                                           NameCase{u"SELECT 1 FROM ORDERS", true, u"\"Orders of customers\""},
                                           NameCase{u"SELECT 1 FROM ORDERS o", true, u"o (\"Orders of customers\")"},
                                           NameCase{u"SELECT 1 FROM \"Missing\"", false, u"Missing"},
                                           NameCase{u"SELECT 1 FROM db.\"Missing\"", false, u"Missing (db)"},
                                           NameCase{u"WITH q AS (SELECT 1 AS x FROM ORDERS) SELECT q.x FROM q", false,
                                                    u"q"},
                                           NameCase{u"SELECT d.x FROM (SELECT 1 AS x FROM ORDERS) d", false, u"d"}));

TEST_F(DataSourceObjectTest, StatisticsReachTheirEndOverAReferenceToACommonTableExpression) {
    Load(u"WITH q AS (SELECT o.ID FROM ORDERS o) SELECT q.ID FROM q");
    builder.GetQueryStatement();
    ASSERT_TRUE(builder.QueryStatistics().Valid());
    EXPECT_EQ(builder.QueryStatistics().OutputColumns().GetCount(), 1);
}

TEST_F(DataSourceObjectTest, AReferenceToACommonTableExpressionHasItsFields) {
    Load(u"WITH q AS (SELECT o.ID, o.ZIP FROM ORDERS o) SELECT q.ID FROM q, ORDERS");
    EXPECT_EQ(Object(0).CTESubQuery(), &FirstCTE());
    EXPECT_TRUE(Object(0).HasSubQueryFields());
    EXPECT_EQ(FieldNames(Datasource(0)), (std::vector<std::u16string>{u"ID", u"ZIP"}));
    EXPECT_EQ(Object(1).CTESubQuery(), nullptr);
    EXPECT_FALSE(Object(1).HasSubQueryFields());
}

struct RenameCase {
    const char16_t* Text;
    const char16_t* Built;
};

class RenameCTE : public DataSourceObjectTest, public ::testing::WithParamInterface<RenameCase> {};

// A reference without an alias changes its qualifier as well, q.ID to r.ID; one with an alias
// keeps it, so FROM q z becomes From r z and z.ID stays.
TEST_P(RenameCTE, TheReferencesInFromTakeTheNewName) {
    Load(GetParam().Text);
    FirstCTE().RenameCTEFromText(u"r");
    EXPECT_EQ(builder.QueryText(), GetParam().Built);
    // The references stay bound to the expression.
    if (auto* reference = dynamic_cast<TacDataSourceObject*>(&Datasource(0))) {
        // The third text starts with the derived table d, for which the cast gives null and there
        // is no reference to check.
        EXPECT_EQ(reference->CTESubQuery(), &FirstCTE());
    }
}

INSTANTIATE_TEST_SUITE_P(
    References, RenameCTE,
    ::testing::Values(RenameCase{u"WITH q AS (SELECT o.ID FROM ORDERS o) SELECT q.ID FROM q WHERE q.ID = 1",
                                 u"With r As (Select o.ID From ORDERS o) Select r.ID From r Where r.ID = 1"},
                      RenameCase{u"WITH q AS (SELECT o.ID FROM ORDERS o) SELECT z.ID FROM q z",
                                 u"With r As (Select o.ID From ORDERS o) Select z.ID From r z"},
                      // References inside other sub-queries follow as well.
                      RenameCase{u"WITH q AS (SELECT o.ID FROM ORDERS o) SELECT d.ID FROM (SELECT q.ID FROM q) d",
                                 u"With r As (Select o.ID From ORDERS o) Select d.ID From (Select r.ID From r) d"}));

TEST_F(DataSourceObjectTest, DeletingACommonTableExpressionAsksAndRemovesItsReferences) {
    DatasourceViews views;
    builder.SetViews(&views);
    Load(u"WITH q AS (SELECT o.ID FROM ORDERS o) SELECT p.ZIP, q.ID FROM ORDERS p, q WHERE q.ID = 1");
    TacPopupMenu* menu = Object(1).GetPopupMenu(nullptr);
    ASSERT_NE(menu->Find(u"Delete CTE"), nullptr);
    EXPECT_EQ(menu->GetItem(4).Caption, u"Delete CTE");
    EXPECT_EQ(Object(0).GetPopupMenu(nullptr)->Find(u"Delete CTE"), nullptr);
    const std::u16string before = builder.QueryText();
    // ConfirmAnswer starts as false, so this first click is answered with no: the question is
    // recorded and the text stays the same.
    Object(1).GetPopupMenu(nullptr)->Find(u"Delete CTE")->Click();
    EXPECT_EQ(views.Confirmations,
              (std::vector<std::u16string>{u"Are you sure you want to delete this common table expression?"}));
    EXPECT_EQ(builder.QueryText(), before);
    views.ConfirmAnswer = true;
    Object(1).GetPopupMenu(nullptr)->Find(u"Delete CTE")->Click();
    EXPECT_EQ(Datasources().size(), 1u);
    // Gone with the expression are its reference in FROM, the column q.ID and the condition on
    // q.ID; with no condition left there is no Where.
    EXPECT_EQ(builder.QueryText(), u"Select p.ZIP From ORDERS p");
    builder.SetViews(nullptr);
}

// Without an Answer the input box counts as cancelled. A null Error means that no exception is
// expected, and a null Expected that the text stays as loaded.
struct RenameAnswerCase {
    std::optional<std::u16string> Answer;
    const char* Error;
    const char16_t* Expected;
};

// The tab's "Rename CTE..." asks with the current name; the answer is checked before anything changes.
TEST_F(DataSourceObjectTest, RenamingACommonTableExpressionFromItsTabMenu) {
    const std::u16string text = u"WITH q AS (SELECT o.ID FROM ORDERS o) SELECT p.ZIP, q.ID FROM ORDERS p, q";
    // Keeping q is no error and changes nothing, while p is refused because the main query uses it
    // as the alias of ORDERS.
    const RenameAnswerCase cases[] = {
        {std::nullopt, nullptr, nullptr},
        {u"q", nullptr, nullptr},
        {u"", "New common table expression name cannot be empty", nullptr},
        {u"p", "Name p conflicts with names already used in the query", nullptr},
        {u"r", nullptr, u"With r As (Select o.ID From ORDERS o) Select p.ZIP, r.ID From ORDERS p, r"},
    };
    for (const RenameAnswerCase& c : cases) {
        // Fresh views in each round keep Prompts to one entry, and loading the text again undoes a
        // rename from the round before.
        DatasourceViews views;
        builder.SetViews(&views);
        Load(text);
        const std::u16string before = builder.QueryText();
        views.InputAnswer = c.Answer;
        TacPopupMenu* menu = FirstCTE().GetPopupMenu(nullptr);
        ASSERT_NE(menu, nullptr);
        EXPECT_NE(menu->Find(u"Delete CTE"), nullptr);
        if (c.Error != nullptr) {
            try {
                menu->Find(u"Rename CTE...")->Click();
                ADD_FAILURE() << "no error for " << c.Error;
            } catch (const Exception& error) {
                EXPECT_EQ(std::string(error.what()), c.Error);
            }
        } else {
            menu->Find(u"Rename CTE...")->Click();
        }
        EXPECT_EQ(views.Prompts,
                  (std::vector<std::u16string>{u"Rename CTE: Enter new common table expression (CTE) name: [q]"}));
        EXPECT_EQ(builder.QueryText(), c.Expected != nullptr ? std::u16string(c.Expected) : before);
        builder.SetViews(nullptr);
    }
    EXPECT_EQ(builder.Query().GetPopupMenu(nullptr), nullptr);
}

TEST_F(DataSourceObjectTest, DeletingACommonTableExpressionIsNotRefusedByItsReferences) {
    Load(u"WITH q AS (SELECT o.ID FROM ORDERS o) SELECT p.ZIP, q.ID FROM ORDERS p, q");
    // This handler refuses each deletion of a datasource that it is asked about, yet DeleteCTE
    // still removes q from the main FROM.
    builder.OnBeforeDeleteDatasource = [](TacQueryBuilder&, TacUnionSubQuery&, TacDatasource&, bool& allow) {
        allow = false;
    };
    FirstCTE().DeleteCTE();
    EXPECT_EQ(builder.QueryText(), u"Select p.ZIP From ORDERS p");
}

TEST_F(DataSourceObjectTest, FieldsThatLeaveTheCommonTableExpressionTakeTheirReferencesAlong) {
    Load(u"WITH q AS (SELECT o.ID, p.CODE FROM ORDERS o, ORDERS p) SELECT q.ID, q.CODE FROM q WHERE q.CODE = 1 "
         u"AND q.ID = 2");
    auto& cteBlock = dynamic_cast<TacUnionSubQuery&>(FirstCTE().GetUnionSubQuery(0));
    // Removing ORDERS p inside the expression takes p.CODE from its select list. The field CODE
    // then leaves q, and with it the column q.CODE and the first condition; of the AND only q.ID =
    // 2 remains.
    cteBlock.GetDatasources().at(1)->DeleteClick();
    EXPECT_EQ(FieldNames(Datasource(0)), (std::vector<std::u16string>{u"ID"}));
    EXPECT_EQ(builder.QueryText(), u"With q As (Select o.ID From ORDERS o) Select q.ID From q Where q.ID = 2");
}

} // namespace
} // namespace velmar::test
