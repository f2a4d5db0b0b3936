#include "dialects/db2/ui/QueryPropsDb2Dialog.h"
#include "dialects/db2/DB2SyntaxProvider.h"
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

#include <functional>

namespace velmar::test {
namespace {

class QueryPropsDb2DialogTest : public ::testing::Test {
protected:
    QueryPropsDb2DialogTest() { builder.SetSyntaxProvider(&provider); }
    ~QueryPropsDb2DialogTest() override { builder.SetSyntaxProvider(nullptr); }

    TacUnionSubQuery& Block() { return dynamic_cast<TacUnionSubQuery&>(builder.Query().GetUnionSubQuery(0)); }
    template <class W>
    W* Control(const char* name) {
        auto* control = dialog.findChild<W*>(name);
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    // Opens the dialog on the first SELECT, lets the user act while it shows and reports whether it closed with OK;
    // as the builder does after an OK, the SELECT is then marked changed, so that the query writes it again.
    bool Execute(const std::function<void()>& user) {
        QTimer::singleShot(0, &dialog, [&] {
            user();
            if (dialog.isVisible()) dialog.reject();
        });
        const bool ok = dialog.Execute(Block(), builder.SQLContext());
        if (ok) Block().Changed();
        return ok;
    }

    QApplication& application = TestApplication();
    TacQueryBuilder builder;
    TacDB2SyntaxProvider provider;
    ScriptedDialogs dialogs;
    db2::TacQueryPropsDb2Dialog dialog{dialogs};
};

TEST_F(QueryPropsDb2DialogTest, TheWidgetsShowEnableEditAndRefuseThroughTheModel) {
    builder.SetQueryText(u"SELECT a FROM t FETCH FIRST 5 ROWS ONLY");
    auto* rbNone = Control<QRadioButton>("rbNone");
    auto* rbDistinct = Control<QRadioButton>("rbDistinct");
    auto* cbFirst = Control<QCheckBox>("cbFirst");
    auto* eFirst = Control<QLineEdit>("eFirst");
    auto* bOk = Control<QPushButton>("bOk");
    ASSERT_TRUE(rbNone && rbDistinct && cbFirst && eFirst && bOk);

    EXPECT_TRUE(Execute([&] {
        // The dialog shrinks to its three panels.
        EXPECT_EQ(dialog.height(), 187);
        EXPECT_TRUE(rbNone->isChecked());
        EXPECT_TRUE(cbFirst->isChecked() && eFirst->isEnabled());
        EXPECT_EQ(eFirst->text(), "5");

        cbFirst->click();
        EXPECT_FALSE(eFirst->isEnabled());
        cbFirst->click();
        EXPECT_TRUE(eFirst->isEnabled());

        eFirst->setText("-1");
        bOk->click();
        ASSERT_EQ(dialogs.Messages.size(), 1u);
        EXPECT_EQ(dialogs.Messages[0].Text, "FETCH FIRST must be an unsigned integer");
        EXPECT_TRUE(dialog.isVisible());

        eFirst->setText("1");
        rbDistinct->click();
        bOk->click();
    }));
    EXPECT_EQ(builder.QueryText(), u"Select Distinct a From t Fetch First 1 Row Only");

    // Reopened it shows what was saved; unticked, the entry is disabled and the clause goes.
    EXPECT_TRUE(Execute([&] {
        EXPECT_TRUE(rbDistinct->isChecked() && cbFirst->isChecked());
        EXPECT_EQ(eFirst->text(), "1");
        cbFirst->click();
        EXPECT_FALSE(eFirst->isEnabled());
        bOk->click();
    }));
    EXPECT_EQ(builder.QueryText(), u"Select Distinct a From t");
}

// A refused count and then Cancel leave the query as it was.
TEST_F(QueryPropsDb2DialogTest, CancelAfterARefusalChangesNothing) {
    builder.SetQueryText(u"SELECT a FROM t");
    auto* cbFirst = Control<QCheckBox>("cbFirst");
    auto* eFirst = Control<QLineEdit>("eFirst");
    auto* bOk = Control<QPushButton>("bOk");
    auto* bCancel = Control<QPushButton>("bCancel");
    ASSERT_TRUE(cbFirst && eFirst && bOk && bCancel);

    EXPECT_FALSE(Execute([&] {
        EXPECT_FALSE(cbFirst->isChecked() || eFirst->isEnabled());
        EXPECT_EQ(eFirst->text(), "0");
        cbFirst->click();
        eFirst->setText("abc");
        bOk->click();
        EXPECT_EQ(dialogs.Messages.size(), 1u);
        bCancel->click();
    }));
    EXPECT_EQ(builder.QueryText(), u"Select a From t");
}

} // namespace
} // namespace velmar::test
