/*
 * Drives the real dialog for a SELECT's properties against a query builder and then reads the
 * builder's text, so widgets, model and generated SQL are checked together. Execute does not
 * return until the dialog closes, which is why the clicks are queued on a zero timer beforehand
 * and run from its event loop. ScriptedDialogs stands in for message boxes and records what would
 * have been shown. The second test covers how the provider finds the dialog through its
 * registration.
 */
#include "dialects/mssql/ui/QueryPropsMSDialog.h"
#include "dialects/mssql/MSSQLSyntaxProvider.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/UnionSubQuery.h"
#include "ui/ScriptedDialogs.h"
#include "ui/TestApplication.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

TEST(QueryPropsMSDialogTest, TheWidgetsShowEnableEditAndRefuseThroughTheModel) {
    TestApplication();
    TacQueryBuilder builder;
    TacMSSQLSyntaxProvider provider;
    provider.SetServerVersion(TacQBServerVersionMSSQL::svMSSQL2005);
    builder.SetSyntaxProvider(&provider);
    builder.SetQueryText(u"SELECT a, Count(*) FROM t GROUP BY a");
    auto& block = dynamic_cast<TacUnionSubQuery&>(builder.Query().GetUnionSubQuery(0));
    ScriptedDialogs dialogs;
    mssql::TacQueryPropsMSDialog dialog(dialogs);
    auto* rbDistinct = dialog.findChild<QRadioButton*>("rbDistinct");
    auto* cbTop = dialog.findChild<QCheckBox*>("cbTop");
    auto* eTop = dialog.findChild<QLineEdit*>("eTop");
    auto* cbTopPercent = dialog.findChild<QCheckBox*>("cbTopPercent");
    auto* cbTopWithTies = dialog.findChild<QCheckBox*>("cbTopWithTies");
    auto* pInto = dialog.findChild<QWidget*>("pInto");
    auto* cbInto = dialog.findChild<QCheckBox*>("cbInto");
    auto* eInto = dialog.findChild<QLineEdit*>("eInto");
    auto* cbGroupByAll = dialog.findChild<QCheckBox*>("cbGroupByAll");
    auto* cbGroupByWith = dialog.findChild<QComboBox*>("cbGroupByWith");
    auto* bOk = dialog.findChild<QPushButton*>("bOk");
    // findChild returns null when no child has both that object name and that type, so renaming a
    // widget or changing its class stops the test here, before a null pointer is used.
    ASSERT_TRUE(rbDistinct && cbTop && eTop && cbTopPercent && cbTopWithTies && pInto && cbInto && eInto &&
                cbGroupByAll && cbGroupByWith && bOk);

    // Queued before Execute, since nothing after that call runs while the dialog is open.
    QTimer::singleShot(0, &dialog, [&] {
        // A SELECT without TOP: unticked, "0", its controls disabled.
        EXPECT_FALSE(cbTop->isChecked());
        EXPECT_EQ(eTop->text(), "0");
        EXPECT_FALSE(eTop->isEnabled() || cbTopPercent->isEnabled() || cbTopWithTies->isEnabled());
        EXPECT_TRUE(pInto->isVisible());
        EXPECT_FALSE(eInto->isEnabled());
        EXPECT_EQ(cbGroupByWith->count(), 3);
        EXPECT_EQ(cbGroupByWith->currentIndex(), 0);

        cbTop->click();
        EXPECT_TRUE(eTop->isEnabled() && cbTopPercent->isEnabled() && cbTopWithTies->isEnabled());
        // Two bare words are neither an integer nor one expression. OK must then record one
        // message and leave the dialog open, so the steps below correct the same field and try
        // again.
        eTop->setText("x y");
        bOk->click();
        ASSERT_EQ(dialogs.Messages.size(), 1u);
        EXPECT_EQ(dialogs.Messages[0].Text, "TOP must be an unsigned integer or an expression");
        EXPECT_TRUE(dialog.isVisible());

        eTop->setText("10");
        cbTopPercent->click();
        cbInto->click();
        EXPECT_TRUE(eInto->isEnabled());
        eInto->setText("dbo.newtab");
        rbDistinct->click();
        cbGroupByAll->click();
        // Index 0 stands for no WITH, as the first opening shows; index 2 comes out as "With
        // Rollup" in the text below.
        cbGroupByWith->setCurrentIndex(2);
        bOk->click();
        // A second refusal would keep Execute waiting forever. Rejecting ends the wait, and the
        // expectation on its result then fails instead of the test hanging.
        if (dialog.isVisible()) dialog.reject();
    });
    EXPECT_TRUE(dialog.Execute(block, builder.SQLContext()));
    EXPECT_EQ(builder.QueryText(),
              u"Select Distinct Top 10 Percent a, Count(*) Into dbo.newtab From t Group By All a With Rollup");

    // Reopened it shows what was saved; denied, the INTO panel is hidden, the dialog shorter, the target kept.
    const int withInto = dialog.height();
    provider.SetDenyIntoClause(true);
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_TRUE(cbTop->isChecked() && cbTopPercent->isChecked());
        EXPECT_EQ(eTop->text(), "10");
        EXPECT_EQ(cbGroupByWith->currentIndex(), 2);
        EXPECT_FALSE(pInto->isVisible());
        EXPECT_LT(dialog.height(), withInto);
        bOk->click();
    });
    EXPECT_TRUE(dialog.Execute(block, builder.SQLContext()));
    EXPECT_EQ(builder.QueryText(),
              u"Select Distinct Top 10 Percent a, Count(*) Into dbo.newtab From t Group By All a With Rollup");
}

// The provider names the dialog for a SELECT of the query, and the registration makes it.
TEST(QueryPropsMSDialogTest, TheProviderOffersTheRegisteredDialog) {
    TestApplication();
    TacQueryBuilder builder;
    TacMSSQLSyntaxProvider provider;
    builder.SetSyntaxProvider(&provider);
    builder.SetQueryText(u"SELECT a FROM t");
    auto& block = dynamic_cast<TacUnionSubQuery&>(builder.Query().GetUnionSubQuery(0));
    ScriptedDialogs dialogs;
    mssql::RegisterQueryPropsMSDialog(dialogs);
    const TacQBPropertiesFormClass make = provider.GetPropertiesFormClass(block);
    ASSERT_NE(make, nullptr);
    // The made dialog is a temporary that lives to the end of this statement, so its pointer is
    // only examined here and not kept.
    EXPECT_NE(dynamic_cast<mssql::TacQueryPropsMSDialog*>(make(block).get()), nullptr);
    mssql::UnregisterQueryPropsMSDialog();
    // The same provider now answers null, so the offer depends on the registration and not on the
    // provider alone.
    EXPECT_EQ(provider.GetPropertiesFormClass(block), nullptr);
}

} // namespace
} // namespace velmar::test
