/*
 * Checks the progress window of an export, first on its own and then during a real run. While the
 * form is shown over a main window, that window is disabled and refuses to close; destroying the
 * form releases it. A request to stop only raises a flag and leaves the form on screen. The last
 * test installs a user interface for exports, runs one export with the window and one that fails
 * without it, and then takes the interface out again.
 */
#include "ui/ExportProgressForm.h"
#include "export/DBExportToText.h"
#include "support/FormatSettingsGuard.h"
#include "support/ListDataSet.h"
#include "ui/Application.h"
#include "ui/QtExportUserInterface.h"
#include "ui/ScriptedDialogs.h"
#include "ui/TestApplication.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace velmar {
namespace {

class ExportProgressFormTest : public testing::Test {
protected:
    // Declared before the main window because members are built in this order and a QWidget needs
    // an existing QApplication.
    QApplication& application_ = test::TestApplication();
    QMainWindow mainWindow_;
};

TEST_F(ExportProgressFormTest, ShownWithoutModalityOverADisabledMainWindow) {
    mainWindow_.show();
    {
        TfrmSMEProcess form(&mainWindow_);
        form.SetCaption("Gen");
        form.SetStatus("Exporting...");
        form.SetRange(0, 10);
        form.Show();
        EXPECT_TRUE(form.isVisible());
        EXPECT_FALSE(form.isModal());
        EXPECT_EQ(form.windowTitle(), "Gen");
        EXPECT_EQ(form.findChild<QLabel*>("lblStatus")->text(), "Exporting...");
        EXPECT_FALSE(mainWindow_.isEnabled());
        // A QCloseEvent starts out accepted, so finding it not accepted shows that it was refused.
        QCloseEvent close;
        QApplication::sendEvent(&mainWindow_, &close);
        EXPECT_FALSE(close.isAccepted()) << "the main window cannot be closed during a run";
        EXPECT_TRUE(mainWindow_.isVisible());
    }
    // The inner scope has ended here, so the form's destructor has run and the main window must be
    // usable again.
    EXPECT_TRUE(mainWindow_.isEnabled());
    QCloseEvent close;
    QApplication::sendEvent(&mainWindow_, &close);
    EXPECT_TRUE(close.isAccepted());
}

TEST_F(ExportProgressFormTest, CancelEscAndClosingRaiseTheFlagAndKeepTheWindow) {
    const struct {
        const char* name;
        void (*act)(TfrmSMEProcess&);
    } cases[] = {
        {"Cancel button",
         [](TfrmSMEProcess& f) { QTest::mouseClick(f.findChild<QPushButton*>("btnCancel"), Qt::LeftButton); }},
        {"Esc", [](TfrmSMEProcess& f) { QTest::keyClick(&f, Qt::Key_Escape); }},
        {"closing", [](TfrmSMEProcess& f) { f.close(); }},
    };
    for (const auto& c : cases) {
        // A new form for each case: a flag left raised by one action would hide that the next one
        // did nothing.
        TfrmSMEProcess form(&mainWindow_);
        form.Show();
        EXPECT_FALSE(form.Canceled());
        c.act(form);
        EXPECT_TRUE(form.Canceled()) << c.name;
        EXPECT_TRUE(form.isVisible()) << c.name;
    }
}

TEST_F(ExportProgressFormTest, BarOnlyWithARange) {
    TfrmSMEProcess form(nullptr);
    // isVisible is true only when the parents are shown too, so the form must be on screen before
    // the bar is looked at.
    form.Show();
    auto* bar = form.findChild<QProgressBar*>("ProgressBar");
    form.SetRange(0, 0);
    EXPECT_FALSE(bar->isVisible());
    form.SetRange(0, 25);
    form.SetPosition(5);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(form.Maximum(), 25);
    EXPECT_EQ(bar->value(), 5);
}

TEST_F(ExportProgressFormTest, ARunShowsTheWindowAndReportsThroughTheDialogs) {
    test::FormatSettingsGuard guard;
    test::ScriptedDialogs dialogs;
    QtExportUserInterface ui(dialogs, &mainWindow_);
    SetSMEUserInterface(&ui);
    test::ListDataSet ds({{"N", ftInteger}}, test::ListDataSet::Rows{{1}, {2}, {3}});
    ds.Open();
    // The process id keeps test processes running side by side from writing to the same file.
    const std::string file =
        std::filesystem::temp_directory_path() / ("velmar-ui-progress-" + std::to_string(::getpid()) + ".txt");
    TDBExportToText w;
    w.ColumnSource = csDataSet;
    w.DataSet = &ds;
    w.FileName = file;
    bool windowShown = false;
    bool mainDisabled = false;
    // Runs inside Execute, which is the one moment the test can see the window. The test has no
    // pointer to the form, so it looks for it by object name among the top-level widgets.
    w.OnBeforeRecord = [&](TDBExportBaseComponent&, bool&) {
        mainDisabled = !mainWindow_.isEnabled();
        for (QWidget* widget : QApplication::topLevelWidgets())
            windowShown = windowShown || (widget->objectName() == "frmSMEProcess" && widget->isVisible());
    };
    w.Execute();
    EXPECT_EQ(w.Statistic.Result, erCompleted);
    EXPECT_TRUE(windowShown);
    EXPECT_TRUE(mainDisabled);
    EXPECT_TRUE(mainWindow_.isEnabled());
    EXPECT_TRUE(dialogs.Messages.empty()) << "with the window no box is shown at the end";

    // The second run has no window and no dataset, so its error must arrive as a message box.
    // Messages was empty until now, so the one entry belongs to this run.
    w.AnimatedStatus = false;
    w.DataSet = nullptr;
    w.Execute();
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Text, "Error of data export.: Property Dataset is not specified.");
    EXPECT_EQ(dialogs.Messages[0].Caption, ApplicationTitle);
    EXPECT_EQ(dialogs.Messages[0].Icon, MessageIcon::Information);
    // The interface was installed by address and ui is a local, so it is taken out before it goes
    // out of scope.
    SetSMEUserInterface(nullptr);
    std::filesystem::remove(file);
}

} // namespace
} // namespace velmar
