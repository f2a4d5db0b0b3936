// The main window driven as a user drives it: connecting and the table list, on the sample SQLite database.
#include "app/Form2.h"
#include "app/MDIForm.h"
#include "data/TDataSet.h"
#include "drivers/ZConnection.h"
#include "drivers/ZQuery.h"
#include "rtl/Files.h"
#include "sql/MetadataFilter.h"
#include "support/EnvironmentVariable.h"
#include "support/TempFolder.h"
#include "support/TestServer.h"
#include "ui/ScriptedDialogs.h"
#include "ui/TestApplication.h"

#include <Qsci/qsciscintilla.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

namespace velmar {
namespace {

class MDIFormRoadTest : public testing::Test {
protected:
    MDIFormRoadTest() : previousFolder(std::filesystem::current_path()) {
        test::TestApplication();
        std::filesystem::current_path(folder.Path());
        about = std::make_unique<TForm2>("/nonexistent/", [](const std::string&) {});
        form = std::make_unique<TMDIForm>(dialogs, *about);
        form->show();
    }
    ~MDIFormRoadTest() override {
        form.reset();
        std::filesystem::current_path(previousFolder);
    }

    // The sample database, with a table whose names need quotes.
    std::string SampleDatabase() {
        const std::string file = folder.File("sample.db3");
        const std::string command =
            std::string(VELMAR_SOURCE_DIR) + "/scripts/make-sample-db " + file + " && sqlite3 " + file +
            " 'CREATE TABLE \"my table\" (\"order\" INTEGER); INSERT INTO \"my table\" VALUES (7);'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        return file;
    }

    template <typename Widget>
    Widget* Find(const char* name) const {
        auto* widget = form->findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    void Choose(const char* type) {
        auto* combo = Find<QComboBox>("ComboBox1");
        combo->setCurrentText(QString::fromLatin1(type));
        emit combo->activated(combo->currentIndex());
    }
    void Type(const char* edit, const std::string& text) {
        Find<QLineEdit>(edit)->setText(QString::fromStdString(text));
    }
    void Click(const char* button) { Find<QToolButton>(button)->click(); }
    void Connect(const char* type, const std::string& database, const std::string& port = "0") {
        Choose(type);
        Type("base", database);
        Type("vPorta", port);
        Click("AdvGlowButton5");
    }
    void ConnectTo(const char* type, const test::TestServerAddress& server, const std::string& schemaName = {}) {
        Choose(type);
        Type("ip", server.Host);
        Type("login", server.User);
        Type("password", server.Password);
        Type("schema", schemaName);
        Connect(type, server.Database, std::to_string(server.Port));
    }
    std::string ActivePage() const {
        return Find<QTabWidget>("AdvToolBarPager1")->currentWidget()->objectName().toStdString();
    }
    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> texts;
        for (const auto& message : dialogs.Messages) texts.push_back(message.Text);
        return texts;
    }

    void SetEditor(const std::string& sql) {
        auto* editor = Find<QsciScintilla>("editSQL");
        editor->setText(QString::fromStdString(sql));
    }
    std::string Editor() const { return Find<QsciScintilla>("editSQL")->text().toStdString(); }

    test::TempFolder folder;
    std::filesystem::path previousFolder;
    test::ScriptedDialogs dialogs;
    std::unique_ptr<TForm2> about;
    std::unique_ptr<TMDIForm> form;
};

TEST_F(MDIFormRoadTest, SQLiteConnectsWithItsDialect) {
    Connect("SQLite", SampleDatabase());
    EXPECT_TRUE(form->IsConnected());
    EXPECT_TRUE(MessageTexts().empty()) << MessageTexts().front();
    EXPECT_FALSE(Find<QToolButton>("AdvGlowButton5")->isEnabled());
    EXPECT_TRUE(Find<QToolButton>("AdvGlowButton4")->isEnabled());
    EXPECT_EQ(ActivePage(), "AdvPage4");
    EXPECT_EQ(Find<QComboBox>("cbSyntaxProvider")->currentText(), "SQLite");
    EXPECT_EQ(form->QueryBuilderModel().SyntaxProvider()->ClassName(), "TacSQLiteSyntaxProvider");
    EXPECT_EQ(Editor(), "");

    Click("AdvGlowButton4");
    EXPECT_FALSE(form->IsConnected());
    EXPECT_TRUE(Find<QToolButton>("AdvGlowButton5")->isEnabled());
    // The list is written when the next connect closes it.
    Click("AdvGlowButton5");
    EXPECT_TRUE(FileExists(folder.File("velmardatabase.xml")));
}

TEST_F(MDIFormRoadTest, TableListIsBuiltSortedAndMarked) {
    Connect("SQLite", SampleDatabase());
    Find<QTabWidget>("AdvToolBarPager1")->setCurrentIndex(1);
    std::vector<std::string> names;
    for (const TTableListRow& row : form->TableListRows()) names.push_back(row.Name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"customers", "my table", "order_items", "order_totals", "orders", "products"}));

    Click("AdvGlowButton9");
    auto* grid = Find<QAbstractItemView>("DBGrid1");
    grid->setCurrentIndex(grid->model()->index(1, 0));
    emit grid->doubleClicked(grid->currentIndex());
    std::vector<bool> marks;
    for (const TTableListRow& row : form->TableListRows()) marks.push_back(row.Marked);
    EXPECT_EQ(marks, (std::vector<bool>{true, false, true, true, true, true}));
    Click("AdvGlowButton10");
    for (const TTableListRow& row : form->TableListRows()) EXPECT_FALSE(row.Marked);
}

TEST_F(MDIFormRoadTest, DoubleClickOnAnEmptyListAddsNoRow) {
    const std::string empty = folder.File("empty.db3");
    ASSERT_EQ(std::system(("sqlite3 " + empty + " 'PRAGMA user_version = 1;'").c_str()), 0);
    Connect("SQLite", empty);
    Find<QTabWidget>("AdvToolBarPager1")->setCurrentIndex(1);
    form->DBGrid1DblClick();
    EXPECT_TRUE(form->TableListRows().empty());
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(MDIFormRoadTest, BadInputGivesItsMessageAndLeavesTheWindowUsable) {
    Choose("SQLite");
    Type("base", folder.File("sample.db3"));
    Type("vPorta", "abc");
    Click("AdvGlowButton5");
    ASSERT_EQ(MessageTexts().size(), 1u);
    EXPECT_EQ(MessageTexts()[0], "'abc' is not a valid integer value");
    EXPECT_FALSE(form->IsConnected());
    EXPECT_TRUE(Find<QToolButton>("AdvGlowButton5")->isEnabled());

    Connect("SQLite", folder.File("missing/none.db3"));
    ASSERT_EQ(MessageTexts().size(), 2u);
    EXPECT_FALSE(form->IsConnected());

    // Cancelled file dialogs change nothing.
    Type("base", "kept.db3");
    Click("abrir");
    EXPECT_EQ(Find<QLineEdit>("base")->text(), "kept.db3");
    EXPECT_EQ(dialogs.FileDialogs.back().Filter, "File db3 (*.db3)|*.*|All files (*.*)|*.*");
    Choose("Access");
    Type("memo1", "kept.mdb");
    Click("AdvGlowButton7");
    EXPECT_EQ(Find<QLineEdit>("memo1")->text(), "kept.mdb");

    Connect("SQLite", SampleDatabase());
    EXPECT_TRUE(form->IsConnected());
}

TEST_F(MDIFormRoadTest, ConnectionTypesShowTheirFields) {
    struct Shown {
        const char* Type;
        bool Odbc, Access, Server, Schema, Browse;
    };
    const Shown cases[] = {
        {"ODBC", true, false, false, false, false},      {"Access", false, true, false, false, false},
        {"PostgreSQL", false, false, true, true, false}, {"Oracle", false, false, true, true, false},
        {"Mysql", false, false, true, false, false},     {"SQLite", false, false, true, false, true},
        {"Firebird", false, false, true, false, true},
    };
    for (const Shown& c : cases) {
        Choose(c.Type);
        EXPECT_EQ(Find<QWidget>("memoString")->isVisible(), c.Odbc) << c.Type;
        EXPECT_EQ(Find<QWidget>("AccessPanel")->isVisible(), c.Access) << c.Type;
        EXPECT_EQ(Find<QWidget>("DataBasePanel")->isVisible(), c.Server) << c.Type;
        EXPECT_EQ(Find<QWidget>("schema")->isVisible(), c.Schema) << c.Type;
        EXPECT_EQ(Find<QWidget>("abrir")->isVisible(), c.Browse) << c.Type;
    }
}

TEST_F(MDIFormRoadTest, OdbcEditTakesTheBuiltStringAndCancelKeepsTheOld) {
    Choose("ODBC");
    auto* memo = Find<QPlainTextEdit>("memoString");
    memo->setPlainText(QStringLiteral("DSN=old"));
    Click("AdvGlowButton6");
    EXPECT_EQ(memo->toPlainText(), "DSN=old");
    dialogs.ConnectionStringAnswers.push_back("DSN=new;UID=ann");
    Click("AdvGlowButton6");
    EXPECT_EQ(memo->toPlainText(), "DSN=new;UID=ann");
    ASSERT_EQ(dialogs.ConnectionStringDialogs.size(), 2u);
    const std::string dataSource = test::EnvironmentValue("VELMAR_ODBC_PG_DSN");
    if (!dataSource.empty()) {
        const std::vector<std::string>& offered = dialogs.ConnectionStringDialogs[0];
        EXPECT_NE(std::find(offered.begin(), offered.end(), dataSource), offered.end());
    }
}

// The driver properties come from param.txt in the current directory; without it the earlier ones stay.
TEST_F(MDIFormRoadTest, ParamTxtGivesTheDriverProperties) {
    const std::string database = SampleDatabase();
    WriteFileBytes(folder.File("param.txt"), "first=1\r\nsecond=two\r\n");
    Connect("SQLite", database);
    const std::vector<std::string> properties{"first=1", "second=two"};
    EXPECT_EQ(form->Connection().Properties, properties);
    std::filesystem::remove(folder.File("param.txt"));
    Click("AdvGlowButton5");
    EXPECT_TRUE(form->IsConnected());
    EXPECT_EQ(form->Connection().Properties, properties);
}

TEST_F(MDIFormRoadTest, MarkedRowsArePaintedGreen) {
    Connect("SQLite", SampleDatabase());
    Find<QTabWidget>("AdvToolBarPager1")->setCurrentIndex(1);
    Click("AdvGlowButton9");
    auto* grid = Find<QAbstractItemView>("DBGrid1");
    emit grid->doubleClicked(grid->model()->index(0, 0));
    const auto colourOfRow = [grid](int row) {
        const QRect cell = grid->visualRect(grid->model()->index(row, 1));
        return grid->viewport()->grab().toImage().pixelColor(cell.right() - 2, cell.center().y());
    };
    EXPECT_NE(colourOfRow(0), QColor(0, 128, 0));
    EXPECT_EQ(colourOfRow(1), QColor(0, 128, 0));
}

} // namespace
} // namespace velmar
