/*
 * Drives the link dialog through its widgets in one modal run: it opens on the inner join of a
 * parsed query, refuses a malformed expression, then takes an edited one. The accepted changes are
 * read back from the builder's query text.
 */
#include "querybuilder/ui/LinkPropsDialog.h"

#include "dialects/sql92/SQL92SyntaxProvider.h"
#include "querybuilder/DatasourceGroup.h"
#include "querybuilder/Link.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/SubQuery.h"
#include "querybuilder/UnionSubQuery.h"
#include "ui/ScriptedDialogs.h"
#include "ui/TestApplication.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

TEST(LinkPropsDialogTest, TheWidgetsShowEditAndRefuseThroughTheModel) {
    TestApplication();
    TacQueryBuilder builder;
    TacSQL92SyntaxProvider provider;
    builder.SetSyntaxProvider(&provider);
    builder.SetQueryText(u"SELECT a.x FROM a INNER JOIN b ON a.id = b.a_id");
    auto& block = dynamic_cast<TacUnionSubQuery&>(builder.Query().GetUnionSubQuery(0));
    ScriptedDialogs dialogs;
    TacLinkPropsDialog dialog(dialogs);
    auto* eLeftObj = dialog.findChild<QLineEdit*>("eLeftObj");
    auto* eRightObj = dialog.findChild<QLineEdit*>("eRightObj");
    auto* cbAllFromLeft = dialog.findChild<QCheckBox*>("cbAllFromLeft");
    auto* cbAllFromRight = dialog.findChild<QCheckBox*>("cbAllFromRight");
    auto* eExpression = dialog.findChild<QLineEdit*>("eExpression");
    auto* bOk = dialog.findChild<QPushButton*>("bOk");
    ASSERT_TRUE(eLeftObj && eRightObj && cbAllFromLeft && cbAllFromRight && eExpression && bOk);

    // Execute does not return until the dialog closes, so the steps are queued beforehand and run
    // inside the dialog's own event loop.
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_EQ(eLeftObj->text(), "a");
        EXPECT_EQ(eRightObj->text(), "b");
        EXPECT_TRUE(eLeftObj->isReadOnly());
        EXPECT_FALSE(cbAllFromLeft->isChecked());
        EXPECT_FALSE(cbAllFromRight->isChecked());
        EXPECT_EQ(eExpression->text(), "a.id = b.a_id");

        eExpression->setText("a.id = = b.a_id");
        bOk->click();
        ASSERT_EQ(dialogs.Messages.size(), 1u);
        EXPECT_EQ(dialogs.Messages[0].Text, "\"a.id = = b.a_id\" is not valid expression");
        // A refused expression leaves the dialog open, so the same run can go on with a valid one.
        EXPECT_TRUE(dialog.isVisible());

        eExpression->setText("a.id = b.a_id AND a.k = 1");
        cbAllFromLeft->click();
        cbAllFromRight->click();
        // Checking the right box must not clear the left one: both together turn the Inner Join
        // into a Full Join.
        EXPECT_TRUE(cbAllFromLeft->isChecked());
        bOk->click();
        // Reached with the dialog still open only if OK refused the entry; rejecting it then lets
        // Execute return instead of blocking the test.
        if (dialog.isVisible()) dialog.reject();
    });
    EXPECT_TRUE(dialog.Execute(block.DatasourceGroup().GetLink(0), builder.SQLContext()));
    EXPECT_EQ(builder.QueryText(), u"Select a.x From a Full Join b On a.id = b.a_id And a.k = 1");
    // The provider is declared after the builder and so destroyed before it; detaching it keeps
    // the builder from holding a dangling pointer.
    builder.SetSyntaxProvider(nullptr);
}

} // namespace
} // namespace velmar::test
