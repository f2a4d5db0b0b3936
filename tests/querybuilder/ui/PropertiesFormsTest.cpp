/*
 * Checks which properties dialog each SQL dialect opens for a link, a datasource and a select
 * block. Cases builds the table of expectations, and the fixture registers the dialogs before each
 * case and removes them afterwards. The last test stays outside the fixture to show that a dialect
 * offers no dialog without that registration.
 */
#include "dialects/auto/AutoSyntaxProvider.h"
#include "dialects/sql2003/SQL2003SyntaxProvider.h"
#include "dialects/sql89/SQL89SyntaxProvider.h"
#include "dialects/sql92/SQL92SyntaxProvider.h"
#include "dialects/sqlite/SQLiteSyntaxProvider.h"
#include "dialects/sqlite/ui/QueryPropsSQLiteDialog.h"
#include "dialects/universal/UniversalSyntaxProvider.h"
#include "querybuilder/Datasource.h"
#include "querybuilder/DatasourceGroup.h"
#include "querybuilder/Link.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/SubQuery.h"
#include "querybuilder/UnionSubQuery.h"
#include "querybuilder/ui/DatasourcePropsDialog.h"
#include "querybuilder/ui/LinkPropsDialog.h"
#include "querybuilder/ui/QueryBuilderForms.h"
#include "ui/ScriptedDialogs.h"
#include "ui/TestApplication.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace velmar::test {
namespace {

enum class Edited { Link, Datasource, UnionSubQuery };

// One expectation. Make is a factory and not a provider, so the table holds no live providers and
// each test creates its own when it runs.
struct FormCase {
    const char* Dialect;
    std::function<std::unique_ptr<TacBaseSyntaxProvider>()> Make;
    Edited Object;
    const char* Form; // the dialog's window title; null for none
};

// GoogleTest finds this by argument lookup and uses it to describe a case; SQLite's select block
// prints as "sqlite 2".
void PrintTo(const FormCase& c, std::ostream* out) { *out << c.Dialect << " " << static_cast<int>(c.Object); }

// Each lambda has a type of its own; returning std::function lets the makers of all dialects stand
// in one array.
template <class Provider>
std::function<std::unique_ptr<TacBaseSyntaxProvider>()> Maker() {
    return [] { return std::make_unique<Provider>(); };
}

class PropertiesForms : public ::testing::TestWithParam<FormCase> {
protected:
    ScriptedDialogs dialogs;

    void SetUp() override {
        TestApplication();
        RegisterQueryBuilderForms(dialogs);
        RegisterQueryPropsSQLiteDialog(dialogs);
    }
    // The registration is not held by the fixture, so it must be taken back here, or it would
    // reach the test that expects no dialogs.
    void TearDown() override {
        UnregisterQueryBuilderForms();
        UnregisterQueryPropsSQLiteDialog();
    }
};

TEST_P(PropertiesForms, ShowPropertiesDialogOpensTheDialectsFormForTheObject) {
    const std::unique_ptr<TacBaseSyntaxProvider> provider = GetParam().Make();
    TacQueryBuilder builder;
    builder.SetSyntaxProvider(provider.get());
    builder.SetQueryText(u"SELECT a.x FROM a, b WHERE a.id = b.a_id");
    auto& block = dynamic_cast<TacUnionSubQuery&>(builder.Query().GetUnionSubQuery(0));
    // The equality in the WHERE clause becomes the link between a and b, which gives the Link
    // cases their object.
    ASSERT_EQ(block.DatasourceGroup().GetLinkCount(), 1);
    // The cast gives the conditional operator a common type, since a datasource and a select block
    // do not convert to each other.
    TacQueryBuilderControlOwner& object = GetParam().Object == Edited::Link ? block.DatasourceGroup().GetLink(0)
                                          : GetParam().Object == Edited::Datasource
                                              ? static_cast<TacQueryBuilderControlOwner&>(*block.GetDatasources()[0])
                                              : block;
    if (GetParam().Form == nullptr) {
        EXPECT_EQ(provider->GetPropertiesFormClass(object), nullptr);
    } else {
        QString shown;
        // ShowPropertiesDialog blocks while its dialog is open, so the title is read and the
        // dialog closed from a timer. If no dialog opens, shown stays empty and the comparison
        // fails.
        QTimer::singleShot(0, [&] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                shown = dialog->windowTitle();
                dialog->close();
            }
        });
        object.ShowPropertiesDialog();
        EXPECT_EQ(shown, GetParam().Form);
    }
    // Closing a dialog without accepting it changes nothing but the builder's usual formatting of
    // the text.
    EXPECT_EQ(builder.QueryText(), u"Select a.x From a, b Where a.id = b.a_id");
    builder.SetSyntaxProvider(nullptr);
}

// Six dialects with three objects give 18 cases. Only SQLite expects a dialog for the select
// block; the others expect none.
std::vector<FormCase> Cases() {
    const std::pair<const char*, std::function<std::unique_ptr<TacBaseSyntaxProvider>()>> dialects[] = {
        {"universal", Maker<TacUniversalSyntaxProvider>()}, {"sql92", Maker<TacSQL92SyntaxProvider>()},
        {"sql89", Maker<TacSQL89SyntaxProvider>()},         {"sql2003", Maker<TacSQL2003SyntaxProvider>()},
        {"sqlite", Maker<TacSQLiteSyntaxProvider>()},       {"auto", Maker<TacAutoSyntaxProvider>()}};
    std::vector<FormCase> cases;
    for (const auto& [name, make] : dialects) {
        const bool sqlite = std::string(name) == "sqlite";
        cases.push_back({name, make, Edited::Link, "Link Properties"});
        cases.push_back({name, make, Edited::Datasource, "Datasource Properties"});
        cases.push_back({name, make, Edited::UnionSubQuery, sqlite ? "Query Properties" : nullptr});
    }
    return cases;
}

// GoogleTest numbers the cases from 0 in the order they were pushed: SQLite is the fifth dialect,
// so its select block is case 4 * 3 + 2 = 14.
INSTANTIATE_TEST_SUITE_P(Dialects, PropertiesForms, ::testing::ValuesIn(Cases()));

TEST(PropertiesFormsRegistration, WithoutTheWindowsNoDialectOffersADialog) {
    TacQueryBuilder builder;
    TacSQLiteSyntaxProvider sqlite;
    builder.SetSyntaxProvider(&sqlite);
    builder.SetQueryText(u"SELECT a.x FROM a, b WHERE a.id = b.a_id");
    auto& block = dynamic_cast<TacUnionSubQuery&>(builder.Query().GetUnionSubQuery(0));
    // SQLite is asked because it is the one dialect with a dialog for all three objects in the
    // cases above.
    EXPECT_EQ(sqlite.GetPropertiesFormClass(block.DatasourceGroup().GetLink(0)), nullptr);
    EXPECT_EQ(sqlite.GetPropertiesFormClass(*block.GetDatasources()[0]), nullptr);
    EXPECT_EQ(sqlite.GetPropertiesFormClass(block), nullptr);
    // The provider is destroyed before the builder, which must not keep a pointer to it.
    builder.SetSyntaxProvider(nullptr);
}

} // namespace
} // namespace velmar::test
