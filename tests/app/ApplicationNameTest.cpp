#include "app/ApplicationName.h"
#include "app/Form2.h"
#include "app/MDIForm.h"
#include "ui/ScriptedDialogs.h"
#include "ui/TestApplication.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace velmar {
namespace {

// Once a display name is set, Qt appends it to every window title ("VelMar Database Export Utility —
// Velmar DataBase Export Utility"). Without one, the display name Qt reports is the application name read
// back, and it follows the application name when that changes.
TEST(ApplicationNameTest, WindowTitlesStandAloneWithNoDisplayNameForQtToAppend) {
    test::TestApplication();
    NameApplication();
    EXPECT_EQ(QCoreApplication::applicationName(), "Velmar DataBase Export Utility");
    QCoreApplication::setApplicationName(QStringLiteral("probe"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "probe");
    NameApplication();

    test::ScriptedDialogs dialogs;
    TForm2 about("/nonexistent/", [](const std::string&) {});
    TMDIForm form(dialogs, about);
    EXPECT_EQ(form.windowTitle(), "VelMar Database Export Utility");
    EXPECT_TRUE(about.windowTitle().startsWith("Velmar Database Export Utility - "))
        << about.windowTitle().toStdString();
}

} // namespace
} // namespace velmar
