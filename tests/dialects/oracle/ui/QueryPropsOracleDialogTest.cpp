/*
 * Drives the Qt dialog for the select mode by clicking its real buttons. The dialog is registered,
 * obtained through the Oracle provider and run twice on one SELECT, which goes from DISTINCT to
 * UNIQUE and then to no mode. The query itself lives in a builder with the SQL92 provider; the
 * Oracle provider serves only to look up the form.
 */
#include "dialects/oracle/ui/QueryPropsOracleDialog.h"
#include "dialects/oracle/OracleSyntaxProvider.h"
#include "dialects/sql92/SQL92SyntaxProvider.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/UnionSubQuery.h"
#include "ui/ScriptedDialogs.h"
#include "ui/TestApplication.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

// The form shows the SELECT box with its four choices and the buttons; a choice made there reaches the query,
// and the provider offers the registered dialog for the query's SELECT.
TEST(QueryPropsOracleDialogTest, TheRadioButtonsShowAndSetTheSelectMode) {
    // Qt needs its application object before a widget is created, so this comes first.
    TestApplication();
    TacQueryBuilder builder;
    TacSQL92SyntaxProvider sql92;
    builder.SetSyntaxProvider(&sql92);
    builder.SetQueryText(u"SELECT DISTINCT a FROM t");
    auto& block = dynamic_cast<TacUnionSubQuery&>(builder.Query().GetUnionSubQuery(0));

    ScriptedDialogs dialogs;
    oracle::RegisterQueryPropsOracleDialog(dialogs);
    const TacOracleSyntaxProvider oracleProvider;
    const TacQBPropertiesFormClass make = oracleProvider.GetPropertiesFormClass(block);
    ASSERT_NE(make, nullptr);
    std::unique_ptr<TacQBPropertiesForm> form = make(block);
    auto* dialog = dynamic_cast<oracle::TacQueryPropsOracleDialog*>(form.get());
    ASSERT_NE(dialog, nullptr);
    auto* gbSelectType = dialog->findChild<QGroupBox*>("gbSelectType");
    auto* rbNone = dialog->findChild<QRadioButton*>("rbNone");
    auto* rbDistinct = dialog->findChild<QRadioButton*>("rbDistinct");
    auto* rbUnique = dialog->findChild<QRadioButton*>("rbUnique");
    auto* bOk = dialog->findChild<QPushButton*>("bOk");
    // findChild matches the object name and type and gives null when there is no such child, so
    // renaming a widget in the form stops the test here.
    ASSERT_TRUE(gbSelectType && rbNone && rbDistinct && rbUnique && bOk);
    EXPECT_EQ(dialog->windowTitle(), "Query Properties");
    EXPECT_EQ(gbSelectType->title(), "SELECT");
    EXPECT_EQ(rbNone->text(), "Default");
    EXPECT_EQ(rbUnique->text(), "UNIQUE");

    // Execute does not return until the dialog closes, so the clicks are queued first and run once
    // its event loop starts. The captured locals outlive that call.
    QTimer::singleShot(0, dialog, [&] {
        EXPECT_TRUE(rbDistinct->isChecked());
        rbUnique->click();
        bOk->click();
    });
    // As the builder's properties command does, a closed OK tells the SELECT it changed.
    ASSERT_TRUE(dialog->Execute(block, builder.SQLContext()));
    block.Changed();
    EXPECT_EQ(builder.QueryText(), u"Select Unique a From t");

    // The same dialog object is run again and must open on the UNIQUE written by the first run.
    QTimer::singleShot(0, dialog, [&] {
        EXPECT_TRUE(rbUnique->isChecked());
        rbNone->click();
        bOk->click();
    });
    ASSERT_TRUE(dialog->Execute(block, builder.SQLContext()));
    block.Changed();
    EXPECT_EQ(builder.QueryText(), u"Select a From t");

    // The form is destroyed before its registration is withdrawn; after that the provider must
    // offer no form class.
    form.reset();
    oracle::UnregisterQueryPropsOracleDialog();
    EXPECT_EQ(oracleProvider.GetPropertiesFormClass(block), nullptr);
    // sql92 is declared after builder and so destroyed before it; detaching it here keeps the
    // builder from holding a dangling pointer.
    builder.SetSyntaxProvider(nullptr);
}

} // namespace
} // namespace velmar::test
