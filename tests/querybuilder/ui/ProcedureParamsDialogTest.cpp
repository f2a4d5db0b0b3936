/*
 * Runs the procedure dialog that the builder's views create, once accepted and once cancelled, on
 * the same dialog object. Each run checks the text shown around the entry, the modal result and
 * the call text put together from the name and the arguments.
 */
#include "querybuilder/ui/ProcedureParamsDialog.h"

#include "dialects/universal/UniversalSyntaxProvider.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/ui/TestDialogViews.h"
#include "ui/ScriptedDialogs.h"
#include "ui/TestApplication.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

TEST(ProcedureParamsDialogTest, TheViewsDialogShowsTheProcedureAndTakesTheArguments) {
    TestApplication();
    TacUniversalSyntaxProvider universal;
    TacQueryBuilder builder(&universal);
    ScriptedDialogs dialogs;
    TestDialogViews views(builder, dialogs, nullptr);
    const std::unique_ptr<TacProcedureParams> params = views.CreateProcedureParams();
    // Only a view for reaching the widgets; params keeps the ownership.
    auto* dialog = dynamic_cast<TacProcedureParamsDialog*>(params.get());
    ASSERT_NE(dialog, nullptr);
    auto* lProcName = dialog->findChild<QLabel*>("lProcName");
    auto* lProcBracket = dialog->findChild<QLabel*>("lProcBracket");
    auto* eParams = dialog->findChild<QLineEdit*>("eParams");
    auto* bOk = dialog->findChild<QPushButton*>("bOk");
    ASSERT_TRUE(lProcName && lProcBracket && eParams && bOk);
    EXPECT_EQ(dialog->windowTitle(), "Edit Procedure Parameter Values");

    // Queued before Execute, which blocks until the dialog closes.
    QTimer::singleShot(0, dialog, [&] {
        EXPECT_EQ(lProcName->text(), "dbo.GetOrders(");
        EXPECT_EQ(lProcBracket->text(), ")");
        EXPECT_EQ(eParams->text(), "");
        eParams->setText("1, 'A'");
        bOk->click();
        if (dialog->isVisible()) dialog->reject();
    });
    // The entry is put between the brackets as typed: 1, 'A' gives dbo.GetOrders(1, 'A').
    EXPECT_EQ(params->Execute(u"dbo.GetOrders"), TModalResult::mrOk);
    EXPECT_EQ(params->GetCallText(), u"dbo.GetOrders(1, 'A')");

    // Each opening starts from an empty entry, and Cancel takes nothing from it.
    QTimer::singleShot(0, dialog, [&] {
        EXPECT_EQ(eParams->text(), "");
        eParams->setText("2");
        dialog->reject();
    });
    EXPECT_EQ(params->Execute(u"dbo.GetOrders"), TModalResult::mrCancel);
    // Neither the rejected 2 nor the arguments accepted in the first run appear, so the brackets
    // are empty.
    EXPECT_EQ(params->GetCallText(), u"dbo.GetOrders()");
}

} // namespace
} // namespace velmar::test
