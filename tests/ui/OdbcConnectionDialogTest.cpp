/*
 * Checks how an ODBC connection string is built, by the plain function and by the dialog.
 */
#include "ui/OdbcConnectionDialog.h"
#include "ui/TestApplication.h"

#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

namespace velmar {
namespace {

struct StringCase {
    const char* DataSource;
    const char* User;
    const char* Password;
    const char* Expected;
};

TEST(OdbcConnectionDialogTest, DataSourceStringsQuoteWhatWouldBreakThem) {
    // An empty user or password leaves its part out. A semicolon, closing brace or trailing space
    // puts the value in braces, with a closing brace doubled: x}y becomes {x}}y}.
    const StringCase cases[] = {
        {"sales", "", "", "DSN=sales"},
        {"sales", "ann", "secret", "DSN=sales;UID=ann;PWD=secret"},
        {"sales", "", "a;b", "DSN=sales;PWD={a;b}"},
        {"sales", "", "x}y", "DSN=sales;PWD={x}}y}"},
        {"my source ", "ann", "", "DSN={my source };UID=ann"},
    };
    for (const StringCase& c : cases)
        EXPECT_EQ(OdbcDataSourceString(c.DataSource, c.User, c.Password), c.Expected) << c.Expected;
}

TEST(OdbcConnectionDialogTest, ChoosingASourceBuildsTheStringAndTheStartStaysUntilThen) {
    test::TestApplication();
    OdbcConnectionDialog dialog({"first", "second"}, "DSN=old");
    EXPECT_EQ(dialog.ConnectionString(), "DSN=old");
    dialog.findChild<QLineEdit*>(QStringLiteral("user"))->setText(QStringLiteral("ann"));
    // Row 1 is "second". The user was typed before the choice, so choosing must pick up text
    // already entered.
    dialog.findChild<QListWidget*>(QStringLiteral("dataSources"))->setCurrentRow(1);
    EXPECT_EQ(dialog.ConnectionString(), "DSN=second;UID=ann");
}

} // namespace
} // namespace velmar
