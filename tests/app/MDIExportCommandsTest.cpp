#include "app/MDIExportCommands.h"

#include "ExportCommandReaders.h"
#include "ExportTestData.h"
#include "data/DataSource.h"
#include "drivers/ZConnection.h"
#include "drivers/ZQuery.h"
#include "support/ServerClient.h"
#include "support/TempFolder.h"
#include "ui/DBGrid.h"
#include "ui/QtExportUserInterface.h"
#include "ui/ScriptedDialogs.h"
#include "ui/TestApplication.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace velmar {
namespace {

using test::CommandResult;
using test::RunCommand;
using test::RunPython;
using test::ScriptedDialogs;
using test::ShellQuote;
using test::TempFolder;

using test::CommandCase;
using test::commandCases;
using test::ExpectReadBack;
using test::MissingReader;
using test::Reader;
using test::Rows;

std::string QuotedName(const std::string& name) {
    std::string quoted = "\"";
    for (const char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// The main window as the export commands read it, over a real SQLite database: the table list, the
// query behind the result grid's data source and the export folder.
class FakeHost : public ExportCommandHost {
public:
    explicit FakeHost(TDataSource& result) : result_(result) {}

    bool IsConnected() override { return Connection.Connected(); }
    TMDIPage ActivePage() const override { return Page; }
    void SetActivePage(TMDIPage page) override { Page = page; }
    bool RunQuery(bool forwardOnly) override {
        ++QueryRuns;
        Query.Close();
        Query.SetUniDirectional(forwardOnly);
        Query.SetSQL(QueryText);
        Query.Open();
        result_.SetDataSet(&Query);
        return true;
    }
    bool ResultHasRecord() override {
        TDataSet* ds = result_.DataSet();
        return ds && ds->Active() && !ds->IsEmpty();
    }
    std::vector<TTableListRow> TableListRows() override { return Tables; }
    void OpenTable(const TTableListRow& table) override {
        if (const auto it = DataSets.find(table.Name); it != DataSets.end()) {
            result_.SetDataSet(it->second);
            TablesRead.push_back(table.Name);
            return;
        }
        Query.Close();
        Query.SetUniDirectional(true);
        Query.SetSQL("Select * from " + (table.Schema.empty() ? "" : QuotedName(table.Schema) + ".") +
                     QuotedName(table.Name));
        Query.Open();
        result_.SetDataSet(&Query);
        TablesRead.push_back(table.Name);
    }
    void ClearResult() override { result_.SetDataSet(nullptr); }
    std::string ExportFolder() override { return Folder; }
    void SetExportFolder(const std::string& folder) override { Folder = folder; }

    void Exec(const std::string& statement) {
        TZQuery command(&Connection);
        command.SetSQL(statement);
        command.ExecSQL();
    }

    TZConnection Connection;
    TZReadOnlyQuery Query{&Connection};
    TMDIPage Page = TMDIPage::TablesExports;
    std::string QueryText;
    int QueryRuns = 0;
    std::vector<TTableListRow> Tables;
    std::vector<std::string> TablesRead;
    std::string Folder;
    // Tables served by datasets of the test instead of the database.
    std::map<std::string, TDataSet*> DataSets;

private:
    TDataSource& result_;
};

// The tables of the test database and the rows each holds.
const std::map<std::string, Rows> tableRows = {
    {"customers", {{"1", "Ann O'Neil"}, {"2", "Zo\xC3\xAB"}}},
    {"order", {{"7", "seven"}}},
    {"my table", {{"8", "eight"}}},
    {"a.b", {{"10", "dot"}}},
    {"a_b", {{"11", "underscore"}}},
    {"x/y", {{"12", "slash"}}},
    // Longer than the table list shows.
    {std::string(160, 'n'), {{"13", "long"}}},
    // Loaded into the test servers, which other suites share: a name none of them uses.
    {"velmar_export_commands", {{"1", "Ann O'Neil"}, {"2", "Zo\xC3\xAB"}}},
};
const Rows otherCustomers = {{"3", "Other"}};

// The commands over a real grid, a real progress window offscreen and dialogs answered by the test.
class MDIExportCommandsTest : public testing::Test {
protected:
    MDIExportCommandsTest() : grid([this](const std::exception& e) { gridErrors.push_back(e.what()); }) {
        grid.SetDataSource(&result);
        grid.resize(400, 300);
        grid.show();
        std::filesystem::create_directories(out);
        host.Folder = out.string();
        std::string script;
        for (const auto& [name, rows] : tableRows) {
            script += "CREATE TABLE " + QuotedName(name) + " (ID INT4, NAME VARCHAR(40));\n";
            for (const auto& row : rows)
                script += "INSERT INTO " + QuotedName(name) + " VALUES (" + row[0] + ", " + SqlText(row[1]) + ");\n";
        }
        MakeDatabase("velmar.db", script);
        MakeDatabase("other.db", "CREATE TABLE customers (ID INT4, NAME VARCHAR(40));\n"
                                 "INSERT INTO customers VALUES (3, 'Other');\n");
        host.Connection.Protocol = "sqlite";
        host.Connection.Database = dir.File("velmar.db");
        host.Connection.Connect();
        host.Exec("ATTACH DATABASE " + SqlText(dir.File("other.db")) + " AS other");
        host.QueryText = "SELECT ID, NAME FROM customers ORDER BY ID";
    }

    void MakeDatabase(const std::string& name, const std::string& script) {
        const std::string scriptFile = dir.File(name + ".sql");
        std::ofstream(scriptFile, std::ios::binary) << script;
        const CommandResult made =
            RunCommand("sqlite3 -bail " + ShellQuote(dir.File(name)) + " < " + ShellQuote(scriptFile));
        ASSERT_EQ(made.ExitCode, 0) << made.Output;
    }

    static std::string SqlText(const std::string& text) {
        std::string quoted = "'";
        for (const char c : text) quoted += c == '\'' ? std::string("''") : std::string(1, c);
        return quoted + "'";
    }

    // The names of the files in the export folder.
    std::set<std::string> Written() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(out))
            names.insert(entry.path().filename().string());
        return names;
    }

    void Mark(std::initializer_list<std::pair<const char*, bool>> tables, const char* schema = "main") {
        host.Tables.clear();
        for (const auto& [name, marked] : tables) host.Tables.push_back({schema, name, marked});
    }

    const ScriptedDialogs::Shown& LastMessage() const {
        static const ScriptedDialogs::Shown none{};
        return dialogs.Messages.empty() ? none : dialogs.Messages.back();
    }

    QApplication& application = test::TestApplication();
    TempFolder dir;
    std::filesystem::path out = dir.Path() / "out";
    ScriptedDialogs dialogs;
    TDataSource result;
    FakeHost host{result};
    std::vector<std::string> gridErrors;
    DBGrid grid;
    QtExportUserInterface ui{dialogs, &grid};
    TMDIExportCommands commands{host, grid, dialogs, ui};
};

class ExportCommandTest : public MDIExportCommandsTest, public testing::WithParamInterface<CommandCase> {
protected:
    void Click() { (commands.*GetParam().handler)(); }
    bool IsSQL() const { return std::string(GetParam().name) == "SQL"; }
    bool IsAccess() const { return test::WritesOneFile(GetParam()); }
};

// On the table page, the marked tables (S, N, S) are written one file each into the export folder,
// named after the tables with the format's extension, and read back whole; the final message says
// where and names each table's file. The Access command writes them all into one file, of the name the
// input box asks for.
TEST_P(ExportCommandTest, MarkedTablesOneFileEach) {
    const CommandCase& c = GetParam();
    if (const std::string missing = MissingReader(c.reader); !missing.empty()) GTEST_SKIP() << missing;
    Mark({{"customers", true}, {"my table", false}, {"order", true}});
    if (IsSQL()) dialogs.MessageAnswers.push_back(MessageResult::Yes);
    dialogs.MessageAnswers.push_back(MessageResult::Yes);
    Click();

    EXPECT_EQ(host.TablesRead, (std::vector<std::string>{"customers", "order"}));
    EXPECT_EQ(result.DataSet(), nullptr);
    if (IsAccess()) {
        ASSERT_EQ(dialogs.Inputs.size(), 1u);
        EXPECT_EQ(dialogs.Inputs[0].Caption, "Enter the name of the File to create");
    }
    const std::string customers = test::FileOfTable(c, "customers");
    const std::string order = test::FileOfTable(c, "order");
    EXPECT_EQ(Written(), (std::set<std::string>{customers, order}));
    ExpectReadBack(c,
                   {{(out / customers).string(), "customers", tableRows.at("customers")},
                    {(out / order).string(), "order", tableRows.at("order")}},
                   dir);
    EXPECT_EQ(LastMessage().Caption, "Exports finished");
    EXPECT_EQ(LastMessage().Text, "The files were generated in\r\n" + out.string() +
                                      "\r\n\r\nWritten:\r\nmain.customers: " + (out / customers).string() +
                                      "\r\nmain.order: " + (out / order).string());
}

// Off the table page the query runs once and its result goes to the file chosen in the save dialog.
TEST_P(ExportCommandTest, QueryResultToTheChosenFile) {
    const CommandCase& c = GetParam();
    if (const std::string missing = MissingReader(c.reader); !missing.empty()) GTEST_SKIP() << missing;
    host.Page = TMDIPage::Query;
    const std::string file = (out / (std::string("result.") + c.saveExtension)).string();
    dialogs.FileAnswers.push_back(file);
    if (IsSQL()) dialogs.MessageAnswers.push_back(MessageResult::Yes);
    Click();

    EXPECT_EQ(host.QueryRuns, 1);
    ASSERT_EQ(dialogs.FileDialogs.size(), 1u);
    EXPECT_EQ(dialogs.FileDialogs[0].Title, "Export File Name");
    EXPECT_EQ(dialogs.FileDialogs[0].DefaultExt, c.saveExtension);
    // The table the file's statements fill, or the Access table, is asked for; cancelled, it is "ConsultResult".
    if (IsSQL() || IsAccess()) {
        ASSERT_EQ(dialogs.Inputs.size(), 1u);
        EXPECT_EQ(dialogs.Inputs[0].Caption,
                  IsSQL() ? "Enter the name of the table to insert record" : "Enter the name of the table to create");
    }
    EXPECT_EQ(Written(), std::set<std::string>{std::filesystem::path(file).filename().string()});
    ExpectReadBack(c, file, "ConsultResult", tableRows.at("customers"), dir);
    EXPECT_EQ(LastMessage().Caption, "OK File");
    EXPECT_EQ(LastMessage().Text, "The file was exported in \r\n\n" + file);
}

// No to the question writes nothing and reads no table.
TEST_P(ExportCommandTest, NoWritesNothing) {
    Mark({{"customers", true}});
    if (IsSQL()) dialogs.MessageAnswers.push_back(MessageResult::No);
    dialogs.MessageAnswers.push_back(MessageResult::No);
    Click();
    EXPECT_TRUE(host.TablesRead.empty());
    EXPECT_TRUE(Written().empty());
}

// Without a connection a command says so and shows the connection page.
TEST_P(ExportCommandTest, NotConnected) {
    host.Connection.Disconnect();
    Click();
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(LastMessage().Caption, "Error no signed");
    EXPECT_EQ(LastMessage().Text, "You must first be signed\r\n\nPlease Check \r\n");
    EXPECT_EQ(host.Page, TMDIPage::ConnectionSettings);
    EXPECT_TRUE(Written().empty());
}

// A cancelled save dialog writes nothing and shows no final message.
TEST_P(ExportCommandTest, CancelledSaveDialog) {
    host.Page = TMDIPage::Query;
    Click();
    EXPECT_EQ(dialogs.FileDialogs.size(), 1u);
    EXPECT_TRUE(dialogs.Inputs.empty());
    // SQL asks its question before the dialog.
    EXPECT_EQ(dialogs.Messages.size(), IsSQL() ? 1u : 0u);
    EXPECT_TRUE(Written().empty());
}

INSTANTIATE_TEST_SUITE_P(Commands, ExportCommandTest, testing::ValuesIn(commandCases),
                         [](const testing::TestParamInfo<CommandCase>& param) {
                             return std::string(param.param.name);
                         });

const CommandCase& TextCommand() { return commandCases[0]; }

// An empty result asks for no file; the window's run has said that it found no record, and the export does
// not say it again.
TEST_F(MDIExportCommandsTest, EmptyQueryResult) {
    host.Page = TMDIPage::Query;
    host.QueryText = "SELECT * FROM customers WHERE ID < 0";
    commands.XT1Click();
    EXPECT_EQ(host.QueryRuns, 1);
    EXPECT_TRUE(dialogs.Messages.empty());
    EXPECT_TRUE(dialogs.FileDialogs.empty());
}

// With no table marked nothing is written, and the message says so instead of "Exports finished".
TEST_F(MDIExportCommandsTest, NoTableMarked) {
    Mark({{"customers", false}, {"order", false}});
    dialogs.MessageAnswers.push_back(MessageResult::Yes);
    commands.XT1Click();
    EXPECT_TRUE(Written().empty());
    EXPECT_EQ(LastMessage().Caption, "Nothing exported");
    EXPECT_EQ(LastMessage().Text, "There is no table to export: no file was written.");
}

// Names a file cannot hold are mapped, reserved words and blanks read through the quoted name, a long
// name is read whole, and two names that map alike get two files.
TEST_F(MDIExportCommandsTest, FileNamesOfAwkwardTables) {
    const std::string longName(160, 'n');
    Mark({{"a.b", true}, {"a_b", true}, {"my table", true}, {"order", true}, {"x/y", true}});
    host.Tables.push_back({"main", longName, true});
    dialogs.MessageAnswers.push_back(MessageResult::Yes);
    commands.XT1Click();
    EXPECT_EQ(Written(), (std::set<std::string>{"a_b.TXT", "a_b_2.TXT", "my table.TXT", "order.TXT", "x_y.TXT",
                                                longName + ".TXT"}));
    const std::pair<std::string, std::string> files[] = {{"a_b.TXT", "a.b"},
                                                         {"a_b_2.TXT", "a_b"},
                                                         {"my table.TXT", "my table"},
                                                         {"x_y.TXT", "x/y"},
                                                         {longName + ".TXT", longName}};
    for (const auto& [file, table] : files)
        ExpectReadBack(TextCommand(), (out / file).string(), table, tableRows.at(table), dir);
    EXPECT_EQ(LastMessage().Caption, "Exports finished");
}

// Same-named tables of two schemas are each read from their own schema and written to their own file.
TEST_F(MDIExportCommandsTest, SameNamedTablesOfTwoSchemas) {
    host.Tables = {{"main", "customers", true}, {"other", "customers", true}};
    dialogs.MessageAnswers.push_back(MessageResult::Yes);
    commands.XT1Click();
    EXPECT_EQ(Written(), (std::set<std::string>{"main_customers.TXT", "other_customers.TXT"}));
    ExpectReadBack(TextCommand(), (out / "main_customers.TXT").string(), "", tableRows.at("customers"), dir);
    ExpectReadBack(TextCommand(), (out / "other_customers.TXT").string(), "", otherCustomers, dir);
}

// A table the database refuses between two it gives fails alone: the others are written, and the final
// message names their files and the database's error.
TEST_F(MDIExportCommandsTest, TableTheDatabaseRefusesBetweenTwoItGives) {
    Mark({{"customers", true}, {"missing", true}, {"order", true}});
    dialogs.MessageAnswers.push_back(MessageResult::Yes);
    commands.XT1Click();
    EXPECT_EQ(host.TablesRead, (std::vector<std::string>{"customers", "order"}));
    EXPECT_EQ(Written(), (std::set<std::string>{"customers.TXT", "order.TXT"}));
    ExpectReadBack(TextCommand(), (out / "order.TXT").string(), "", tableRows.at("order"), dir);
    EXPECT_EQ(LastMessage().Caption, "Exports not finished");
    EXPECT_EQ(LastMessage().Icon, MessageIcon::Error);
    const std::string& text = LastMessage().Text;
    EXPECT_EQ(text.find("Not every table was exported.\r\n\r\nWritten:\r\nmain.customers: " +
                        (out / "customers.TXT").string() + "\r\nmain.order: " + (out / "order.TXT").string() +
                        "\r\n\r\nFailed:\r\nmain.missing: "),
              0u)
        << text;
    EXPECT_NE(text.find("no such table"), std::string::npos) << text;
    EXPECT_EQ(result.DataSet(), nullptr);
}

// An XLS export longer than a sheet holds goes on in a numbered file, and a text longer than a label
// holds is counted: the end message, for one result as for the marked tables, names every file the run
// wrote and says how many values it could not write whole, in which column, why and from which row on.
TEST_F(MDIExportCommandsTest, EndMessageNamesEveryFileAndTheValuesNotWritten) {
    host.Exec("CREATE TABLE big (ID INT4, NAME TEXT)");
    // Rows 5 and 16390, one in each file, hold texts of 300 characters.
    host.Exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 16400) INSERT INTO big "
              "SELECT i, CASE WHEN i IN (5, 16390) THEN hex(zeroblob(150)) ELSE 'short' END FROM n");
    // The progress window on the screen would be repainted for each of the many rows.
    test::RecordingUserInterface recording;
    TMDIExportCommands offScreen(host, grid, dialogs, recording);
    Mark({{"big", true}, {"order", true}});
    dialogs.MessageAnswers.push_back(MessageResult::Yes);
    offScreen.XLS1Click();
    EXPECT_EQ(Written(), (std::set<std::string>{"big.XLS", "big001.XLS", "order.XLS"}));
    EXPECT_EQ(LastMessage().Caption, "Exports finished");
    EXPECT_EQ(LastMessage().Text,
              "The files were generated in\r\n" + out.string() +
                  "\r\n\r\nWritten:\r\nmain.big: " + (out / "big.XLS").string() + ", " + (out / "big001.XLS").string() +
                  " (2 values could not be written whole: NAME: 2 values, text cut to what its field or cell holds"
                  " (first in row 5))\r\nmain.order: " +
                  (out / "order.XLS").string());
    const Rows rest = test::ReadBack(Reader::Xlrd, (out / "big001.XLS").string(), "", dir);
    ASSERT_EQ(rest.size(), 18u);
    EXPECT_EQ(rest.back(), (std::vector<std::string>{"16400", "short"}));

    host.Page = TMDIPage::Query;
    host.QueryText = "SELECT ID, NAME FROM big ORDER BY ID";
    const std::string file = (out / "result.xls").string();
    dialogs.FileAnswers.push_back(file);
    offScreen.XLS1Click();
    EXPECT_TRUE(std::filesystem::exists(out / "result001.xls"));
    EXPECT_EQ(LastMessage().Caption, "OK File");
    EXPECT_EQ(LastMessage().Text, "The file was exported in \r\n\n" + file + "\r\n" + (out / "result001.xls").string() +
                                      "\r\n\r\n2 values could not be written whole:\r\nNAME: 2 values, text cut to "
                                      "what its field or cell holds (first in row 5).");
}

// A folder that cannot be written fails every table with the run's message; nothing is claimed.
TEST_F(MDIExportCommandsTest, FolderThatCannotBeWritten) {
    std::ofstream(dir.File("plain")) << "a file, not a folder";
    host.Folder = dir.File("plain") + "/out";
    Mark({{"customers", true}, {"order", true}});
    dialogs.MessageAnswers.push_back(MessageResult::Yes);
    commands.XT1Click();
    EXPECT_FALSE(std::filesystem::exists(host.Folder));
    EXPECT_EQ(LastMessage().Caption, "Exports not finished");
    const std::string& text = LastMessage().Text;
    EXPECT_EQ(text.find("No table was exported.\r\n\r\nFailed:\r\nmain.customers: "), 0u) << text;
    EXPECT_NE(text.find("\r\nmain.order: "), std::string::npos) << text;
    EXPECT_EQ(text.find("Written:"), std::string::npos) << text;
}

// A run's error is shown while its progress window, which stays on top, is out of the way.
TEST_F(MDIExportCommandsTest, AnErrorDuringARunIsNotHiddenBehindTheProgressWindow) {
    std::ofstream(dir.File("plain")) << "a file, not a folder";
    host.Folder = dir.File("plain") + "/out";
    Mark({{"customers", true}});
    dialogs.MessageAnswers.push_back(MessageResult::Yes);
    std::vector<std::pair<std::string, bool>> shown;
    dialogs.OnMessage = [&](const ScriptedDialogs::Shown& message) {
        bool progressVisible = false;
        for (const QWidget* window : QApplication::topLevelWidgets())
            progressVisible = progressVisible || (window->objectName() == "frmSMEProcess" && window->isVisible());
        shown.emplace_back(message.Caption, progressVisible);
    };
    commands.XT1Click();
    // The question before the run, the run's error, the command's report.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1], std::make_pair(std::string("Velmar DataBase Export Utility"), false));
    EXPECT_EQ(LastMessage().Caption, "Exports not finished");
}

// A run the user cancels is reported as cancelled, naming the file it left with the records written
// before, never as exported.
TEST_F(MDIExportCommandsTest, CancelledRuns) {
    test::RecordingUserInterface recording;
    recording.CancelAfterUpdates = 0;
    TMDIExportCommands cancelling(host, grid, dialogs, recording);
    Mark({{"customers", true}, {"order", true}});
    dialogs.MessageAnswers.push_back(MessageResult::Yes);
    cancelling.XT1Click();
    EXPECT_EQ(Written(), (std::set<std::string>{"customers.TXT", "order.TXT"}));
    EXPECT_EQ(LastMessage().Caption, "Exports not finished");
    EXPECT_EQ(LastMessage().Text,
              "No table was exported.\r\n\r\nCancelled, the file holds only the records exported before:\r\n"
              "main.customers: " +
                  (out / "customers.TXT").string() + "\r\nmain.order: " + (out / "order.TXT").string());

    host.Page = TMDIPage::Query;
    const std::string file = (out / "result.txt").string();
    dialogs.FileAnswers.push_back(file);
    cancelling.XT1Click();
    EXPECT_EQ(LastMessage().Caption, "Export cancelled");
    EXPECT_EQ(LastMessage().Text,
              "The export was cancelled: the file holds only the records exported before.\r\n\n" + file);
}

// The export folder: the dialog's choice becomes it; a cancelled dialog keeps it.
// A table without end (a view that counts for ever) is read forward only and can only end by Cancel in the
// real progress window: the run ends as cancelled and its file keeps the rows written before.
TEST_F(MDIExportCommandsTest, CancelInTheProgressWindowEndsARunWithoutEnd) {
    host.Exec("CREATE TEMP VIEW endless AS WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) "
              "SELECT x AS ID, 'row' AS NAME FROM n");
    Mark({{"endless", true}}, "temp");
    dialogs.MessageAnswers.push_back(MessageResult::Yes);
    bool clicked = false;
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == "frmSMEProcess" && window->isVisible())
                if (auto* button = window->findChild<QPushButton*>("btnCancel")) {
                    button->click();
                    clicked = true;
                    cancel.stop();
                }
    });
    cancel.start(300);
    commands.XT1Click();
    ASSERT_TRUE(clicked);
    EXPECT_EQ(LastMessage().Caption, "Exports not finished");
    EXPECT_NE(LastMessage().Text.find("Cancelled, the file holds only the records exported before:\r\ntemp.endless: "),
              std::string::npos)
        << LastMessage().Text;
    std::ifstream file(out / "endless.TXT", std::ios::binary);
    std::string line;
    int lines = 0;
    while (std::getline(file, line)) ++lines;
    // The title line and at least the rows before the first update of the window.
    EXPECT_GT(lines, 1);
    EXPECT_EQ(result.DataSet(), nullptr);
}

// The query's result is read once, forward only, by the export; a statement that only reads (a SELECT, a WITH
// that changes nothing, whatever its literals say) is then run again for the grid to browse, one that changes
// data is not.
TEST_F(MDIExportCommandsTest, TheQueryRunsOnceForTheExportAndTheGridBrowsesAReadingResultAgain) {
    struct Case {
        const char* SQL;
        bool Browsed;
        int Id; // the row the statement adds, 0 for none
    };
    const Case cases[] = {
        {"SELECT ID, NAME FROM customers", true, 0},
        {"WITH c AS (SELECT ID, NAME FROM customers WHERE NAME <> 'delete') SELECT * FROM c", true, 0},
        {"INSERT INTO customers VALUES (5, 'Five') RETURNING ID, NAME", false, 5},
        {"WITH v(i, n) AS (VALUES (6, 'Six')) INSERT INTO customers SELECT i, n FROM v RETURNING ID, NAME", false, 6},
    };
    host.Page = TMDIPage::Query;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.SQL);
        host.QueryText = c.SQL;
        const std::string file = (out / ("export" + std::to_string(c.Id) + ".txt")).string();
        dialogs.FileAnswers.push_back(file);
        commands.XT1Click();
        EXPECT_EQ(LastMessage().Caption, "OK File");
        EXPECT_EQ(host.Query.IsUniDirectional(), !c.Browsed);
        EXPECT_EQ(result.DataSet(), &host.Query);
        if (c.Browsed) {
            EXPECT_EQ(host.Query.RecordCount(), 2);
        }
        if (c.Id == 0) continue;
        TZReadOnlyQuery count(&host.Connection);
        count.SetSQL("SELECT COUNT(*) FROM customers WHERE ID = " + std::to_string(c.Id));
        count.Open();
        EXPECT_EQ(count.Fields()[0]->AsInteger(), 1);
        const std::string text = test::ReadFile(file);
        EXPECT_NE(text.find(c.Id == 5 ? "Five" : "Six"), std::string::npos) << text;
    }
}

TEST_F(MDIExportCommandsTest, ExportFolderDialog) {
    commands.AdvGlowButton11Click();
    EXPECT_EQ(host.Folder, out.string());
    dialogs.FolderAnswers.push_back(dir.File("elsewhere"));
    commands.AdvGlowButton11Click();
    EXPECT_EQ(host.Folder, dir.File("elsewhere"));
    EXPECT_EQ(dialogs.FolderDialogs, (std::vector<std::string>{"select the folder", "select the folder"}));
}

// The DBF tool button writes every listed table, marked or not, once, into the folder chosen.
TEST_F(MDIExportCommandsTest, DBFToolButtonWritesEveryListedTable) {
    Mark({{"customers", false}, {"order", true}});
    host.Page = TMDIPage::Query;
    dialogs.FolderAnswers.push_back(out.string());
    dialogs.MessageAnswers.push_back(MessageResult::Yes);
    commands.AdvGlowButton3Click();
    EXPECT_EQ(host.Page, TMDIPage::TablesExports);
    EXPECT_EQ(host.TablesRead, (std::vector<std::string>{"customers", "order"}));
    EXPECT_EQ(Written(), (std::set<std::string>{"customers.DBF", "order.DBF"}));
    ExpectReadBack(commandCases[4], (out / "order.DBF").string(), "", tableRows.at("order"), dir);
    EXPECT_EQ(LastMessage().Caption, "OK File");
    EXPECT_EQ(LastMessage().Text, "The file was exported in \r\n\n" + out.string() +
                                      "\r\n\r\nWritten:\r\nmain.customers: " + (out / "customers.DBF").string() +
                                      "\r\nmain.order: " + (out / "order.DBF").string());

    // A cancelled folder dialog or a No reads nothing.
    host.TablesRead.clear();
    commands.AdvGlowButton3Click();
    dialogs.FolderAnswers.push_back(out.string());
    dialogs.MessageAnswers.push_back(MessageResult::No);
    commands.AdvGlowButton3Click();
    EXPECT_TRUE(host.TablesRead.empty());
}

// The tool buttons, too, need a connection.
TEST_F(MDIExportCommandsTest, ToolButtonsNeedAConnection) {
    host.Connection.Disconnect();
    Mark({{"customers", true}});
    for (void (TMDIExportCommands::*button)() :
         {&TMDIExportCommands::AdvGlowButton1Click, &TMDIExportCommands::AdvGlowButton3Click}) {
        host.Page = TMDIPage::Query;
        (commands.*button)();
        EXPECT_EQ(LastMessage().Caption, "Error no signed");
        EXPECT_EQ(host.Page, TMDIPage::ConnectionSettings);
    }
    EXPECT_TRUE(dialogs.FileDialogs.empty());
    EXPECT_TRUE(dialogs.FolderDialogs.empty());
    EXPECT_TRUE(host.TablesRead.empty());
}

// The Access tool button writes every listed table, marked or not, into the one file chosen, in the
// Access version the component is set to.
TEST_F(MDIExportCommandsTest, AccessToolButtonWritesEveryTableIntoOneFile) {
    const CommandCase& access = *std::find_if(std::begin(commandCases), std::end(commandCases),
                                              [](const CommandCase& c) { return test::WritesOneFile(c); });
    if (const std::string missing = MissingReader(access.reader); !missing.empty()) GTEST_SKIP() << missing;
    Mark({{"customers", false}, {"order", false}});
    for (const auto& [version, jet] : {std::pair(avAccess2000, "JET4"), std::pair(avAccess97, "JET3")}) {
        SCOPED_TRACE(jet);
        host.TablesRead.clear();
        commands.Access.MSAccessVersion = version;
        const std::string file = (out / (std::string(jet) + ".mdb")).string();
        dialogs.FileAnswers.push_back(file);
        dialogs.MessageAnswers.push_back(MessageResult::Yes);
        commands.AdvGlowButton1Click();
        EXPECT_EQ(host.TablesRead, (std::vector<std::string>{"customers", "order"}));
        EXPECT_EQ(RunCommand("mdb-ver " + ShellQuote(file)).Output, std::string(jet) + "\n");
        EXPECT_THAT(test::AccessTableNames(test::AccessReader::MdbTools, file),
                    testing::ElementsAre("customers", "order"));
        ExpectReadBack(access, file, "customers", tableRows.at("customers"), dir);
        ExpectReadBack(access, file, "order", tableRows.at("order"), dir);
        EXPECT_EQ(LastMessage().Caption, "OK File") << LastMessage().Text;
        EXPECT_EQ(LastMessage().Text, "The file was exported in \r\n\n" + file +
                                          "\r\n\r\nWritten:\r\nmain.customers: " + file + "\r\nmain.order: " + file);
    }
    EXPECT_EQ(Written(), (std::set<std::string>{"JET3.mdb", "JET4.mdb"}));

    // The save dialog starts from the last name; cancelling it stops the command.
    host.TablesRead.clear();
    commands.AdvGlowButton1Click();
    EXPECT_TRUE(host.TablesRead.empty());
}

// The adversarial dataset through the Access command and the Access tool button: both readers find
// every value, its type as mapped, NULLs, texts outside any one code page, a memo over 64 KB and bytes
// with zeros.
TEST_F(MDIExportCommandsTest, AccessCommandAndToolButtonWriteTheAdversarialDataset) {
    const CommandCase& access = *std::find_if(std::begin(commandCases), std::end(commandCases),
                                              [](const CommandCase& c) { return test::WritesOneFile(c); });
    if (const std::string missing = MissingReader(access.reader); !missing.empty()) GTEST_SKIP() << missing;
    auto adversarial = test::OpenAdversarialDataSet();
    host.DataSets["adversarial"] = adversarial.get();
    Mark({{"adversarial", true}});
    dialogs.MessageAnswers.push_back(MessageResult::Yes);
    commands.CSV1Click();
    const std::string button = (out / "button.mdb").string();
    dialogs.FileAnswers.push_back(button);
    dialogs.MessageAnswers.push_back(MessageResult::Yes);
    commands.AdvGlowButton1Click();

    const std::vector<std::string> types = {"Long",     "Integer",    "Decimal",  "Double",   "Currency",
                                            "Currency", "DateTime",   "DateTime", "DateTime", "Text",
                                            "Memo",     "LongBinary", "Text"};
    for (const std::string& file : {test::FileOfTable(access, "adversarial"), std::string("button.mdb")})
        for (const test::AccessReader reader : {test::AccessReader::MdbTools, test::AccessReader::MdbReader}) {
            SCOPED_TRACE(file + (reader == test::AccessReader::MdbTools ? " MDB Tools" : " mdb-reader"));
            const test::AccessTable table = test::ReadAccessTable(reader, (out / file).string(), "adversarial");
            ASSERT_EQ(table.Error, "");
            EXPECT_EQ(table.Types, types);
            test::ExpectAccessRows(table.Rows, test::AccessCells(test::AdversarialRows(), types, reader));
        }
}

struct ServerCase {
    const char* name;
    test::ClientKind kind;
    // Set before the script: the scripts write names between double quotes, as standard SQL does.
    const char* standardQuotes;
};

class SqlScriptLoadTest : public MDIExportCommandsTest, public testing::WithParamInterface<ServerCase> {
protected:
    void SetUp() override {
        std::string whyNot;
        client = test::AvailableClient(GetParam().kind, "", whyNot);
        if (!client) GTEST_SKIP() << whyNot;
    }
    test::ClientRows Run(const std::string& text) { return test::RunClient(*client, text); }

    std::optional<test::ServerClient> client;
};

// The SQL script's values are string literals on the table page as on the query path, so the INSERT
// statements load on PostgreSQL and MariaDB into tables made there.
TEST_P(SqlScriptLoadTest, InsertStatementsLoad) {
    const ServerCase& c = GetParam();
    Mark({{"velmar_export_commands", true}});
    dialogs.MessageAnswers = {MessageResult::No, MessageResult::Yes};
    commands.SQL1Click();
    ASSERT_EQ(Written(), std::set<std::string>{"velmar_export_commands.SQL"});

    ASSERT_NO_THROW(Run(std::string(c.standardQuotes) +
                        "DROP TABLE IF EXISTS velmar_export_commands;\n"
                        "CREATE TABLE velmar_export_commands (ID integer, NAME varchar(40));\n" +
                        test::ReadFile(out / "velmar_export_commands.SQL")));
    const test::ClientRows read = Run("SELECT CONCAT(ID, '|', NAME) FROM velmar_export_commands ORDER BY ID;\n"
                                      "DROP TABLE velmar_export_commands;\n");
    EXPECT_EQ(read, (test::ClientRows{{"1|Ann O'Neil"}, {"2|Zo\xC3\xAB"}}));
}

// With the table structure, the script makes its own table with the window's types: a text column of the
// field's size, in which a value of that size fits, Booleans in an INTEGER column as 1, 0 and NULL, and doubles
// with their fractions.
TEST_P(SqlScriptLoadTest, TableStructureLoads) {
    const ServerCase& c = GetParam();
    auto typed = test::OpenDataSet(
        {{"CODE", ftString, 60}, {"FLAG", ftBoolean}, {"RATE", ftFloat}},
        {{std::string(60, 'x'), true, 2.75}, {"y", false, -0.5}, {Value::Null(), Value::Null(), Value::Null()}});
    host.DataSets["velmar_export_types"] = typed.get();
    Mark({{"velmar_export_types", true}});
    dialogs.MessageAnswers = {MessageResult::Yes, MessageResult::Yes};
    commands.SQL1Click();
    ASSERT_EQ(Written(), std::set<std::string>{"velmar_export_types.SQL"});

    ASSERT_NO_THROW(Run(std::string(c.standardQuotes) + "DROP TABLE IF EXISTS velmar_export_types;\n" +
                        test::ReadFile(out / "velmar_export_types.SQL")));
    const test::ClientRows read =
        Run("SELECT character_maximum_length FROM information_schema.columns"
            " WHERE table_name = 'velmar_export_types' AND lower(column_name) = 'code';\n"
            "SELECT CONCAT(COALESCE(length(CODE), 0), '|', COALESCE(FLAG, -1), '|', COALESCE(RATE, 0))"
            " FROM velmar_export_types ORDER BY COALESCE(length(CODE), 0) DESC;\n"
            "DROP TABLE velmar_export_types;\n");
    EXPECT_EQ(read, (test::ClientRows{{"60"}, {"60|1|2.75"}, {"1|0|-0.5"}, {"0|-1|0"}}));
}

INSTANTIATE_TEST_SUITE_P(Servers, SqlScriptLoadTest,
                         testing::Values(ServerCase{"PostgreSQL", test::ClientKind::PostgreSQL, ""},
                                         ServerCase{"MariaDB", test::ClientKind::MariaDB,
                                                    "SET SESSION sql_mode = CONCAT(@@sql_mode, ',ANSI_QUOTES');\n"}),
                         [](const testing::TestParamInfo<ServerCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace velmar
