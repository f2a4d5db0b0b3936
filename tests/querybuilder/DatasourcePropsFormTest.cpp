/*
 * Runs the datasource properties form without a user: the form loads object and alias from a
 * datasource, a test's Enter function may type new values, and confirming writes them back to the
 * query. Execute returns true when the values were taken; a refused name puts a message in Shown
 * and leaves the query alone. Three tables of cases cover loading, saving and refusing, each
 * comparing the whole built text.
 */
#include "DatasourceFixture.h"
#include "ScriptedForm.h"

#include "querybuilder/DatasourcePropsForm.h"
#include "rtl/Unicode.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace velmar::test {
namespace {

class DatasourcePropsTest : public DatasourceTestBase {
protected:
    DatasourcePropsTest() { ReadSQL2003(); }
    bool Run(ScriptedForm<TacDatasourcePropsForm>& form, int datasource) {
        return form.Execute(Datasource(datasource), builder.SQLContext());
    }
};

struct LoadCase {
    const char16_t* Text;
    int Datasource;
    const char16_t* Object;
    const char16_t* Alias;
    bool ObjectReadOnly;
};

// GoogleTest finds PrintTo through the namespace of LoadCase; without it a failing case would be
// shown as raw bytes.
void PrintTo(const LoadCase& c, std::ostream* out) { *out << Utf16ToUtf8(c.Text) << " #" << c.Datasource; }

class DatasourceLoading : public DatasourcePropsTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(DatasourceLoading, ShowsTheSourceAndTheAliasAndConfirmingChangesNothing) {
    Load(GetParam().Text);
    const std::u16string before = builder.QueryText();
    ScriptedForm<TacDatasourcePropsForm> form;
    // No Enter is set, so the form is confirmed with the values it loaded.
    EXPECT_TRUE(Run(form, GetParam().Datasource));
    EXPECT_EQ(form.eObj, GetParam().Object);
    EXPECT_EQ(form.eAlias, GetParam().Alias);
    EXPECT_EQ(form.eObjReadOnly, GetParam().ObjectReadOnly);
    EXPECT_TRUE(form.Shown.empty());
    EXPECT_EQ(builder.QueryText(), before);
}

// CUSTOMERS is not among the objects of OrdersMetadata: the form also has to work on a query that
// names an unknown table.
INSTANTIATE_TEST_SUITE_P(Texts, DatasourceLoading,
                         ::testing::Values(LoadCase{u"SELECT 1 FROM ORDERS", 0, u"ORDERS", u"", true},
                                           LoadCase{u"SELECT o.ID FROM ORDERS o, CUSTOMERS", 0, u"ORDERS", u"o", true},
                                           LoadCase{u"SELECT d.x FROM (SELECT 1 AS x FROM ORDERS) d", 0,
                                                    u"(Select 1 As x From ORDERS)", u"d", true},
                                           // Only a reference to a common table expression lets its name be edited.
                                           LoadCase{u"WITH q AS (SELECT o.ID FROM ORDERS o) SELECT z.ID FROM q z", 0,
                                                    u"q", u"z", false}));

// Alias is typed in each case, and an empty one takes the alias away; Object is typed only where
// the case renames an expression.
struct SaveCase {
    const char16_t* Text;
    int Datasource;
    const char16_t* Object; // null keeps the loaded one
    const char16_t* Alias;
    const char16_t* Built;
};

void PrintTo(const SaveCase& c, std::ostream* out) { *out << Utf16ToUtf8(c.Text) << " -> " << Utf16ToUtf8(c.Built); }

class DatasourceSaving : public DatasourcePropsTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(DatasourceSaving, WritesTheAliasAndTheExpressionNameIntoTheQuery) {
    Load(GetParam().Text);
    ScriptedForm<TacDatasourcePropsForm> form;
    // GetParam is static, so the lambda needs no capture. A null Object leaves eObj as the form
    // loaded it.
    form.Enter = [](TacDatasourcePropsForm& f) {
        if (GetParam().Object != nullptr) f.eObj = GetParam().Object;
        f.eAlias = GetParam().Alias;
    };
    EXPECT_TRUE(Run(form, GetParam().Datasource));
    EXPECT_EQ(form.Shown, std::vector<std::string>{});
    EXPECT_EQ(builder.QueryText(), GetParam().Built);
}

// The columns follow the alias: with p for o, o.ID becomes p.ID. Once the alias is emptied they go
// by the object, as in ORDERS.ID. Typing r over the expression's name q renames the expression
// itself, so With, From and the column change together.
INSTANTIATE_TEST_SUITE_P(
    Texts, DatasourceSaving,
    ::testing::Values(
        SaveCase{u"SELECT o.ID FROM ORDERS o, CUSTOMERS c", 0, nullptr, u"p",
                 u"Select p.ID From ORDERS p, CUSTOMERS c"},
        // Another case of the datasource's own alias, or of the name it goes by, is a rename, not a clash.
        SaveCase{u"SELECT o.ID FROM ORDERS o, CUSTOMERS c", 0, nullptr, u"O",
                 u"Select O.ID From ORDERS O, CUSTOMERS c"},
        SaveCase{u"SELECT ORDERS.ID FROM ORDERS, CUSTOMERS", 0, nullptr, u"orders",
                 u"Select orders.ID From ORDERS orders, CUSTOMERS"},
        SaveCase{u"SELECT o.ID FROM ORDERS o", 0, nullptr, u"", u"Select ORDERS.ID From ORDERS"},
        // A derived table needs a name: an empty alias gives it a fresh one.
        SaveCase{u"SELECT d.x FROM (SELECT 1 AS x FROM ORDERS) d", 0, nullptr, u"",
                 u"Select Query1.x From (Select 1 As x From ORDERS) Query1"},
        SaveCase{u"WITH q AS (SELECT o.ID FROM ORDERS o) SELECT q.ID FROM q", 0, u"r", u"",
                 u"With r As (Select o.ID From ORDERS o) Select r.ID From r"}));

// Each text is tried on its first datasource, so the clash has to come from a later one or from
// another expression.
struct RefusedCase {
    const char16_t* Text;
    const char16_t* Object; // null keeps the loaded one
    const char16_t* Alias;
    const char* Message;
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << Utf16ToUtf8(c.Text) << " " << Utf16ToUtf8(c.Alias); }

class DatasourceRefusing : public DatasourcePropsTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(DatasourceRefusing, ANameInUseIsShownAndChangesNothing) {
    Load(GetParam().Text);
    const std::u16string before = builder.QueryText();
    ScriptedForm<TacDatasourcePropsForm> form;
    form.Enter = [](TacDatasourcePropsForm& f) {
        if (GetParam().Object != nullptr) f.eObj = GetParam().Object;
        f.eAlias = GetParam().Alias;
    };
    EXPECT_FALSE(Run(form, 0));
    // Exactly one message, and it repeats the name as typed: C clashes with c yet is reported as
    // C.
    EXPECT_EQ(form.Shown, std::vector<std::string>{GetParam().Message});
    EXPECT_EQ(builder.QueryText(), before);
}

// Names are compared without regard to case, and a datasource without an alias counts under its
// object name, so customers clashes with CUSTOMERS. A clash between expressions has its own
// wording, Name instead of Alias.
INSTANTIATE_TEST_SUITE_P(
    Texts, DatasourceRefusing,
    ::testing::Values(
        RefusedCase{u"SELECT o.ID FROM ORDERS o, CUSTOMERS c", nullptr, u"c", "Alias \"c\" already exists"},
        RefusedCase{u"SELECT o.ID FROM ORDERS o, CUSTOMERS c", nullptr, u"C", "Alias \"C\" already exists"},
        RefusedCase{u"SELECT o.ID FROM ORDERS o, CUSTOMERS", nullptr, u"customers",
                    "Alias \"customers\" already exists"},
        RefusedCase{u"WITH q AS (SELECT 1 AS x FROM ORDERS), v AS (SELECT 2 AS y FROM ORDERS) SELECT q.x FROM q", u"v",
                    u"", "Name \"v\" already exists"}));

} // namespace
} // namespace velmar::test
