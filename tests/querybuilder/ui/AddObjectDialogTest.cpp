#include "querybuilder/ui/AddObjectDialog.h"

#include "dialects/sql92/SQL92SyntaxProvider.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/ShopObjects.h"
#include "querybuilder/SubQuery.h"
#include "querybuilder/UnionSubQuery.h"
#include "querybuilder/ui/TestDialogViews.h"
#include "ui/ScriptedDialogs.h"
#include "ui/TestApplication.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

TEST(AddObjectDialogTest, TheWorkAreasAddObjectOpensTheDialogThatAddsTheSelectedTables) {
    TestApplication();
    TacQueryBuilder builder;
    TacSQL92SyntaxProvider provider;
    ShopObjects objects;
    builder.SetSyntaxProvider(&provider);
    builder.SetMetadataProvider(&objects);
    builder.ReloadMetadata();
    builder.SetQueryText(u"SELECT 1 FROM s2.T3");
    ScriptedDialogs dialogs;
    TestDialogViews views(builder, dialogs, nullptr);
    builder.SetViews(&views);
    auto& block = dynamic_cast<TacUnionSubQuery&>(builder.Query().GetUnionSubQuery(0));

    QTimer::singleShot(0, [&] {
        TacAddObjectDialog* dialog = views.AddObjectDialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(QApplication::activeModalWidget(), dialog);
        auto* cbSchemas = dialog->findChild<QComboBox*>("cbSchemas");
        auto* pcObjects = dialog->findChild<QTabWidget*>("pcObjects");
        auto* lTables = dialog->findChild<QTreeWidget*>("lTables");
        auto* bAdd = dialog->findChild<QPushButton*>("bAdd");
        auto* bClose = dialog->findChild<QPushButton*>("bClose");
        ASSERT_TRUE(cbSchemas && pcObjects && lTables && bAdd && bClose);
        EXPECT_EQ(dialog->windowTitle(), "Add new object");
        EXPECT_EQ(cbSchemas->count(), 3);
        EXPECT_TRUE(cbSchemas->isEnabled());
        EXPECT_EQ(pcObjects->count(), 4);
        EXPECT_EQ(pcObjects->tabText(0), "Tables");
        ASSERT_EQ(lTables->topLevelItemCount(), 3);
        EXPECT_EQ(lTables->topLevelItem(0)->text(0), "s1.T1");
        EXPECT_EQ(lTables->topLevelItem(0)->text(1), "first");
        EXPECT_FALSE(bAdd->isEnabled());

        lTables->topLevelItem(0)->setSelected(true);
        lTables->topLevelItem(1)->setSelected(true);
        EXPECT_TRUE(bAdd->isEnabled());
        bAdd->click();
        EXPECT_TRUE(dialog->isVisible());

        cbSchemas->setCurrentIndex(1);
        ASSERT_EQ(lTables->topLevelItemCount(), 2);
        EXPECT_EQ(lTables->topLevelItem(0)->text(0), "T1");
        pcObjects->setCurrentIndex(1);
        EXPECT_FALSE(bAdd->isEnabled());
        bClose->click();
    });
    block.AddObjectClick();
    EXPECT_EQ(builder.QueryText(), u"Select 1 From s2.T3, s1.T1, s1.T2");
    EXPECT_TRUE(dialogs.Messages.empty());

    // The same dialog opens again with the filter still chosen and refilled from the container.
    QTimer::singleShot(0, [&] {
        TacAddObjectDialog* dialog = views.AddObjectDialog();
        EXPECT_EQ(dialog->findChild<QComboBox*>("cbSchemas")->currentIndex(), 1);
        EXPECT_EQ(dialog->findChild<QTreeWidget*>("lTables")->topLevelItemCount(), 2);
        dialog->reject();
    });
    block.AddObjectClick();
    builder.SetViews(nullptr);
    builder.SetMetadataProvider(nullptr);
    builder.SetSyntaxProvider(nullptr);
}

TEST(AddObjectDialogTest, TheDialogFollowsAChangeOfTheBuildersOptions) {
    TestApplication();
    TacQueryBuilder builder;
    ScriptedDialogs dialogs;
    TacAddObjectDialog dialog(builder, dialogs);
    auto* pcObjects = dialog.findChild<QTabWidget*>("pcObjects");
    ASSERT_NE(pcObjects, nullptr);
    const auto tabs = [&] {
        QStringList texts;
        for (int tab = 0; tab < pcObjects->count(); ++tab) texts << pcObjects->tabText(tab);
        return texts;
    };
    TacAddObjectFormOptions& options = builder.AddObjectFormOptions();
    options.WithinUpdate([&] {
        options.SetViewsVisible(false);
        options.SetSynonymsVisible(false);
    });
    EXPECT_EQ(tabs(), (QStringList{"Tables", "Procedures"}));
    options.SetViewsVisible(true);
    EXPECT_EQ(tabs(), (QStringList{"Tables", "Views", "Procedures"}));
}

} // namespace
} // namespace velmar::test
