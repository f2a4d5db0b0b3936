/*
 * Drives the Access query properties dialog through its real widgets, from opening it to the
 * rewritten query text. One test scripts two sittings on the same SELECT: a timer callback clicks
 * and types while Execute blocks, two bad entries are refused, and the accepted values come back
 * when the dialog opens again. The other test checks that the provider hands out the dialog's
 * maker only between registration and unregistration. Each callback has to be queued before its
 * Execute call.
 */
#include "dialects/access/ui/QueryPropsAccessDialog.h"
#include "dialects/access/AccessSyntaxProvider.h"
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

TEST(QueryPropsAccessDialogTest, TheWidgetsShowEnableEditAndRefuseThroughTheModel) {
    TestApplication();
    TacQueryBuilder builder;
    TacMSAccessSyntaxProvider provider;
    builder.SetSyntaxProvider(&provider);
    builder.SetQueryText(u"SELECT a FROM t");
    // The cast to a reference throws std::bad_cast on another type, so the test stops here and
    // never hands the dialog a wrong block.
    auto& block = dynamic_cast<TacUnionSubQuery&>(builder.Query().GetUnionSubQuery(0));
    ScriptedDialogs dialogs;
    access::TacQueryPropsAccessDialog dialog(dialogs);
    auto* rbNone = dialog.findChild<QRadioButton*>("rbNone");
    auto* rbDistinctRow = dialog.findChild<QRadioButton*>("rbDistinctRow");
    auto* cbTop = dialog.findChild<QCheckBox*>("cbTop");
    auto* eTop = dialog.findChild<QLineEdit*>("eTop");
    auto* cbTopPercent = dialog.findChild<QCheckBox*>("cbTopPercent");
    auto* pInto = dialog.findChild<QWidget*>("pInto");
    auto* cbInto = dialog.findChild<QCheckBox*>("cbInto");
    auto* eInto = dialog.findChild<QLineEdit*>("eInto");
    auto* bOk = dialog.findChild<QPushButton*>("bOk");
    // findChild looks widgets up by object name and gives null for a missing one, so a renamed
    // widget stops the test here, before the callbacks use it.
    ASSERT_TRUE(rbNone && rbDistinctRow && cbTop && eTop && cbTopPercent && pInto && cbInto && eInto && bOk);

    // The zero timer fires once Execute runs the event loop, so these steps act on the open
    // dialog.
    QTimer::singleShot(0, &dialog, [&] {
        // A SELECT without TOP: unticked, "0", its controls disabled; the client area at its design height.
        EXPECT_TRUE(rbNone->isChecked());
        EXPECT_FALSE(cbTop->isChecked());
        EXPECT_EQ(eTop->text(), "0");
        EXPECT_FALSE(eTop->isEnabled() || cbTopPercent->isEnabled());
        EXPECT_TRUE(pInto->isVisible());
        EXPECT_FALSE(eInto->isEnabled());
        EXPECT_EQ(dialog.height(), 262);

        cbTop->click();
        EXPECT_TRUE(eTop->isEnabled() && cbTopPercent->isEnabled());
        eTop->setText("-3");
        bOk->click();
        ASSERT_EQ(dialogs.Messages.size(), 1u);
        EXPECT_EQ(dialogs.Messages[0].Text, "TOP must not be negative");
        EXPECT_TRUE(dialog.isVisible());

        eTop->setText("10");
        cbTopPercent->click();
        cbInto->click();
        EXPECT_TRUE(eInto->isEnabled());
        eInto->setText("my]table");
        bOk->click();
        ASSERT_EQ(dialogs.Messages.size(), 2u);
        EXPECT_EQ(dialogs.Messages[1].Text, "INTO: Invalid object name");
        EXPECT_TRUE(dialog.isVisible());

        eInto->setText(QString::fromUtf8("Größe 東京"));
        rbDistinctRow->click();
        bOk->click();
        // A refusal at this third attempt would leave the dialog open and Execute waiting;
        // rejecting ends the wait, and the true result expected from Execute then fails instead.
        if (dialog.isVisible()) dialog.reject();
    });
    EXPECT_TRUE(dialog.Execute(block, builder.SQLContext()));
    EXPECT_EQ(builder.QueryText(), u"Select DistinctRow Top 10 Percent a Into [Größe 東京] From t");

    // Reopened it shows what was saved; denied, the INTO panel is hidden, the dialog 210 high, the target kept.
    provider.SetDenyIntoClause(true);
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_TRUE(rbDistinctRow->isChecked());
        EXPECT_TRUE(cbTop->isChecked() && cbTopPercent->isChecked());
        EXPECT_EQ(eTop->text(), "10");
        EXPECT_FALSE(pInto->isVisible());
        // 52 less than the 262 of the first sitting, the room the hidden panel gives up.
        EXPECT_EQ(dialog.height(), 210);
        bOk->click();
    });
    EXPECT_TRUE(dialog.Execute(block, builder.SQLContext()));
    EXPECT_EQ(builder.QueryText(), u"Select DistinctRow Top 10 Percent a Into [Größe 東京] From t");
}

// The provider names the dialog for a SELECT of the query, and the registration makes it.
TEST(QueryPropsAccessDialogTest, TheProviderOffersTheRegisteredDialog) {
    TestApplication();
    TacQueryBuilder builder;
    TacMSAccessSyntaxProvider provider;
    builder.SetSyntaxProvider(&provider);
    builder.SetQueryText(u"SELECT a FROM t");
    auto& block = dynamic_cast<TacUnionSubQuery&>(builder.Query().GetUnionSubQuery(0));
    ScriptedDialogs dialogs;
    access::RegisterQueryPropsAccessDialog(dialogs);
    const TacQBPropertiesFormClass make = provider.GetPropertiesFormClass(block);
    ASSERT_NE(make, nullptr);
    EXPECT_NE(dynamic_cast<access::TacQueryPropsAccessDialog*>(make(block).get()), nullptr);
    // Unregistering takes no provider, so the registration is held outside any one of them, and a
    // provider created earlier sees it go.
    access::UnregisterQueryPropsAccessDialog();
    EXPECT_EQ(provider.GetPropertiesFormClass(block), nullptr);
}

} // namespace
} // namespace velmar::test
