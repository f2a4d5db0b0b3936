/*
 * Drives the PostgreSQL query properties dialog through its real widgets while it runs modally and
 * checks what it writes back into the query. The builder parses a text, the dialog edits that
 * text's first sub-query block, and the builder's text afterwards shows the result. Because
 * Execute blocks, the checks are queued on a zero timer beforehand and run inside the dialog's own
 * event loop. One dialog object is executed twice, the second time with the INTO clause denied.
 */
#include "dialects/postgresql/ui/QueryPropsPgDialog.h"

#include "dialects/postgresql/PGSQLSyntaxProvider.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/UnionSubQuery.h"
#include "ui/ScriptedDialogs.h"
#include "ui/TestApplication.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

TEST(QueryPropsPgDialogTest, TheWidgetsShowEnableEditAndRefuseThroughTheModel) {
    TestApplication();
    TacQueryBuilder builder;
    TacPGSQLSyntaxProvider provider;
    builder.SetSyntaxProvider(&provider);
    builder.SetQueryText(u"SELECT a INTO TEMP n FROM t OFFSET 20");
    auto& block = dynamic_cast<TacUnionSubQuery&>(builder.Query().GetUnionSubQuery(0));
    ScriptedDialogs dialogs;
    TacQueryPropsPgDialog dialog(dialogs);
    auto* rbAll = dialog.findChild<QRadioButton*>("rbAll");
    auto* cbLimit = dialog.findChild<QCheckBox*>("cbLimit");
    auto* eLimit = dialog.findChild<QLineEdit*>("eLimit");
    auto* cbOffset = dialog.findChild<QCheckBox*>("cbOffset");
    auto* eOffset = dialog.findChild<QLineEdit*>("eOffset");
    auto* pInto = dialog.findChild<QWidget*>("pInto");
    auto* checkIntoClause = dialog.findChild<QCheckBox*>("checkIntoClause");
    auto* checkTemporary = dialog.findChild<QCheckBox*>("checkTemporary");
    auto* lblTable = dialog.findChild<QLabel*>("lblTable");
    auto* editTableName = dialog.findChild<QLineEdit*>("editTableName");
    auto* bOk = dialog.findChild<QPushButton*>("bOk");
    ASSERT_TRUE(rbAll && cbLimit && eLimit && cbOffset && eOffset && pInto && checkIntoClause && checkTemporary &&
                lblTable && editTableName && bOk);

    // Must be queued before Execute, which returns after the dialog has closed; the timer fires
    // once the dialog's event loop runs.
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_FALSE(cbLimit->isChecked());
        EXPECT_FALSE(eLimit->isEnabled());
        EXPECT_EQ(eLimit->text(), "0");
        EXPECT_TRUE(cbOffset->isChecked());
        EXPECT_EQ(eOffset->text(), "20");
        EXPECT_TRUE(pInto->isVisible());
        EXPECT_TRUE(checkIntoClause->isChecked());
        EXPECT_TRUE(checkTemporary->isChecked());
        EXPECT_EQ(editTableName->text(), "n");

        cbOffset->click();
        EXPECT_FALSE(eOffset->isEnabled());
        checkIntoClause->click();
        EXPECT_FALSE(checkTemporary->isEnabled() || lblTable->isEnabled() || editTableName->isEnabled());
        checkIntoClause->click();
        EXPECT_TRUE(editTableName->isEnabled());

        cbLimit->click();
        eLimit->setText("-1");
        // With -1 as the limit, OK reports one message through ScriptedDialogs and leaves the
        // dialog open, so the same run can go on with a valid value.
        bOk->click();
        ASSERT_EQ(dialogs.Messages.size(), 1u);
        EXPECT_EQ(dialogs.Messages[0].Text, "LIMIT must not be negative");
        EXPECT_TRUE(dialog.isVisible());

        eLimit->setText("3");
        checkTemporary->click();
        editTableName->setText("new t");
        rbAll->click();
        bOk->click();
        // If OK was refused again, this closes the dialog, so that Execute returns and the test
        // ends instead of waiting.
        if (dialog.isVisible()) dialog.reject();
    });
    EXPECT_TRUE(dialog.Execute(block, builder.SQLContext()));
    // OFFSET 20 and TEMP are gone because their boxes were unchecked, and the new name is quoted
    // because it holds a space.
    EXPECT_EQ(builder.QueryText(), u"Select All a Into Table \"new t\" From t Limit 3");

    // Denied, the panel is hidden and the dialog is shorter by it.
    const int withInto = dialog.height();
    provider.SetDenyIntoClause(true);
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_FALSE(pInto->isVisible());
        EXPECT_LT(dialog.height(), withInto);
        bOk->click();
    });
    EXPECT_TRUE(dialog.Execute(block, builder.SQLContext()));
    // Pressing OK with the panel hidden leaves the existing INTO clause as it was.
    EXPECT_EQ(builder.QueryText(), u"Select All a Into Table \"new t\" From t Limit 3");
}

} // namespace
} // namespace velmar::test
