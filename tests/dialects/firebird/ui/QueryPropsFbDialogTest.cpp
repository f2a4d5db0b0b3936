/*
 * Runs the Firebird query properties dialog over a parsed SELECT DISTINCT and checks its layout,
 * its starting state and the query text it leaves behind. The dialog edits a block taken from the
 * builder, and Execute blocks while a queued callback plays the user.
 */
#include "dialects/firebird/ui/QueryPropsFbDialog.h"

#include "dialects/firebird/FirebirdSyntaxProvider.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/UnionSubQuery.h"
#include "ui/ScriptedDialogs.h"
#include "ui/TestApplication.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

// The Firebird form shows the row limit above the "SELECT Type" box; the controls work as the InterBase
// form's do.
TEST(QueryPropsFbDialogTest, TheRowLimitStandsAboveTheSelectTypeAndEditsTheQuery) {
    TestApplication();
    TacQueryBuilder builder;
    TacFirebirdSyntaxProvider provider;
    builder.SetSyntaxProvider(&provider);
    builder.SetQueryText(u"SELECT DISTINCT a FROM t");
    auto& block = dynamic_cast<TacUnionSubQuery&>(builder.Query().GetUnionSubQuery(0));
    ScriptedDialogs dialogs;
    TacQueryPropsFbDialog dialog(dialogs);
    EXPECT_EQ(dialog.findChild<QGroupBox*>("gbSelectType")->title(), "SELECT Type");
    EXPECT_EQ(dialog.layout()->indexOf(dialog.findChild<QWidget*>("pTop")), 0);
    EXPECT_EQ(dialog.layout()->indexOf(dialog.findChild<QWidget*>("pSelectType")), 1);
    auto* cbFirst = dialog.findChild<QCheckBox*>("cbFirst");
    auto* eFirst = dialog.findChild<QLineEdit*>("eFirst");
    auto* cbSkip = dialog.findChild<QCheckBox*>("cbSkip");
    auto* eSkip = dialog.findChild<QLineEdit*>("eSkip");

    // Queued before Execute, since the callback can run only once the dialog's event loop is
    // turning.
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_TRUE(dialog.findChild<QRadioButton*>("rbDistinct")->isChecked());
        EXPECT_FALSE(cbFirst->isChecked());
        EXPECT_FALSE(eFirst->isEnabled());
        EXPECT_FALSE(cbSkip->isEnabled());
        // The row limit is ticked first: the skip box starts disabled, and Qt's click does nothing
        // on a disabled button.
        cbFirst->click();
        cbSkip->click();
        eFirst->setText("?");
        eSkip->setText("2 * 5");
        dialog.findChild<QPushButton*>("bOk")->click();
        // Closes a dialog that OK left open, so a refused entry fails the test instead of hanging
        // it.
        if (dialog.isVisible()) dialog.reject();
    });
    EXPECT_TRUE(dialog.Execute(block, builder.SQLContext()));
    // The lone ? goes in bare, while 2 * 5 is bracketed.
    EXPECT_EQ(builder.QueryText(), u"Select First ? Skip (2 * 5) Distinct a From t");
}

} // namespace
} // namespace velmar::test
