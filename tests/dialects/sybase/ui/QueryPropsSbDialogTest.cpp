/*
 * Drives the Sybase query properties dialog through its real widgets, against a SELECT parsed by
 * the query builder. The builder's first union sub-query is handed to Execute, a queued callback
 * clicks and types while the dialog is open, and the test then reads the builder's text to see
 * what OK stored. The second pass reuses the same dialog and block, so it depends on what the
 * first one saved. Message boxes go to the scripted dialogs, which record them.
 */
#include "dialects/sybase/ui/QueryPropsSbDialog.h"
#include "dialects/sybase/SybaseSyntaxProvider.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/UnionSubQuery.h"
#include "ui/ScriptedDialogs.h"
#include "ui/TestApplication.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

TEST(QueryPropsSbDialogTest, TheWidgetsShowEnableEditAndRefuseThroughTheModel) {
    TestApplication();
    TacQueryBuilder builder;
    TacSybaseSyntaxProvider provider;
    builder.SetSyntaxProvider(&provider);
    builder.SetQueryText(u"SELECT TOP 10 STARTING AT 5 a FROM t");
    auto& block = dynamic_cast<TacUnionSubQuery&>(builder.Query().GetUnionSubQuery(0));
    ScriptedDialogs dialogs;
    sybase::TacQueryPropsSbDialog dialog(dialogs);
    auto* rbDistinct = dialog.findChild<QRadioButton*>("rbDistinct");
    auto* rbAllRecords = dialog.findChild<QRadioButton*>("rbAllRecords");
    auto* rbFirst = dialog.findChild<QRadioButton*>("rbFirst");
    auto* rbTop = dialog.findChild<QRadioButton*>("rbTop");
    auto* eTop = dialog.findChild<QLineEdit*>("eTop");
    auto* cbStartingAt = dialog.findChild<QCheckBox*>("cbStartingAt");
    auto* eStartingAt = dialog.findChild<QLineEdit*>("eStartingAt");
    auto* bOk = dialog.findChild<QPushButton*>("bOk");
    // findChild gives null for a name or type that does not match, so a renamed widget stops the
    // test here, before the callbacks dereference it.
    ASSERT_TRUE(rbDistinct && rbAllRecords && rbFirst && rbTop && eTop && cbStartingAt && eStartingAt && bOk);

    // Execute returns only once the dialog is closed, so the checks are queued first and run from
    // the event loop it starts.
    QTimer::singleShot(0, &dialog, [&] {
        // The parsed TOP with its STARTING AT, every entry enabled.
        EXPECT_TRUE(rbTop->isChecked());
        EXPECT_EQ(eTop->text(), "10");
        EXPECT_TRUE(cbStartingAt->isChecked());
        EXPECT_EQ(eStartingAt->text(), "5");
        EXPECT_TRUE(eTop->isEnabled() && cbStartingAt->isEnabled() && eStartingAt->isEnabled());

        // Without STARTING AT only its entry is disabled; without TOP all three are.
        cbStartingAt->click();
        EXPECT_TRUE(eTop->isEnabled() && cbStartingAt->isEnabled());
        EXPECT_FALSE(eStartingAt->isEnabled());
        rbAllRecords->click();
        EXPECT_FALSE(eTop->isEnabled() || cbStartingAt->isEnabled() || eStartingAt->isEnabled());
        rbTop->click();
        cbStartingAt->click();
        EXPECT_TRUE(eStartingAt->isEnabled());

        // A refused OK must leave exactly one message and the dialog open, so that the entry can
        // be corrected and OK pressed again below.
        eStartingAt->setText("-1");
        bOk->click();
        ASSERT_EQ(dialogs.Messages.size(), 1u);
        EXPECT_EQ(dialogs.Messages[0].Text, "STARTING AT must be an unsigned integer");
        EXPECT_TRUE(dialog.isVisible());

        eStartingAt->setText("3");
        eTop->setText("20");
        // Distinct and Top are both still checked on reopening, so choosing one must not clear the
        // other.
        rbDistinct->click();
        bOk->click();
        // If OK was refused, rejecting ends Execute, and the assertion after it fails instead of
        // the test waiting for ever.
        if (dialog.isVisible()) dialog.reject();
    });
    // As the builder does after an OK, the SELECT is marked changed, so that the query writes it again.
    ASSERT_TRUE(dialog.Execute(block, builder.SQLContext()));
    block.Changed();
    EXPECT_EQ(builder.QueryText(), u"Select Distinct Top 20 Starting At 3 a From t");

    // Reopened it shows what was saved; FIRST Record writes FIRST alone.
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_TRUE(rbDistinct->isChecked() && rbTop->isChecked() && cbStartingAt->isChecked());
        EXPECT_EQ(eTop->text(), "20");
        EXPECT_EQ(eStartingAt->text(), "3");
        // FIRST replaces TOP and its STARTING AT, while the saved DISTINCT stays: hence "Select
        // Distinct First a".
        rbFirst->click();
        EXPECT_FALSE(eTop->isEnabled() || cbStartingAt->isEnabled() || eStartingAt->isEnabled());
        bOk->click();
    });
    ASSERT_TRUE(dialog.Execute(block, builder.SQLContext()));
    block.Changed();
    EXPECT_EQ(builder.QueryText(), u"Select Distinct First a From t");
}

} // namespace
} // namespace velmar::test
