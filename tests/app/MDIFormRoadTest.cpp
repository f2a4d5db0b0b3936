// The main window driven as a user drives it: connecting, the table list, the editor, script files and
// the run with its parameter dialog, on the sample SQLite database and on the test servers.
#include "ExportCommandReaders.h"
#include "MainWindowFixture.h"
#include "app/Form2.h"
#include "app/MDIForm.h"
#include "data/Field.h"
#include "data/TDataSet.h"
#include "drivers/ZConnection.h"
#include "drivers/ZQuery.h"
#include "querybuilder/ui/Panel.h"
#include "querybuilder/ui/QueryBuilderControl.h"
#include "querybuilder/ui/QueryBuilderDataSourceControl.h"
#include "rtl/Files.h"
#include "sql/metadata/MetadataFilter.h"
#include "support/EnvironmentVariable.h"
#include "support/TempFolder.h"
#include "support/TestServer.h"
#include "ui/ScriptedDialogs.h"
#include "ui/TestApplication.h"

#include <Qsci/qsciscintilla.h>
#include <sqlite3.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>

namespace velmar {
namespace {

class MDIFormRoadTest : public test::MainWindowFixture {};

TEST_F(MDIFormRoadTest, SQLiteConnectsWithItsDialect) {
    const auto statusText = [this] { return Find<QLabel>("connectionPanel")->text().toStdString(); };
    EXPECT_EQ(statusText(), "Not connected");
    const std::string database = SampleDatabase();
    Connect("SQLite", database);
    EXPECT_TRUE(form->IsConnected());
    EXPECT_EQ(statusText(), "Connected to SQLite: " + database);
    EXPECT_TRUE(MessageTexts().empty()) << MessageTexts().front();
    EXPECT_TRUE(Find<QToolButton>("AdvGlowButton5")->isEnabled());
    EXPECT_TRUE(Find<QToolButton>("AdvGlowButton4")->isEnabled());
    EXPECT_EQ(ActivePage(), "AdvPage4");
    EXPECT_EQ(Find<QComboBox>("cbSyntaxProvider")->currentText(), "SQLite");
    EXPECT_EQ(form->QueryBuilderModel().SyntaxProvider()->ClassName(), "TacSQLiteSyntaxProvider");
    EXPECT_EQ(Editor(), "");

    Click("AdvGlowButton4");
    EXPECT_FALSE(form->IsConnected());
    EXPECT_EQ(statusText(), "Not connected");
    EXPECT_EQ(Find<QComboBox>("cbSyntaxProvider")->currentIndex(), 0);
    EXPECT_TRUE(Find<QToolButton>("AdvGlowButton5")->isEnabled());
    // The list is written when the next connect closes it.
    Click("AdvGlowButton5");
    EXPECT_TRUE(FileExists(folder.File("velmardatabase.xml")));
}

TEST_F(MDIFormRoadTest, WizardQueryPageShowsTheEditorsQueryAndPutsVisualChangesBack) {
    Connect("SQLite", SampleDatabase());
    form->SetActivePage(TMDIPage::Query);
    SetEditor("SELECT orders.id, customers.name FROM orders INNER JOIN customers ON orders.customer_id = "
              "customers.id");
    form->SetActivePage(TMDIPage::WizardQuery);
    QApplication::processEvents();
    auto* builder = Find<TacQueryBuilderControl>("QueryBuilder");
    ASSERT_TRUE(builder->ControlsCreated());
    EXPECT_TRUE(builder->isVisible());
    EXPECT_TRUE(Find<QToolButton>("AdvShapeButton6")->isVisible());
    const std::vector<TacQueryBuilderDataSourceControl*> windows = TableWindows();
    ASSERT_EQ(windows.size(), 2U);
    TacQueryBuilderDataSourceControl* customers =
        windows[0]->GetCaption().find(u"customers") != std::u16string::npos ? windows[0] : windows[1];
    ASSERT_NE(customers->GetCaption().find(u"customers"), std::u16string::npos);
    // The page shows no query-structure tree, and the windows take the main window's table width, wider where
    // their caption needs it whole.
    EXPECT_TRUE(builder->StructurePane()->isHidden());
    for (const TacQueryBuilderDataSourceControl* table : windows) ExpectWholeCaption(*table, 90);

    QTest::keyClick(&customers->FieldsList(), Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_EQ(TableWindows().size(), 1U);
    EXPECT_EQ(Editor().find("customers"), std::string::npos) << Editor();
    EXPECT_NE(Editor().find("orders"), std::string::npos) << Editor();
}

TEST_F(MDIFormRoadTest, TableListIsBuiltSortedAndMarked) {
    Connect("SQLite", SampleDatabase());
    form->SetActivePage(TMDIPage::TablesExports);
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

    // No column is narrower than its caption with the header's margins.
    const QHeaderView* header = Find<QTableView>("DBGrid1")->horizontalHeader();
    const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int column = 0; column < header->count(); ++column) {
        const QString caption = header->model()->headerData(column, Qt::Horizontal).toString();
        EXPECT_GE(header->sectionSize(column), header->fontMetrics().horizontalAdvance(caption) + margins)
            << caption.toStdString();
    }
}

// Whole tables are read with their names quoted as the dialect quotes them.
TEST_F(MDIFormRoadTest, OpenTableReadsANameThatNeedsQuotes) {
    Connect("SQLite", SampleDatabase());
    form->OpenTable({"", "my table", true});
    // Read once by an export, the table keeps none of its rows.
    EXPECT_TRUE(form->ResultDataSet()->IsUniDirectional());
    EXPECT_EQ(ResultColumn(), (std::vector<std::string>{"7"}));
    // A table the database refuses raises its error to the caller.
    EXPECT_THROW(form->OpenTable({"", "no such table", true}), std::exception);
    form->ClearResult();
    EXPECT_EQ(form->ResultDataSet(), nullptr);
}

TEST_F(MDIFormRoadTest, DoubleClickOnAnEmptyListAddsNoRow) {
    const std::string empty = folder.File("empty.db3");
    ASSERT_EQ(std::system(("sqlite3 " + empty + " 'PRAGMA user_version = 1;'").c_str()), 0);
    Connect("SQLite", empty);
    form->SetActivePage(TMDIPage::TablesExports);
    form->DBGrid1DblClick();
    EXPECT_TRUE(form->TableListRows().empty());
    EXPECT_TRUE(MessageTexts().empty());
}

struct ParameterCase {
    const char* Name;
    const char* SQL;
    const char* Value; // typed into the first row
    std::vector<std::string> Expected;
};

TEST_F(MDIFormRoadTest, AQueryWithParametersRunsOnceWithTheValuesGiven) {
    Connect("SQLite", SampleDatabase());
    const ParameterCase cases[] = {
        {"bigint", "SELECT id FROM products WHERE barcode = :code", "9223372036854775807", {"2"}},
        {"negative bigint", "SELECT id FROM products WHERE barcode = :code", "-9223372036854775808", {"3"}},
        {"empty is NULL", "SELECT count(*) AS n FROM customers WHERE :city IS NULL", "", {"6"}},
        {"text", "SELECT id FROM customers WHERE city = :city", "München", {"2"}},
    };
    for (const ParameterCase& c : cases) {
        SetEditor(c.SQL);
        Run([&](QDialog& dialog) {
            Fill(dialog, 0, c.Value);
            return true;
        });
        EXPECT_EQ(dialogsShown, 1) << c.Name;
        EXPECT_EQ(ResultColumn(), c.Expected) << c.Name;
        EXPECT_EQ(ActivePage(), "AdvPage5") << c.Name;
    }
    EXPECT_TRUE(MessageTexts().empty()) << MessageTexts().front();
}

// The run button's result is browsed in the grid; the export's run of the same query reads it forward only.
TEST_F(MDIFormRoadTest, AnExportRunsTheQueryForwardOnly) {
    Connect("SQLite", SampleDatabase());
    SetEditor("SELECT id FROM customers WHERE id < 3");
    for (const bool forwardOnly : {true, false}) {
        form->RunQuery(forwardOnly);
        ASSERT_NE(form->ResultDataSet(), nullptr);
        EXPECT_EQ(form->ResultDataSet()->IsUniDirectional(), forwardOnly);
        EXPECT_EQ(ResultColumn(), (std::vector<std::string>{"1", "2"}));
    }
    Run();
    EXPECT_FALSE(form->ResultDataSet()->IsUniDirectional());
}

// A TEXT column and a computed string are read in the grid as the text they hold.
TEST_F(MDIFormRoadTest, TheGridShowsTheTextOfTextColumns) {
    Connect("SQLite", SampleDatabase());
    SetEditor("SELECT notes, name || '!' AS shouted FROM customers WHERE id = 1");
    Run();
    const QAbstractItemModel* model = Find<QAbstractItemView>("Grid")->model();
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->data(model->index(0, 0)).toString(),
              QString::fromUtf8("Prefers e-mail; \"quoted\" text, commas, and a tab:\tend"));
    EXPECT_EQ(model->data(model->index(0, 1)).toString(), QString::fromUtf8("Ana Concei\xC3\xA7\xC3\xA3o!"));
}

// SQLite keeps any value in any column. The grid paints every row of such a table, a value its column's kind
// cannot format as it was stored, and the program goes on.
TEST_F(MDIFormRoadTest, TheGridShowsValuesOfAnotherKindAsStored) {
    const std::string database = folder.File("events.db3");
    ASSERT_EQ(std::system(("sqlite3 " + database +
                           " \"create table events(id INTEGER, n INTEGER, at DATETIME, ok BOOLEAN);"
                           " insert into events values(1,5,'2024-01-02 10:11:12',1),(2,'abc',1700000000,'yes'),"
                           "(3,NULL,'',0);\"")
                              .c_str()),
              0);
    Connect("SQLite", database);
    SetEditor("select * from events");
    Run();
    auto* grid = Find<QAbstractItemView>("Grid");
    grid->grab();
    QApplication::processEvents();
    const QAbstractItemModel* model = grid->model();
    ASSERT_EQ(model->rowCount(), 3);
    ASSERT_EQ(model->columnCount(), 4);
    const auto cell = [model](int row, int column) { return model->data(model->index(row, column)).toString(); };
    EXPECT_EQ(cell(0, 1), "5");
    EXPECT_EQ(cell(1, 0), "2");
    EXPECT_EQ(cell(1, 1), "abc");
    EXPECT_EQ(cell(1, 3), "yes");
    EXPECT_EQ(cell(2, 0), "3");
    EXPECT_EQ(cell(2, 1), "");
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{});
}

// The navigator's Refresh runs the result query again: the grid shows the rows as they are now, and the
// current row stays current where it is still there; where it was deleted, the row now in its place is.
TEST_F(MDIFormRoadTest, RefreshRunsTheResultQueryAgainAndKeepsTheCurrentRow) {
    const std::string database = folder.File("refresh.db3");
    const auto change = [&database](const std::string& statements) {
        ASSERT_EQ(std::system(("sqlite3 " + database + " \"" + statements + "\"").c_str()), 0);
    };
    change("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT); "
           "INSERT INTO t VALUES (1, 'a'), (2, 'b'), (3, 'c'), (4, 'd'), (5, 'e');");
    Connect("SQLite", database);
    SetEditor("SELECT id, name FROM t ORDER BY id");
    Run();
    TDataSet* result = form->ResultDataSet();
    ASSERT_NE(result, nullptr);
    // Every row read, so that the query holds no lock on the database while it changes; the current row stays.
    const auto readAll = [result] {
        const int at = result->RecNo();
        result->Last();
        result->SetRecNo(at);
    };
    auto* grid = Find<QAbstractItemView>("Grid");
    const auto names = [grid] {
        QStringList texts;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            texts << grid->model()->data(grid->model()->index(row, 1)).toString();
        return texts;
    };
    QAction* refresh = Find<QWidget>("DBNavigator")->findChild<QAction*>(QStringLiteral("nbRefresh"));
    ASSERT_NE(refresh, nullptr);
    EXPECT_TRUE(refresh->isEnabled());
    result->SetRecNo(3);
    readAll();

    change("UPDATE t SET name = 'B' WHERE id = 2; DELETE FROM t WHERE id = 1;");
    refresh->trigger();
    EXPECT_EQ(names(), (QStringList{"B", "c", "d", "e"}));
    EXPECT_EQ(result->FieldByName("id")->AsInteger(), 3);
    EXPECT_EQ(grid->currentIndex().row(), 1);

    readAll();
    change("DELETE FROM t WHERE id = 3;");
    refresh->trigger();
    EXPECT_EQ(names(), (QStringList{"B", "d", "e"}));
    EXPECT_EQ(result->FieldByName("id")->AsInteger(), 4);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_TRUE(dialogs.Messages.empty());
}

// Exports go to the user's documents folder until the user chooses another, or to the home folder where
// there is none.
TEST_F(MDIFormRoadTest, TheExportFolderStartsInTheUsersDocuments) {
    const test::EnvironmentVariable home("HOME"), config("XDG_CONFIG_HOME");
    const std::filesystem::path user = folder.Path() / "user";
    std::filesystem::create_directories(user / "Documents");
    home.Set(user.string());
    config.Set((user / ".config").string());
    for (const bool withDocuments : {true, false}) {
        if (!withDocuments) std::filesystem::remove(user / "Documents");
        form.reset();
        form = std::make_unique<TMDIForm>(dialogs, *about);
        form->show();
        EXPECT_EQ(form->ExportFolder(), (withDocuments ? user / "Documents" : user).string()) << withDocuments;
    }
}

// The builder is an aid, never a gate: a text it cannot read (a query its grammar lacks, or one with a
// syntax error) stays in the editor as typed, and the run sends it to the server as typed.
TEST_F(MDIFormRoadTest, TheUsersSQLIsRunAsTypedWhereTheBuilderCannotReadIt) {
    Connect("SQLite", SampleDatabase());
    SetEditor("SELECT id FROM customers WHERE id < 3");
    Run();
    ASSERT_EQ(ResultColumn(), (std::vector<std::string>{"1", "2"}));

    const std::string with = "WITH few AS (SELECT id FROM customers WHERE id = 2) SELECT id FROM few";
    SetEditor(with);
    Run();
    EXPECT_EQ(Editor(), with);
    EXPECT_EQ(ResultColumn(), (std::vector<std::string>{"2"}));
    EXPECT_TRUE(MessageTexts().empty()) << MessageTexts().front();
    // The builder keeps its own query and says why it could not read the text.
    EXPECT_FALSE(Find<QLabel>("lbBuilderMessage")->text().isEmpty());

    const std::string wrong = "SELECT id FROM customers WHERE";
    SetEditor(wrong);
    Run();
    EXPECT_EQ(Editor(), wrong);
    ASSERT_FALSE(MessageTexts().empty());

    // Through the builder's page: the builder, given the focus, cannot read the text; the run still sends
    // the editor's text, and the builder's earlier query does not take its place.
    dialogs.Messages.clear();
    SetEditor(with);
    form->SetActivePage(TMDIPage::WizardQuery);
    ASSERT_TRUE(Find<QWidget>("QueryBuilder")->hasFocus() ||
                Find<QWidget>("QueryBuilder")->isAncestorOf(QApplication::focusWidget()));
    Click("AdvShapeButton6");
    EXPECT_EQ(Editor(), with);
    EXPECT_EQ(ResultColumn(), (std::vector<std::string>{"2"}));
    EXPECT_TRUE(MessageTexts().empty()) << MessageTexts().front();
}

// Disconnecting leaves nothing of the connection that looks current, and a connect that fails after it
// brings nothing back.
TEST_F(MDIFormRoadTest, AConnectionStartsClean) {
    Connect("SQLite", SampleDatabase());
    SetEditor("SELECT id FROM customers WHERE id < 3");
    Run();
    ASSERT_NE(form->ResultDataSet(), nullptr);
    ASSERT_EQ(TableWindows().size(), 1U);
    // The table page lists the tables when it is shown.
    form->SetActivePage(TMDIPage::TablesExports);
    ASSERT_FALSE(form->TableListRows().empty());

    Click("AdvGlowButton4");
    EXPECT_EQ(form->ResultDataSet(), nullptr);
    EXPECT_TRUE(form->TableListRows().empty());
    EXPECT_TRUE(TableWindows().empty());

    Connect("SQLite", folder.File("no such folder/x.db3"));
    EXPECT_FALSE(MessageTexts().empty());
    EXPECT_EQ(form->ResultDataSet(), nullptr);
    EXPECT_TRUE(form->TableListRows().empty());
    EXPECT_TRUE(TableWindows().empty());
}

// Connect while connected connects anew: the earlier connection is closed first, and the status bar, the
// type list and the result all speak of the new one, or of none when it fails.
TEST_F(MDIFormRoadTest, ConnectWhileConnectedConnectsAnew) {
    const auto statusText = [this] { return Find<QLabel>("connectionPanel")->text().toStdString(); };
    const std::string first = SampleDatabase();
    Connect("SQLite", first);
    SetEditor("SELECT id FROM customers WHERE id < 3");
    Run();
    ASSERT_NE(form->ResultDataSet(), nullptr);

    const std::string second = folder.File("second.db3");
    ASSERT_EQ(std::system(("sqlite3 " + second + " 'CREATE TABLE only_here (n INTEGER);'").c_str()), 0);
    Connect("SQLite", second);
    EXPECT_TRUE(MessageTexts().empty()) << MessageTexts().front();
    EXPECT_TRUE(form->IsConnected());
    EXPECT_EQ(statusText(), "Connected to SQLite: " + second);
    EXPECT_EQ(form->ResultDataSet(), nullptr);
    form->SetActivePage(TMDIPage::TablesExports);
    std::vector<std::string> listed;
    for (const TTableListRow& row : form->TableListRows()) listed.push_back(row.Name);
    EXPECT_EQ(listed, std::vector<std::string>{"only_here"});

    Connect("SQLite", folder.File("no such folder/x.db3"));
    EXPECT_EQ(MessageTexts().size(), 1u);
    EXPECT_FALSE(form->IsConnected());
    EXPECT_EQ(statusText(), "Not connected");
}

TEST_F(MDIFormRoadTest, RunningWithoutAConnectionSendsTheUserToConnect) {
    form->SetActivePage(TMDIPage::Query);
    Click("AdvShapeButton6");
    ASSERT_EQ(MessageTexts().size(), 1u);
    EXPECT_EQ(MessageTexts()[0], "You must first be signed\r\n\nPlease Check \r\n");
    EXPECT_EQ(dialogs.Messages[0].Caption, "Error no signed");
    EXPECT_EQ(ActivePage(), "AdvPage1");
}

TEST_F(MDIFormRoadTest, CancellingTheParametersKeepsTheEarlierResult) {
    Connect("SQLite", SampleDatabase());
    SetEditor("SELECT id FROM customers WHERE id < 3");
    Run();
    ASSERT_EQ(ResultColumn(), (std::vector<std::string>{"1", "2"}));
    SetEditor("SELECT id FROM customers WHERE id = :id");
    Run([](QDialog&) { return false; });
    EXPECT_EQ(dialogsShown, 1);
    EXPECT_EQ(ResultColumn(), (std::vector<std::string>{"1", "2"}));
}

// An export whose parameters are cancelled writes nothing: it asks for no file, and the earlier result stays.
TEST_F(MDIFormRoadTest, CancellingTheParametersOfAnExportWritesNothing) {
    Connect("SQLite", SampleDatabase());
    SetEditor("SELECT id FROM customers WHERE id < 3");
    Run();
    SetEditor("SELECT id FROM customers WHERE id = :id");
    form->SetActivePage(TMDIPage::Query);
    AnswerNextDialog([](QDialog&) { return false; });
    Find<QAction>("XT1")->trigger();
    EXPECT_EQ(dialogsShown, 1);
    EXPECT_TRUE(dialogs.FileDialogs.empty());
    EXPECT_TRUE(MessageTexts().empty()) << MessageTexts().front();
    EXPECT_EQ(ResultColumn(), (std::vector<std::string>{"1", "2"}));
}

// A table made after the connection is unknown to the builder's metadata, so the builder refuses the text;
// the database runs it, and the parameters come from the text's own markers.
TEST_F(MDIFormRoadTest, TextTheBuilderCannotReadStillRunsWithItsOwnParameters) {
    const std::string database = SampleDatabase();
    Connect("SQLite", database);
    ASSERT_EQ(std::system(("sqlite3 " + database +
                           " \"CREATE TABLE late (name TEXT); INSERT INTO late VALUES "
                           "('city'), ('town');\"")
                              .c_str()),
              0);
    SetEditor("SELECT name FROM late WHERE name = :Wanted");
    Run([](QDialog& dialog) {
        bool named = false;
        for (const QLabel* label : dialog.findChildren<QLabel*>()) named = named || label->text() == "Wanted";
        EXPECT_TRUE(named);
        Fill(dialog, 0, "city");
        return true;
    });
    EXPECT_EQ(dialogsShown, 1);
    EXPECT_EQ(ResultColumn(), (std::vector<std::string>{"city"}));
    EXPECT_FALSE(Find<QLabel>("lbBuilderMessage")->text().isEmpty());
    EXPECT_EQ(Editor(), "SELECT name FROM late WHERE name = :Wanted");
    EXPECT_TRUE(MessageTexts().empty()) << MessageTexts().front();
}

TEST_F(MDIFormRoadTest, ScriptFilesNewOpenSaveAndCancel) {
    const std::string script = folder.File("script.sql");
    SetEditor("select 1\nfrom customers");
    Find<QAction>("SaveAs1")->trigger(); // cancelled: nothing written, no name kept
    EXPECT_FALSE(FileExists(script));
    EXPECT_EQ(form->SQLFileName(), "");

    dialogs.FileAnswers.push_back(script);
    Find<QAction>("SaveAs1")->trigger();
    EXPECT_EQ(ReadFileBytes(script), "select 1\r\nfrom customers\r\n");
    EXPECT_EQ(form->SQLFileName(), script);
    EXPECT_EQ(dialogs.FileDialogs.back().Title, "Save file");

    Find<QAction>("New1")->trigger();
    EXPECT_EQ(Editor(), "");
    EXPECT_EQ(form->SQLFileName(), "");
    EXPECT_EQ(ActivePage(), "AdvPage3");

    dialogs.FileAnswers.push_back(script);
    Find<QAction>("Open1")->trigger();
    EXPECT_EQ(form->SQLFileName(), script);
    EXPECT_EQ(dialogs.FileDialogs.back().Title, "Open form");
    const std::string opened = Editor();
    EXPECT_NE(opened.find("from customers"), std::string::npos);

    SetEditor("changed");
    Find<QAction>("Open1")->trigger(); // cancelled: the editor keeps its text
    EXPECT_EQ(Editor(), "changed");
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
    form->SetActivePage(TMDIPage::TablesExports);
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

// A name longer than the list's column is read whole; a list file that cannot be written stops nothing.
TEST_F(MDIFormRoadTest, LongNamesAreReadWholeAndAnUnwritableListFileDoesNotStopConnecting) {
    const std::string longName(200, 'n');
    const std::string database = folder.File("long.db3");
    ASSERT_EQ(std::system(("sqlite3 " + database + " 'CREATE TABLE " + longName + " (v INTEGER); INSERT INTO " +
                           longName + " VALUES (42);'")
                              .c_str()),
              0);
    std::filesystem::create_directory(folder.Path() / "velmardatabase.xml");
    Connect("SQLite", database);
    Click("AdvGlowButton5");
    EXPECT_TRUE(form->IsConnected());
    EXPECT_TRUE(MessageTexts().empty()) << MessageTexts().front();

    form->SetActivePage(TMDIPage::TablesExports);
    const std::vector<TTableListRow> rows = form->TableListRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Name, longName);
    form->OpenTable(rows[0]);
    EXPECT_EQ(ResultColumn(), (std::vector<std::string>{"42"}));
}

// Table names that XML 1.0 cannot hold, made with the SQLite library as no shell line carries them: a
// control character, a byte that is not UTF-8. The list file stays well-formed and keeps the names
// readable; the table whose name the list cannot carry whole fails alone, between two that are written.
TEST_F(MDIFormRoadTest, AwkwardTableNamesKeepTheListFileWellFormedAndFailAlone) {
    const std::string database = folder.File("awkward.db3");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
    for (const char* name : {"alpha", "bad\xFFname", "bell\x07name", "zeta"}) {
        const std::string sql =
            std::string("CREATE TABLE \"") + name + "\" (v INTEGER); INSERT INTO \"" + name + "\" VALUES (1);";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    }
    sqlite3_close(db);
    Connect("SQLite", database);
    form->SetActivePage(TMDIPage::TablesExports);
    ASSERT_EQ(form->TableListRows().size(), 4u);

    const std::filesystem::path out = folder.Path() / "out";
    std::filesystem::create_directories(out);
    Click("AdvGlowButton9");
    Type("Edit3", out.string());
    dialogs.MessageAnswers.push_back(MessageResult::Yes);
    Find<QAction>("XT1")->trigger();
    std::set<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(out)) written.insert(entry.path().filename().string());
    EXPECT_EQ(written, (std::set<std::string>{"alpha.TXT", "bell_name.TXT", "zeta.TXT"}));
    const std::string& text = dialogs.Messages.back().Text;
    EXPECT_EQ(dialogs.Messages.back().Caption, "Exports not finished");
    EXPECT_NE(text.find("\r\n\r\nFailed:\r\nbad\xEF\xBF\xBDname: "), std::string::npos) << text;

    // The list is written when the program ends.
    form.reset();
    const std::string list = folder.File("velmardatabase.xml");
    const test::CommandResult lint = test::RunCommand("xmllint --noout " + test::ShellQuote(list));
    EXPECT_EQ(lint.ExitCode, 0) << lint.Output;
    const test::CommandResult names =
        test::RunPython("import sys, xml.etree.ElementTree as ET\n"
                        "sys.stdout.reconfigure(encoding='utf-8')\n"
                        "for row in ET.parse(sys.argv[1]).getroot().iter('ROW'): print(row.get('name'))\n",
                        {list});
    EXPECT_EQ(names.Output, "alpha\nbad\xEF\xBF\xBDname\nbell\\x07name\nzeta\n");
}

// The builder's text reaches the editor with every character, and runs.
TEST_F(MDIFormRoadTest, TextOutsideTheAnsiCodePageSurvivesTheBuilder) {
    Connect("SQLite", SampleDatabase());
    SetEditor("SELECT id FROM customers WHERE name = '田中 花子' OR city = 'Москва'");
    Run();
    EXPECT_EQ(ResultColumn(), (std::vector<std::string>{"4", "5"}));
    EXPECT_NE(Editor().find("'田中 花子'"), std::string::npos) << Editor();
    EXPECT_NE(Editor().find("'Москва'"), std::string::npos) << Editor();
    EXPECT_TRUE(Find<QLabel>("lbBuilderMessage")->text().isEmpty());
}

TEST_F(MDIFormRoadTest, OdbcConnectsThroughADOAndDisconnectsBothConnections) {
    const std::string driver = test::EnvironmentValue("VELMAR_ODBC_SQLITE_DRIVER");
    if (driver.empty()) GTEST_SKIP() << "no SQLite ODBC driver: VELMAR_ODBC_SQLITE_DRIVER is not set";
    Choose("ODBC");
    Find<QPlainTextEdit>("memoString")
        ->setPlainText(QString::fromStdString("DRIVER={" + driver + "};Database=" + SampleDatabase()));
    Click("AdvGlowButton5");
    ASSERT_TRUE(form->IsConnected()) << MessageTexts().front();
    EXPECT_EQ(Find<QComboBox>("cbSyntaxProvider")->currentText(), "Universal");
    EXPECT_EQ(form->QueryBuilderModel().MetadataProvider()->ClassName(), "TacADOMetadataProvider");

    form->SetActivePage(TMDIPage::TablesExports);
    std::vector<std::string> names;
    for (const TTableListRow& row : form->TableListRows()) names.push_back(row.Name);
    EXPECT_NE(std::find(names.begin(), names.end(), "my table"), names.end());

    SetEditor("SELECT id FROM customers WHERE id = :id");
    Run([](QDialog& dialog) {
        Fill(dialog, 0, "2");
        return true;
    });
    // The result is read again from its start, as the grid and the exports do.
    EXPECT_EQ(ResultColumn(), (std::vector<std::string>{"2"}));
    EXPECT_EQ(ResultColumn(), (std::vector<std::string>{"2"}));
    EXPECT_TRUE(MessageTexts().empty()) << MessageTexts().front();

    Click("AdvGlowButton4");
    EXPECT_FALSE(form->IsConnected());
    EXPECT_TRUE(Find<QToolButton>("AdvGlowButton5")->isEnabled());
}

// Points a connection of the test's own at the test server.
void Address(TZConnection& connection, const char* protocol, const test::TestServerAddress& server) {
    connection.Protocol = protocol;
    connection.HostName = server.Host;
    connection.Port = server.Port;
    connection.Database = server.Database;
    connection.User = server.User;
    connection.Password = server.Password;
}

// Runs the statements on the test server through a connection of its own.
void RunOnServer(const char* protocol, const test::TestServerAddress& server,
                 const std::vector<std::string>& statements) {
    TZConnection connection;
    Address(connection, protocol, server);
    TZQuery query(&connection);
    for (const std::string& sql : statements) {
        query.SetSQL(sql);
        query.ExecSQL();
    }
}

// Two schemas holding tables of the same name, each listed with its schema and read from it.
TEST_F(MDIFormRoadTest, PostgreSQLListsSameNamedTablesOfTwoSchemasAndRunsAParameterQuery) {
    const auto server = test::TestServer("PG");
    if (!server) GTEST_SKIP() << test::NoTestServer("PG");
    RunOnServer("postgresql-7", *server,
                {"DROP SCHEMA IF EXISTS road_a CASCADE", "DROP SCHEMA IF EXISTS road_b CASCADE", "CREATE SCHEMA road_a",
                 "CREATE SCHEMA road_b", "CREATE TABLE road_a.items (id bigint)",
                 "CREATE TABLE road_b.items (id bigint)", "INSERT INTO road_a.items VALUES (1)",
                 "INSERT INTO road_b.items VALUES (2), (9223372036854775807)", "CREATE SEQUENCE road_a.counter"});
    ConnectTo("PostgreSQL", *server, "road_");
    ASSERT_TRUE(form->IsConnected()) << MessageTexts().front();
    EXPECT_EQ(form->Connection().Catalog, "road_");
    EXPECT_EQ(Find<QComboBox>("cbSyntaxProvider")->currentText(), "PostgreSQL");
    EXPECT_EQ(form->QueryBuilderModel().SyntaxProvider()->ClassName(), "TacPGSQLSyntaxProvider");

    form->SetActivePage(TMDIPage::TablesExports);
    std::vector<std::string> listed;
    for (const TTableListRow& row : form->TableListRows()) listed.push_back(row.Schema + "|" + row.Name);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"road_a|items", "road_b|items"}));
    form->OpenTable({"road_b", "items", false});
    EXPECT_EQ(ResultColumn(), (std::vector<std::string>{"2", "9223372036854775807"}));

    // Both tables exported from the table page: each to its own file, named with its schema.
    const std::filesystem::path out = folder.Path() / "out";
    std::filesystem::create_directories(out);
    Type("Edit3", out.string());
    Click("AdvGlowButton9");
    dialogs.MessageAnswers.push_back(MessageResult::Yes);
    Find<QAction>("XT1")->trigger();
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(out)) files.push_back(entry.path().filename());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"road_a_items.TXT", "road_b_items.TXT"}));
    EXPECT_EQ(dialogs.Messages.back().Caption, "Exports finished");
    dialogs.Messages.clear();

    SetEditor("SELECT id FROM road_b.items WHERE id = :id");
    Run([](QDialog& dialog) {
        Fill(dialog, 0, "9223372036854775807");
        return true;
    });
    EXPECT_EQ(dialogsShown, 1);
    EXPECT_EQ(ResultColumn(), (std::vector<std::string>{"9223372036854775807"}));
    EXPECT_TRUE(MessageTexts().empty()) << MessageTexts().front();

    // The query runs once: the sequence is drawn from once.
    SetEditor("SELECT nextval('road_a.counter') AS n, :tag AS tag");
    Run([](QDialog& dialog) {
        Fill(dialog, 0, "x");
        return true;
    });
    EXPECT_EQ(ResultColumn(), (std::vector<std::string>{"1"}));

    // A colon inside a dollar-quoted or escape string is text, not a parameter. The table is made after the
    // connection, so the builder refuses the text and the dialog lists the text's own markers.
    RunOnServer("postgresql-7", *server,
                {"CREATE TABLE road_a.late (n integer)", "INSERT INTO road_a.late VALUES (1)"});
    SetEditor("SELECT $$12:30$$ || E'\\':x' || :tag AS t FROM road_a.late");
    Run([](QDialog& dialog) {
        std::vector<std::string> labels;
        for (const QLabel* label : dialog.findChildren<QLabel*>()) labels.push_back(label->text().toStdString());
        EXPECT_NE(std::find(labels.begin(), labels.end(), "tag"), labels.end());
        EXPECT_EQ(std::find(labels.begin(), labels.end(), "x"), labels.end());
        Fill(dialog, 0, "!");
        return true;
    });
    EXPECT_EQ(dialogsShown, 1);
    EXPECT_EQ(ResultColumn(), (std::vector<std::string>{"12:30':x!"}));

    Click("AdvGlowButton4");
    EXPECT_FALSE(form->IsConnected());
    EXPECT_EQ(form->QueryBuilderModel().MetadataFilter().GetItem(0).SchemaMask, u";schema name like 'road_'");
    ConnectTo("PostgreSQL", *server, "road_'s");
    Click("AdvGlowButton4");
    EXPECT_EQ(form->QueryBuilderModel().MetadataFilter().GetItem(0).SchemaMask, u";schema name like 'road_''s'");

    dialogs.Messages.clear();
    auto wrong = *server;
    wrong.Password = "not-the-password";
    ConnectTo("PostgreSQL", wrong, "road_");
    EXPECT_FALSE(form->IsConnected());
    EXPECT_EQ(MessageTexts().size(), 1u);
    EXPECT_TRUE(Find<QToolButton>("AdvGlowButton5")->isEnabled());
}

// Nothing of a SQLite database reaches the PostgreSQL server connected after it: the server logs every
// statement of the login the window uses, and no SQLite table name is among them.
TEST_F(MDIFormRoadTest, AConnectionAsksItsServerNothingOfTheEarlierDatabase) {
    const auto server = test::TestServer("PG");
    const std::string logFolder = test::EnvironmentValue("VELMAR_PG_SOCKET_DIR");
    if (!server || logFolder.empty()) GTEST_SKIP() << test::NoTestServer("PG");
    RunOnServer("postgresql-7", *server,
                {"DROP ROLE IF EXISTS road_logged", "CREATE ROLE road_logged LOGIN PASSWORD 'logged'",
                 "ALTER ROLE road_logged SET log_statement = 'all'"});
    const std::string database = SampleDatabase();
    ASSERT_EQ(std::system(("sqlite3 " + database + " 'CREATE TABLE lite_only_kept (n INTEGER);'").c_str()), 0);
    Connect("SQLite", database);
    SetEditor("SELECT n FROM lite_only_kept");
    form->SetActivePage(TMDIPage::WizardQuery);
    Run();
    ASSERT_NE(form->ResultDataSet(), nullptr);

    Click("AdvGlowButton4");
    auto logged = *server;
    logged.User = "road_logged";
    logged.Password = "logged";
    ConnectTo("PostgreSQL", logged);
    ASSERT_TRUE(form->IsConnected()) << MessageTexts().front();
    form->SetActivePage(TMDIPage::TablesExports);
    SetEditor("SELECT current_user || '_road_log_seen' AS seen");
    form->SetActivePage(TMDIPage::WizardQuery);
    Run();
    EXPECT_EQ(ResultColumn(), (std::vector<std::string>{"road_logged_road_log_seen"}));
    Click("AdvGlowButton4");

    TZConnection reader;
    Address(reader, "postgresql-7", *server);
    TZReadOnlyQuery log(&reader);
    log.SetSQL("SELECT pg_read_file('" + logFolder + "/server.log')");
    log.Open();
    const std::string text = log.Fields()[0]->AsString();
    // The log holds the window's own statements, so a name sent would be seen.
    EXPECT_NE(text.find("_road_log_seen"), std::string::npos);
    EXPECT_EQ(text.find("lite_only_kept"), std::string::npos);
}

TEST_F(MDIFormRoadTest, MariaDBListsItsTablesAndRunsAParameterQuery) {
    const auto server = test::TestServer("MYSQL");
    if (!server) GTEST_SKIP() << test::NoTestServer("MYSQL");
    RunOnServer("mysql-4.1", *server,
                {"DROP TABLE IF EXISTS road_items", "CREATE TABLE road_items (id bigint, name varchar(20))",
                 "INSERT INTO road_items VALUES (1, 'one'), (9223372036854775807, 'max')"});
    ConnectTo("Mysql", *server);
    ASSERT_TRUE(form->IsConnected()) << MessageTexts().front();
    EXPECT_EQ(Find<QComboBox>("cbSyntaxProvider")->currentText(), "MySQL");
    EXPECT_EQ(form->QueryBuilderModel().SyntaxProvider()->ClassName(), "TacMYSQLSyntaxProvider");

    form->SetActivePage(TMDIPage::TablesExports);
    bool listed = false;
    for (const TTableListRow& row : form->TableListRows()) listed = listed || row.Name == "road_items";
    EXPECT_TRUE(listed);
    form->OpenTable({"", "road_items", false});
    EXPECT_EQ(ResultColumn().size(), 2u);

    SetEditor("SELECT name FROM road_items WHERE id = :id");
    Run([](QDialog& dialog) {
        Fill(dialog, 0, "9223372036854775807");
        return true;
    });
    EXPECT_EQ(dialogsShown, 1);
    EXPECT_EQ(ResultColumn(), (std::vector<std::string>{"max"}));
    EXPECT_TRUE(MessageTexts().empty()) << MessageTexts().front();
}

// The "Process " menu of the window itself, on a database of two tables: with both marked on the table
// page each goes to its own file in the export folder; from the query page the query's result goes to the
// file chosen. Every file is read back by the format's own reader; the Access command writes both tables
// into one file.
class MainWindowExportTest : public MDIFormRoadTest, public testing::WithParamInterface<test::CommandCase> {
protected:
    std::string TwoTables() {
        const std::string file = folder.File("two.db3");
        const std::string command = "sqlite3 " + file +
                                    " \"CREATE TABLE customers (ID INT4, NAME VARCHAR(40));"
                                    " INSERT INTO customers VALUES (1, 'Ann O''Neil'), (2, 'Zo\xC3\xAB');"
                                    " CREATE TABLE [order] (ID INT4, NAME VARCHAR(40));"
                                    " INSERT INTO [order] VALUES (7, 'seven');\"";
        EXPECT_EQ(std::system(command.c_str()), 0);
        return file;
    }
    std::set<std::string> Written() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(out))
            names.insert(entry.path().filename().string());
        return names;
    }
    void Trigger() { Find<QAction>(GetParam().item)->trigger(); }
    bool IsSQL() const { return std::string(GetParam().name) == "SQL"; }

    const test::Rows customers{{"1", "Ann O'Neil"}, {"2", "Zo\xC3\xAB"}};
    std::filesystem::path out = folder.Path() / "out";
};

TEST_P(MainWindowExportTest, MarkedTablesAndAQueryResult) {
    const test::CommandCase& c = GetParam();
    if (const std::string missing = test::MissingReader(c.reader); !missing.empty()) GTEST_SKIP() << missing;
    std::filesystem::create_directories(out);
    Connect("SQLite", TwoTables());
    Find<QTabWidget>("AdvToolBarPager1")->setCurrentWidget(Find<QWidget>("AdvPage2"));
    Click("AdvGlowButton9");
    Type("Edit3", out.string());
    if (IsSQL()) dialogs.MessageAnswers.push_back(MessageResult::Yes);
    dialogs.MessageAnswers.push_back(MessageResult::Yes);
    Trigger();
    const std::string customersFile = test::FileOfTable(c, "customers");
    const std::string orderFile = test::FileOfTable(c, "order");
    EXPECT_EQ(Written(), (std::set<std::string>{customersFile, orderFile}));
    EXPECT_EQ(dialogs.Messages.back().Caption, "Exports finished");

    // Set aside to be read with the result's file: the word processor's reader takes them in one start.
    const std::filesystem::path tables = folder.Path() / "tables";
    std::filesystem::rename(out, tables);
    std::filesystem::create_directories(out);
    Find<QTabWidget>("AdvToolBarPager1")->setCurrentWidget(Find<QWidget>("AdvPage3"));
    SetEditor("SELECT ID, NAME FROM customers ORDER BY ID");
    const std::string file = (out / (std::string("result.") + c.saveExtension)).string();
    dialogs.FileAnswers.push_back(file);
    if (IsSQL()) dialogs.MessageAnswers.push_back(MessageResult::Yes);
    Trigger();
    EXPECT_EQ(Written(), std::set<std::string>{std::filesystem::path(file).filename().string()});
    EXPECT_EQ(dialogs.Messages.back().Caption, "OK File");
    test::ExpectReadBack(c,
                         {{(tables / customersFile).string(), "customers", customers},
                          {(tables / orderFile).string(), "order", {{"7", "seven"}}},
                          {file, "ConsultResult", customers}},
                         folder);
}

// The Access tool button writes every table of the sample database into one file, which both readers
// read back equal to the tables: every value, its type as mapped, NULLs, memos and pictures.
TEST_F(MDIFormRoadTest, AccessToolButtonWritesTheSampleDatabase) {
    if (const std::string missing = test::MissingReader(test::Reader::Mdb); !missing.empty()) GTEST_SKIP() << missing;
    const std::string database = SampleDatabase();
    Connect("SQLite", database);
    const std::string file = folder.File("sample.mdb");
    dialogs.FileAnswers.push_back(file);
    dialogs.MessageAnswers.push_back(MessageResult::Yes);
    Click("AdvGlowButton1");
    ASSERT_EQ(dialogs.Messages.back().Caption, "OK File") << dialogs.Messages.back().Text;

    const std::vector<std::string> tables = test::AccessTableNames(test::AccessReader::MdbTools, file);
    for (const char* table : {"customers", "products", "orders", "order_items", "my table"})
        EXPECT_NE(std::find(tables.begin(), tables.end(), table), tables.end()) << table;
    TZConnection source;
    source.Protocol = "sqlite";
    source.Database = database;
    source.Connect();
    for (const std::string& table : tables) {
        SCOPED_TRACE(table);
        TZReadOnlyQuery query(&source);
        query.SetSQL("SELECT * FROM \"" + table + "\"");
        query.Open();
        for (const test::AccessReader reader : {test::AccessReader::MdbTools, test::AccessReader::MdbReader}) {
            const test::AccessTable read = test::ReadAccessTable(reader, file, table);
            ASSERT_EQ(read.Error, "");
            ASSERT_EQ(read.Types.size(), static_cast<std::size_t>(query.FieldCount()));
            test::Rows expected;
            for (query.First(); !query.Eof(); query.Next()) {
                std::vector<std::string>& row = expected.emplace_back();
                for (int i = 0; i < query.FieldCount(); ++i)
                    row.push_back(
                        test::AccessCell(query.Fields()[i]->Stored(), read.Types[static_cast<std::size_t>(i)], reader));
            }
            test::ExpectAccessRows(read.Rows, expected);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, MainWindowExportTest, testing::ValuesIn(test::commandCases),
                         [](const testing::TestParamInfo<test::CommandCase>& command) { return command.param.name; });

// Pictures of the five pages with something in them, at 1024 x 768 and maximized, for a reviewer to look at:
// in $VELMAR_SCREENSHOT_DIR, else in screenshots/ beside the tests. Only that each picture was written and
// shows more than one colour is checked. The app/screenshots test runs it on a screen larger than 1024 x 768;
// on a smaller one it is skipped.
TEST_F(MDIFormRoadTest, PicturesOfEveryPage) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    if (screen.width() <= 1024 || screen.height() <= 768) GTEST_SKIP() << "the screen is not larger than 1024 x 768";
    const std::string chosen = test::EnvironmentValue("VELMAR_SCREENSHOT_DIR");
    const std::filesystem::path pictures =
        chosen.empty() ? previousFolder / "screenshots" : std::filesystem::path(chosen);
    std::filesystem::create_directories(pictures);

    const std::string database = SampleDatabase();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db,
                           "CREATE TABLE customer_delivery_addresses (id INTEGER PRIMARY KEY, customer_id INTEGER, "
                           "street TEXT); INSERT INTO customer_delivery_addresses VALUES (1, 1, '12 Harbour Road'), "
                           "(2, 2, '3 Mill Lane');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
    Connect("SQLite", database);
    form->SetActivePage(TMDIPage::TablesExports);
    Click("AdvGlowButton9");
    form->SetActivePage(TMDIPage::Query);
    SetEditor("SELECT customers.name, customers.city, customer_delivery_addresses.street FROM customers INNER JOIN "
              "customer_delivery_addresses ON customer_delivery_addresses.customer_id = customers.id");
    form->SetActivePage(TMDIPage::WizardQuery);
    Run();
    ASSERT_TRUE(MessageTexts().empty()) << MessageTexts().front();
    Find<QLabel>("lbBuilderError")
        ->setText(
            QStringLiteral("A message of two lines: the first line tells what happened,\nthe second what to do."));

    auto* pager = Find<QTabWidget>("AdvToolBarPager1");
    const std::pair<const char*, std::function<void()>> sizes[] = {
        {"1024x768",
         [this] {
             form->showNormal();
             form->resize(1024, 768);
         }},
        {"maximized", [this] { form->showMaximized(); }},
    };
    for (const auto& [size, apply] : sizes) {
        apply();
        for (int page = 0; page < pager->count(); ++page) {
            {
                // The page as it stands, without the steps a user's switch to it takes.
                const QSignalBlocker quiet(pager);
                pager->setCurrentIndex(page);
            }
            QApplication::processEvents();
            const std::string name = pager->widget(page)->objectName().toStdString() + "-" +
                                     pager->tabText(page).replace(' ', '-').toStdString() + "-" + size + ".png";
            const std::filesystem::path file = pictures / name;
            ASSERT_TRUE(form->grab().save(QString::fromStdString(file.string()))) << file;
            const QImage picture(QString::fromStdString(file.string()));
            ASSERT_FALSE(picture.isNull()) << file;
            const QRgb first = picture.pixel(0, 0);
            bool shows = false;
            for (int y = 0; y < picture.height() && !shows; y += 3)
                for (int x = 0; x < picture.width() && !shows; x += 3) shows = picture.pixel(x, y) != first;
            EXPECT_TRUE(shows) << file << " is blank";
        }
    }
}

} // namespace
} // namespace velmar
