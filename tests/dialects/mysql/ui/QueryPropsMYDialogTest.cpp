#include "dialects/mysql/ui/QueryPropsMYDialog.h"

#include "dialects/mysql/MySQLTrees.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/UnionSubQuery.h"
#include "ui/ScriptedDialogs.h"
#include "ui/TestApplication.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

class QueryPropsMYDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        provider.SetDetectServerVersion(false);
        builder.SetSyntaxProvider(&provider);
    }
    template <class W>
    W* Control(const char* name) {
        // A missing widget gives null and a recorded failure, but the test goes on. Callers
        // therefore check for failures before they use the pointers.
        W* widget = dialog.findChild<W*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    bool Run() {
        return dialog.Execute(dynamic_cast<TacUnionSubQuery&>(builder.Query().GetUnionSubQuery(0)),
                              builder.SQLContext());
    }

    // The application comes before the dialog's widgets.
    struct Application {
        Application() { TestApplication(); }
    } application;
    // Declared before the builder, which is given a pointer to it, so the provider is destroyed
    // after the builder.
    MySQLOverSQL92Provider provider;
    TacQueryBuilder builder;
    ScriptedDialogs dialogs;
    // Built from the recorder declared just above, which has to exist first.
    TacQueryPropsMYDialog dialog{dialogs};
};

TEST_F(QueryPropsMYDialogTest, TheWidgetsShowEditEnableAndRefuseThroughTheModel) {
    builder.SetQueryText(u"SELECT a FROM t");
    auto* cbLimit = Control<QCheckBox>("cbLimit");
    auto* eLimit = Control<QLineEdit>("eLimit");
    auto* cbOffset = Control<QCheckBox>("cbOffset");
    auto* cbInto = Control<QCheckBox>("cbInto");
    auto* rbDumpFile = Control<QRadioButton>("rbDumpFile");
    auto* cbFTerminated = Control<QCheckBox>("cbFTerminated");
    auto* eFTerm = Control<QLineEdit>("eFTerm");
    auto* eFileName = Control<QLineEdit>("eFileName");
    auto* cbCacheOp = Control<QCheckBox>("cbCacheOp");
    auto* rbNoCache = Control<QRadioButton>("rbNoCache");
    auto* cbHighPriority = Control<QCheckBox>("cbHighPriority");
    auto* bOk = Control<QPushButton>("bOk");
    // Stops here if any lookup above failed, before a null pointer is used in the script.
    ASSERT_FALSE(HasFailure());

    // The script captures the locals by reference, which holds because Run returns only after the
    // dialog has closed.
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_EQ(Control<QTabWidget>("pcMain")->count(), 3);
        EXPECT_FALSE(eLimit->isEnabled());
        EXPECT_FALSE(cbOffset->isEnabled());
        EXPECT_FALSE(eFileName->isEnabled());
        EXPECT_FALSE(cbFTerminated->isEnabled());
        EXPECT_FALSE(rbNoCache->isEnabled());
        cbLimit->click();
        EXPECT_TRUE(eLimit->isEnabled());
        EXPECT_TRUE(cbOffset->isEnabled());
        // The first OK is refused and the dialog stays open with its other settings, so the same
        // visit can correct the count to 3 and go on.
        eLimit->setText("-3");
        bOk->click();
        ASSERT_EQ(dialogs.Messages.size(), 1u);
        EXPECT_EQ(dialogs.Messages[0].Text, "LIMIT must not be negative");
        EXPECT_TRUE(dialog.isVisible());
        eLimit->setText("3");

        cbInto->click();
        EXPECT_TRUE(eFileName->isEnabled());
        EXPECT_TRUE(cbFTerminated->isEnabled());
        EXPECT_FALSE(eFTerm->isEnabled());
        cbFTerminated->click();
        EXPECT_TRUE(eFTerm->isEnabled());
        // The terminator was ticked a moment ago, but DUMPFILE takes no such options. The box and
        // its entry are disabled again, and the saved text has no Fields part.
        rbDumpFile->click();
        EXPECT_FALSE(cbFTerminated->isEnabled());
        EXPECT_FALSE(eFTerm->isEnabled());
        eFileName->setText("x.dat");

        // The cache box comes first, since rbNoCache is disabled until then and clicking a
        // disabled button does nothing.
        cbCacheOp->click();
        rbNoCache->click();
        cbHighPriority->click();
        bOk->click();
        // If the second OK were refused, the modal loop would not end. Rejecting makes Run return
        // false, so the test fails instead of hanging.
        if (dialog.isVisible()) dialog.reject();
    });
    EXPECT_TRUE(Run());
    EXPECT_EQ(builder.QueryText(), u"Select High_Priority SQL_No_Cache a Into Dumpfile 'x.dat' From t Limit 3");
}

TEST_F(QueryPropsMYDialogTest, TheIntoPageIsTakenOutWhileIntoIsDenied) {
    builder.SetQueryText(u"SELECT a FROM t");
    auto* pcMain = Control<QTabWidget>("pcMain");
    ASSERT_NE(pcMain, nullptr);
    // Set before Run because the pages are arranged when the dialog is executed. The same dialog
    // object is run again below with the denial lifted.
    provider.SetDenyIntoClause(true);
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_EQ(pcMain->count(), 2);
        EXPECT_EQ(pcMain->widget(1)->objectName(), "tsLock");
        dialog.reject();
    });
    EXPECT_FALSE(Run());
    provider.SetDenyIntoClause(false);
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_EQ(pcMain->count(), 3);
        // The page has to return to its old place before tsLock, not merely be added at the end,
        // so its position is checked along with the count.
        EXPECT_EQ(pcMain->widget(1)->objectName(), "tsSelectInto");
        dialog.reject();
    });
    EXPECT_FALSE(Run());
}

} // namespace
} // namespace velmar::test
