// The road a user takes through the main window, on every server the tests start: typed SQL run twice from
// the editor and from the builder's page, joins of tables that share column names, a join drawn and changed in
// the builder, a parameter query run and exported, a WITH query, and marked tables exported; and queries that
// call the server's built-in functions and value words, edited in the builder's grid. Every result the window
// shows and every file it writes is compared row for row, in order, with the server's own client running the
// same text.
#include "ExportCommandReaders.h"
#include "MainWindowFixture.h"
#include "data/Field.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/SelectList.h"
#include "querybuilder/UnionSubQuery.h"
#include "querybuilder/ui/QueryBuilderSelectListControl.h"
#include "querybuilder/ui/SelectListGridUser.h"
#include "rtl/DateTime.h"
#include "rtl/DateTimeFormat.h"
#include "rtl/StringUtils.h"
#include "support/EnvironmentVariable.h"
#include "support/FileLock.h"
#include "support/ServerClient.h"

#include <QAbstractItemView>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velmar {
namespace {

using test::ClientKind;
using test::ClientRows;

struct RoadServer {
    const char* Name;
    ClientKind Kind;
    const char* Type; // the window's connection type
    const char* Decimal; // how the server spells an exact decimal of 12 digits, 2 after the point
};

// A number as the clients and the window may print it, with or without trailing zeros after the point.
std::string PlainNumber(const std::string& text) {
    static const std::regex number(R"(-?\d+\.\d+)");
    if (!std::regex_match(text, number)) return text;
    std::string plain = text;
    plain.erase(plain.find_last_not_of('0') + 1);
    if (plain.back() == '.') plain.pop_back();
    return plain;
}

// A Boolean as the server's client prints it.
std::string ClientBoolean(ClientKind kind, bool value) {
    switch (kind) {
    case ClientKind::PostgreSQL: return value ? "t" : "f";
    case ClientKind::Firebird: return value ? "<true>" : "<false>";
    default: return value ? "1" : "0";
    }
}

// A value the window holds, as the server's client prints it: dates as ISO dates, NULL as "NULL".
std::string WindowCell(const TField& field, ClientKind kind) {
    if (field.IsNull()) return "NULL";
    if (field.DataType() == ftBoolean) return ClientBoolean(kind, field.AsBoolean());
    if (field.DataType() == ftDate) return FormatDateTime("yyyy-mm-dd", field.AsDateTime());
    return PlainNumber(field.AsString());
}

// A cell of a text export as the client's value should read in it: NULL empty, dates in the program's own
// short date format.
std::string ExportedCell(const std::string& client) {
    static const std::regex date(R"((\d{4})-(\d{2})-(\d{2}))");
    std::smatch parts;
    if (client == "NULL") return "";
    if (std::regex_match(client, parts, date))
        return DateToStr(EncodeDate(std::stoi(parts[1]), std::stoi(parts[2]), std::stoi(parts[3])));
    return PlainNumber(client);
}

// A query calling built-ins that the user loads into the builder; then the user types around the text of one
// Expression cell of its select list (Before, After). The client runs the same query, edit included, written by
// hand.
struct BuiltinEdit {
    const char* Typed;
    int Row;
    const char* Before;
    const char* After;
    const char* ByHand;
};

// The server's built-in functions and value words, each read bare, through edits of each kind: a column wrapped
// in a call, a value word wrapped in one or given an operator, an operator added to the builder's own text of a
// call.
struct BuiltinRoad {
    std::vector<const char*> Words;
    std::vector<BuiltinEdit> Edits;
};

const BuiltinRoad& BuiltinRoadOf(ClientKind kind) {
    static const BuiltinRoad postgreSQL{
        {"upper", "coalesce", "current_date", "true", "current_user"},
        {
            {"SELECT id, name, coalesce(city, 'none') AS town, current_date AS today, true AS flag, current_user AS "
             "who FROM road_clients ORDER BY id",
             1, "upper(", ")",
             "SELECT id, upper(name), coalesce(city, 'none') AS town, current_date AS today, true AS flag, "
             "current_user AS who FROM road_clients ORDER BY id"},
            {"SELECT id, name, coalesce(city, 'none') AS town, current_date AS today, true AS flag, current_user AS "
             "who FROM road_clients ORDER BY id",
             3, "", " + 1",
             "SELECT id, name, coalesce(city, 'none') AS town, current_date + 1 AS today, true AS flag, "
             "current_user AS who FROM road_clients ORDER BY id"},
            {"SELECT upper(name) AS up, coalesce(city, 'none') AS town FROM road_clients ORDER BY id", 1, "", " || 'x'",
             "SELECT upper(name) AS up, coalesce(city, 'none') || 'x' AS town FROM road_clients ORDER BY id"},
            {"SELECT upper(name) AS up, coalesce(city, 'none') AS town FROM road_clients ORDER BY id", 0, "", " || 'x'",
             "SELECT upper(name) || 'x' AS up, coalesce(city, 'none') AS town FROM road_clients ORDER BY id"},
            {"SELECT id, issued FROM road_invoices ORDER BY id", 1, "coalesce(", ", current_date)",
             "SELECT id, coalesce(issued, current_date) FROM road_invoices ORDER BY id"},
            {"SELECT id, current_user AS who, true AS flag FROM road_clients WHERE coalesce(city, '') <> '' ORDER BY "
             "id",
             1, "upper(", ")",
             "SELECT id, upper(current_user) AS who, true AS flag FROM road_clients WHERE coalesce(city, '') <> '' "
             "ORDER BY id"},
            {"SELECT id, current_user AS who, true AS flag FROM road_clients WHERE coalesce(city, '') <> '' ORDER BY "
             "id",
             2, "NOT ", "",
             "SELECT id, current_user AS who, NOT true AS flag FROM road_clients WHERE coalesce(city, '') <> '' "
             "ORDER BY id"},
            {"SELECT id, amount, true AS flag FROM road_invoices WHERE issued < current_date ORDER BY id", 1,
             "coalesce(", ", 0) + 1",
             "SELECT id, coalesce(amount, 0) + 1, true AS flag FROM road_invoices WHERE issued < current_date "
             "ORDER BY id"},
        }};
    // || joins no texts on MariaDB: CONCAT does.
    static const BuiltinRoad mariaDB{
        {"upper", "coalesce", "concat", "adddate", "current_date", "true", "current_user"},
        {
            {"SELECT id, name, coalesce(city, 'none') AS town, current_date AS today, TRUE AS flag, current_user AS "
             "who FROM road_clients ORDER BY id",
             1, "upper(", ")",
             "SELECT id, upper(name), coalesce(city, 'none') AS town, current_date AS today, TRUE AS flag, "
             "current_user AS who FROM road_clients ORDER BY id"},
            {"SELECT id, name, coalesce(city, 'none') AS town, current_date AS today, TRUE AS flag, current_user AS "
             "who FROM road_clients ORDER BY id",
             3, "adddate(", ", 1)",
             "SELECT id, name, coalesce(city, 'none') AS town, adddate(current_date, 1) AS today, TRUE AS flag, "
             "current_user AS who FROM road_clients ORDER BY id"},
            {"SELECT upper(name) AS up, coalesce(city, 'none') AS town FROM road_clients ORDER BY id", 1, "concat(",
             ", 'x')",
             "SELECT upper(name) AS up, concat(coalesce(city, 'none'), 'x') AS town FROM road_clients ORDER BY id"},
            {"SELECT upper(name) AS up, coalesce(city, 'none') AS town FROM road_clients ORDER BY id", 0, "concat(",
             ", 'x')",
             "SELECT concat(upper(name), 'x') AS up, coalesce(city, 'none') AS town FROM road_clients ORDER BY id"},
            {"SELECT id, issued FROM road_invoices ORDER BY id", 1, "coalesce(", ", current_date)",
             "SELECT id, coalesce(issued, current_date) FROM road_invoices ORDER BY id"},
            {"SELECT id, current_user AS who, TRUE AS flag FROM road_clients WHERE coalesce(city, '') <> '' ORDER BY "
             "id",
             1, "upper(", ")",
             "SELECT id, upper(current_user) AS who, TRUE AS flag FROM road_clients WHERE coalesce(city, '') <> '' "
             "ORDER BY id"},
            {"SELECT id, current_user AS who, TRUE AS flag FROM road_clients WHERE coalesce(city, '') <> '' ORDER BY "
             "id",
             2, "NOT ", "",
             "SELECT id, current_user AS who, NOT TRUE AS flag FROM road_clients WHERE coalesce(city, '') <> '' "
             "ORDER BY id"},
            {"SELECT id, amount, TRUE AS flag FROM road_invoices WHERE issued < current_date ORDER BY id", 1,
             "coalesce(", ", 0) + 1",
             "SELECT id, coalesce(amount, 0) + 1, TRUE AS flag FROM road_invoices WHERE issued < current_date "
             "ORDER BY id"},
        }};
    // SQLite has no user: its own words are the current date and time and the Boolean values.
    static const BuiltinRoad sqlite{
        {"upper", "coalesce", "date", "current_date", "true"},
        {
            {"SELECT id, name, coalesce(city, 'none') AS town, current_date AS today, TRUE AS flag FROM road_clients "
             "ORDER BY id",
             1, "upper(", ")",
             "SELECT id, upper(name), coalesce(city, 'none') AS town, current_date AS today, TRUE AS flag FROM "
             "road_clients ORDER BY id"},
            {"SELECT id, name, coalesce(city, 'none') AS town, current_date AS today, TRUE AS flag FROM road_clients "
             "ORDER BY id",
             3, "date(", ", '+1 day')",
             "SELECT id, name, coalesce(city, 'none') AS town, date(current_date, '+1 day') AS today, TRUE AS flag "
             "FROM road_clients ORDER BY id"},
            {"SELECT upper(name) AS up, coalesce(city, 'none') AS town FROM road_clients ORDER BY id", 1, "", " || 'x'",
             "SELECT upper(name) AS up, coalesce(city, 'none') || 'x' AS town FROM road_clients ORDER BY id"},
            {"SELECT upper(name) AS up, coalesce(city, 'none') AS town FROM road_clients ORDER BY id", 0, "", " || 'x'",
             "SELECT upper(name) || 'x' AS up, coalesce(city, 'none') AS town FROM road_clients ORDER BY id"},
            {"SELECT id, issued FROM road_invoices ORDER BY id", 1, "coalesce(", ", current_date)",
             "SELECT id, coalesce(issued, current_date) FROM road_invoices ORDER BY id"},
            {"SELECT id, current_date AS today, TRUE AS flag FROM road_clients WHERE coalesce(city, '') <> '' "
             "ORDER BY id",
             2, "NOT ", "",
             "SELECT id, current_date AS today, NOT TRUE AS flag FROM road_clients WHERE coalesce(city, '') <> '' "
             "ORDER BY id"},
            {"SELECT id, amount, TRUE AS flag FROM road_invoices WHERE issued < current_date ORDER BY id", 1,
             "coalesce(", ", 0) + 1",
             "SELECT id, coalesce(amount, 0) + 1, TRUE AS flag FROM road_invoices WHERE issued < current_date "
             "ORDER BY id"},
        }};
    static const BuiltinRoad firebird{
        {"upper", "coalesce", "current_date", "true", "current_user"},
        {
            {"SELECT id, name, coalesce(city, 'none') AS town, current_date AS today, TRUE AS flag, current_user AS "
             "who FROM road_clients ORDER BY id",
             1, "upper(", ")",
             "SELECT id, upper(name), coalesce(city, 'none') AS town, current_date AS today, TRUE AS flag, "
             "current_user AS who FROM road_clients ORDER BY id"},
            {"SELECT id, name, coalesce(city, 'none') AS town, current_date AS today, TRUE AS flag, current_user AS "
             "who FROM road_clients ORDER BY id",
             3, "", " + 1",
             "SELECT id, name, coalesce(city, 'none') AS town, current_date + 1 AS today, TRUE AS flag, "
             "current_user AS who FROM road_clients ORDER BY id"},
            {"SELECT upper(name) AS up, coalesce(city, 'none') AS town FROM road_clients ORDER BY id", 1, "", " || 'x'",
             "SELECT upper(name) AS up, coalesce(city, 'none') || 'x' AS town FROM road_clients ORDER BY id"},
            {"SELECT id, coalesce(city, 'none') AS town FROM road_clients ORDER BY id", 1, "", " || 'x'",
             "SELECT id, coalesce(city, 'none') || 'x' AS town FROM road_clients ORDER BY id"},
            {"SELECT id, issued FROM road_invoices ORDER BY id", 1, "coalesce(", ", current_date)",
             "SELECT id, coalesce(issued, current_date) FROM road_invoices ORDER BY id"},
            {"SELECT id, current_user AS who, TRUE AS flag FROM road_clients WHERE coalesce(city, '') <> '' ORDER BY "
             "id",
             1, "", " || '!'",
             "SELECT id, current_user || '!' AS who, TRUE AS flag FROM road_clients WHERE coalesce(city, '') <> '' "
             "ORDER BY id"},
            {"SELECT id, current_user AS who, TRUE AS flag FROM road_clients WHERE coalesce(city, '') <> '' ORDER BY "
             "id",
             2, "coalesce(", ", FALSE)",
             "SELECT id, current_user AS who, coalesce(TRUE, FALSE) AS flag FROM road_clients WHERE "
             "coalesce(city, '') <> '' ORDER BY id"},
            {"SELECT id, amount, TRUE AS flag FROM road_invoices WHERE issued < current_date ORDER BY id", 1,
             "coalesce(", ", 0) + 1",
             "SELECT id, coalesce(amount, 0) + 1, TRUE AS flag FROM road_invoices WHERE issued < current_date "
             "ORDER BY id"},
        }};
    switch (kind) {
    case ClientKind::PostgreSQL: return postgreSQL;
    case ClientKind::MariaDB: return mariaDB;
    case ClientKind::Firebird: return firebird;
    default: return sqlite;
    }
}

// The words of the list that the text writes in quotes of any kind.
std::vector<std::string> QuotedWords(const std::string& text, const std::vector<const char*>& words) {
    std::vector<std::string> quoted;
    const std::string lower = LowerCase(text);
    for (const char* word : words)
        for (const std::string_view quotes : {"\"\"", "``", "[]"}) {
            const std::string inQuotes = quotes.front() + std::string(word) + quotes.back();
            if (lower.find(inQuotes) != std::string::npos) quoted.push_back(inQuotes);
        }
    return quoted;
}

class ServerRoadTest : public test::MainWindowFixture, public testing::WithParamInterface<RoadServer> {
protected:
    struct Seen {
        std::string What;
        std::string ClientSQL;
        ClientRows Rows;
    };

    void SetUp() override {
        std::string file;
        if (GetParam().Kind == ClientKind::SQLite) file = folder.File("road.db3");
        if (GetParam().Kind == ClientKind::Firebird && !test::EnvironmentValue("VELMAR_FB_DATABASE").empty()) {
            // The embedded engine holds a database for one process: a copy of the test database of its own.
            file = folder.File("road.fdb");
            std::filesystem::copy_file(test::EnvironmentValue("VELMAR_FB_DATABASE"), file);
        }
        std::string whyNot;
        client = test::AvailableClient(GetParam().Kind, file, whyNot);
        if (!client) GTEST_SKIP() << whyNot;
        // The road's tables of a server's shared database belong to one test at a time.
        if (GetParam().Kind == ClientKind::PostgreSQL || GetParam().Kind == ClientKind::MariaDB)
            tablesLock.emplace(std::string("road-tables-") + GetParam().Type);
        test::RunClient(*client, Fixture());
    }

    // Tables that share column names, with NULLs, text beyond Latin-1, exact decimals and dates.
    std::string Fixture() const {
        const RoadServer& server = GetParam();
        // One transaction, so that SQLite writes its file once.
        std::string script = "BEGIN;\n";
        if (server.Kind == ClientKind::Firebird) script = "SET AUTODDL ON;\n";
        if (server.Kind == ClientKind::PostgreSQL || server.Kind == ClientKind::MariaDB)
            script += "DROP TABLE IF EXISTS road_invoices;\nDROP TABLE IF EXISTS road_clients;\n"
                      "DROP TABLE IF EXISTS road_nums;\nDROP TABLE IF EXISTS " +
                      OtherDatabaseOrSchema() + ".road_clients;\n";
        script += "CREATE TABLE road_clients (id INTEGER PRIMARY KEY, name VARCHAR(40), city VARCHAR(40));\n"
                  "CREATE TABLE road_invoices (id INTEGER PRIMARY KEY, client_id INTEGER REFERENCES road_clients (id), "
                  "amount " +
                  std::string(server.Decimal) +
                  ", issued DATE, name VARCHAR(40));\n"
                  "CREATE TABLE road_nums (n INTEGER, label VARCHAR(20));\n";
        for (const char* row :
             {"1, '\xC3\x89milie Dubois', 'Z\xC3\xBCrich'", "2, '\xCE\x95\xCE\xBB\xCE\xAD\xCE\xBD\xCE\xB7', NULL",
              "3, '\xE6\x9D\xB1\xE4\xBA\xAC\xE5\x95\x86\xE4\xBA\x8B', 'T\xC5\x8Dky\xC5\x8D'", "4, NULL, 'Oslo'"})
            script += "INSERT INTO road_clients VALUES (" + std::string(row) + ");\n";
        for (const char* row :
             {"101, 3, 150.00, '2024-01-31', 'a'", "102, 1, 99.99, '2024-02-29', NULL",
              "103, 2, 1000000.50, '2023-12-01', 'b'", "104, 1, 12.30, NULL, 'c'", "105, 3, NULL, '2024-03-15', 'd'",
              "106, 2, 0.01, '2024-06-30', 'e'", "107, 1, 500.00, '2024-07-04', 'f'"})
            script += "INSERT INTO road_invoices VALUES (" + std::string(row) + ");\n";
        for (int n = 1; n <= 1000; ++n)
            script += "INSERT INTO road_nums VALUES (" + std::to_string(n) + ", 'label " + std::to_string(n) + "');\n";
        return script + "COMMIT;\n";
    }

    // The schema (PostgreSQL) or database (MariaDB) beside the connection's default one that holds a table named
    // as one of the road's; none on the other servers. Its name is outside the road's "road_" schemas.
    std::string OtherDatabaseOrSchema() const {
        switch (GetParam().Kind) {
        case ClientKind::PostgreSQL: return "other_road";
        case ClientKind::MariaDB: return test::EnvironmentValue("VELMAR_MYSQL_DATABASE") + "_other";
        default: return "";
        }
    }

    void ConnectWindow() {
        const RoadServer& server = GetParam();
        switch (server.Kind) {
        case ClientKind::SQLite: Connect(server.Type, client->File); break;
        case ClientKind::Firebird:
            Choose(server.Type);
            Type("ip", "");
            Type("login", test::EnvironmentValue("VELMAR_FB_USER"));
            Type("password", "");
            Connect(server.Type, client->File);
            break;
        case ClientKind::PostgreSQL: ConnectTo(server.Type, *test::TestServer("PG")); break;
        case ClientKind::MariaDB: ConnectTo(server.Type, *test::TestServer("MYSQL")); break;
        }
        ASSERT_TRUE(form->IsConnected()) << (MessageTexts().empty() ? "" : MessageTexts().front());
    }

    // The rows the window's result holds, from the first.
    ClientRows Grid() {
        ClientRows rows;
        TDataSet* result = form->ResultDataSet();
        if (result == nullptr) return rows;
        if (result->IsUniDirectional()) {
            ADD_FAILURE() << "the grid holds the export's forward-only read, which it cannot browse";
            return rows;
        }
        for (result->First(); !result->Eof(); result->Next()) {
            rows.emplace_back();
            for (const auto& field : result->Fields()) rows.back().push_back(WindowCell(*field, GetParam().Kind));
        }
        return rows;
    }

    // What the window showed for a text, checked against the client's rows for the same text once the window
    // has let go of the database (the embedded Firebird engine holds it for one process).
    void Showed(const std::string& what, const std::string& clientSQL) {
        shown.push_back({what, clientSQL, Grid()});
        EXPECT_TRUE(MessageTexts().empty()) << what << ": " << MessageTexts().front();
        dialogs.Messages.clear();
    }
    // A text export's rows, its titles left out, checked the same way.
    void Exported(const std::string& what, const std::string& file, const std::string& clientSQL) {
        test::Rows rows = test::ReadBack(test::Reader::Text, file, "", folder);
        if (!rows.empty()) rows.erase(rows.begin());
        exported.push_back({what, clientSQL, rows});
    }
    void CompareWithTheClient() {
        Click("AdvGlowButton4");
        for (const Seen& seen : shown) Compare(seen, PlainNumber, PlainNumber);
        for (const Seen& seen : exported) Compare(seen, ExportedCell, PlainNumber);
    }
    // The client's rows for the text, each cell as expected(), against what the window gave, each cell as read().
    void Compare(const Seen& seen, std::string (*expected)(const std::string&),
                 std::string (*read)(const std::string&)) {
        ClientRows rows;
        try {
            rows = test::RunClient(*client, seen.ClientSQL + ";\n");
        } catch (const std::runtime_error& refused) {
            ADD_FAILURE() << seen.What << "\n" << refused.what();
            return;
        }
        ClientRows given = seen.Rows;
        for (ClientRows* side : {&rows, &given})
            for (auto& row : *side)
                for (std::string& cell : row) cell = side == &rows ? expected(cell) : read(cell);
        EXPECT_EQ(given, rows) << seen.What << "\n" << seen.ClientSQL;
    }

    void RunFromEditor(const std::function<bool(QDialog&)>& answer = {}) {
        form->SetActivePage(TMDIPage::Query);
        Run(answer);
    }
    // The run from the builder's page: the builder reads the editor's text and the text it writes back runs.
    void RunFromBuilder() {
        form->SetActivePage(TMDIPage::WizardQuery);
        QApplication::processEvents();
        RunFocused("QueryBuilder");
    }
    // Adds the tables to the builder's query through its add-object dialog, as a user picks them there.
    void AddThroughTheDialog(const std::vector<std::string>& tables) {
        QTimer::singleShot(0, [tables] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            auto* list = dialog->findChild<QTreeWidget*>(QStringLiteral("lTables"));
            ASSERT_NE(list, nullptr);
            for (int row = 0; row < list->topLevelItemCount(); ++row)
                for (const std::string& table : tables)
                    if (list->topLevelItem(row)->text(0).endsWith(QString::fromStdString(table), Qt::CaseInsensitive))
                        list->topLevelItem(row)->setSelected(true);
            dialog->findChild<QPushButton*>(QStringLiteral("bAdd"))->click();
            dialog->findChild<QPushButton*>(QStringLiteral("bClose"))->click();
        });
        dynamic_cast<TacUnionSubQuery&>(form->QueryBuilderModel().Query().GetUnionSubQuery(0)).AddObjectClick();
        QApplication::processEvents();
    }
    std::string BuilderMessage() const { return Find<QLabel>("lbBuilderMessage")->text().toStdString(); }

    // Exports the query's result to a text file from the query page; answer fills the parameter dialog.
    std::string ExportResult(const std::string& name, const std::function<bool(QDialog&)>& answer = {}) {
        form->SetActivePage(TMDIPage::Query);
        const std::string file = folder.File(name);
        dialogs.FileAnswers.push_back(file);
        if (answer) AnswerNextDialog(answer);
        Find<QAction>("XT1")->trigger();
        EXPECT_EQ(dialogs.Messages.size(), 1u);
        if (!dialogs.Messages.empty()) {
            EXPECT_EQ(dialogs.Messages.back().Caption, "OK File") << MessageTexts().back();
        }
        dialogs.Messages.clear();
        return file;
    }

    // Marks the table list's row of the table.
    void Mark(const std::string& table) {
        auto* grid = Find<QAbstractItemView>("DBGrid1");
        const QAbstractItemModel* model = grid->model();
        for (int row = 0; row < model->rowCount(); ++row)
            for (int column = 0; column < model->columnCount(); ++column)
                if (model->data(model->index(row, column))
                        .toString()
                        .compare(QString::fromStdString(table), Qt::CaseInsensitive) == 0) {
                    grid->setCurrentIndex(model->index(row, column));
                    emit grid->doubleClicked(model->index(row, column));
                    return;
                }
        ADD_FAILURE() << table << " is not in the table list";
    }

    std::optional<test::FileLock> tablesLock;
    std::optional<test::ServerClient> client;
    std::vector<Seen> shown;
    std::vector<Seen> exported;
};

TEST_P(ServerRoadTest, EveryResultAndFileIsTheClientsRowForRow) {
    ConnectWindow();

    // Typed SQL, twice from the editor and twice from the builder's page: every run gives every row.
    const std::string invoices = "SELECT id, amount FROM road_invoices ORDER BY id";
    SetEditor(invoices);
    for (int run = 1; run <= 2; ++run) {
        RunFromEditor();
        EXPECT_EQ(Grid().size(), 7u) << "editor run " << run;
        Showed("editor run " + std::to_string(run), invoices);
    }
    for (int run = 1; run <= 2; ++run) {
        RunFromBuilder();
        EXPECT_EQ(Grid().size(), 7u) << "builder run " << run;
        Showed("builder run " + std::to_string(run), invoices);
    }

    // Two datasources that share column names: what the builder writes back orders, groups and filters by the
    // same columns as the text typed.
    const char* const joins[] = {
        "SELECT c.id, i.id AS inv, i.amount FROM road_clients c JOIN road_invoices i ON i.client_id = c.id "
        "ORDER BY c.id, i.amount",
        "SELECT c.id, i.id AS inv, i.amount FROM road_clients c JOIN road_invoices i ON i.client_id = c.id "
        "ORDER BY inv DESC",
        "SELECT c.name, i.name, i.id FROM road_clients c JOIN road_invoices i ON i.client_id = c.id ORDER BY 3",
        "SELECT c.id, COUNT(i.id) AS n FROM road_clients c JOIN road_invoices i ON i.client_id = c.id "
        "GROUP BY c.id HAVING COUNT(i.id) > 1 ORDER BY c.id",
    };
    for (const char* join : joins) {
        SetEditor(join);
        RunFromBuilder();
        Showed(std::string("builder: ") + join + "\nwritten: " + Editor(), join);
    }

    // A join the builder draws from the foreign key between two tables added through its dialog, with every
    // column of one of them ticked: the server reads what the builder writes.
    Find<QAction>("New1")->trigger();
    form->SetActivePage(TMDIPage::WizardQuery);
    QApplication::processEvents();
    AddThroughTheDialog({"road_clients", "road_invoices"});
    ASSERT_EQ(TableWindows().size(), 2u);
    for (TacQueryBuilderDataSourceControl* window : TableWindows()) {
        const bool clients =
            QString::fromStdU16String(window->GetCaption()).contains(QStringLiteral("clients"), Qt::CaseInsensitive);
        QListWidget& fields = window->FieldsList();
        for (int row = 0; row < fields.count(); ++row)
            if (clients ? row == 0
                        : fields.item(row)->text().compare(QStringLiteral("amount"), Qt::CaseInsensitive) == 0)
                fields.item(row)->setCheckState(Qt::Checked);
    }
    QApplication::processEvents();
    const std::string built = Editor();
    EXPECT_NE(built.find('*'), std::string::npos) << built;
    EXPECT_NE(LowerCase(built).find("join"), std::string::npos) << built;
    RunFocused("QueryBuilder");
    Showed("built: " + built, built);

    // A parameter query: run, then exported with the value offered again, then the connection still serves.
    const std::string numbers = "SELECT n, label FROM road_nums WHERE n > :p ORDER BY n";
    SetEditor(numbers);
    RunFromEditor([this](QDialog& dialog) {
        Fill(dialog, 0, "0");
        return true;
    });
    EXPECT_EQ(dialogsShown, 1);
    EXPECT_EQ(Grid().size(), 1000u);
    Showed("parameter query", "SELECT n, label FROM road_nums WHERE n > 0 ORDER BY n");
    std::string offered;
    const std::string numbersFile = ExportResult("numbers.txt", [&offered](QDialog& dialog) {
        offered = dialog.findChild<QLineEdit*>(QStringLiteral("value0"))->text().toStdString();
        return true;
    });
    EXPECT_EQ(offered, "0");
    Exported("parameter query export", numbersFile, "SELECT n, label FROM road_nums WHERE n > 0 ORDER BY n");
    EXPECT_EQ(Grid().size(), 1000u);
    SetEditor("SELECT COUNT(*) AS c FROM road_nums");
    RunFromEditor();
    Showed("after the export", "SELECT COUNT(*) AS c FROM road_nums");

    // A WITH query the builder cannot show runs as typed, is exported, and stays in the grid.
    const std::string with =
        "WITH big AS (SELECT id, amount FROM road_invoices WHERE amount > 50) SELECT id, amount FROM big ORDER BY id";
    SetEditor(with);
    RunFromBuilder();
    EXPECT_EQ(BuilderMessage().find("Invalid"), std::string::npos) << BuilderMessage();
    EXPECT_NE(BuilderMessage().find("cannot show"), std::string::npos) << BuilderMessage();
    Showed("WITH query", with);
    const std::size_t rows = Grid().size();
    EXPECT_EQ(rows, 4u);
    Exported("WITH query export", ExportResult("with.txt"), with);
    EXPECT_EQ(Grid().size(), rows);

    // Marked tables, each to its own file.
    const std::filesystem::path out = folder.Path() / "tables";
    std::filesystem::create_directories(out);
    form->SetActivePage(TMDIPage::TablesExports);
    Type("Edit3", out.string());
    Mark("road_clients");
    Mark("road_invoices");
    dialogs.MessageAnswers.push_back(MessageResult::Yes);
    Find<QAction>("XT1")->trigger();
    ASSERT_FALSE(dialogs.Messages.empty());
    EXPECT_EQ(dialogs.Messages.back().Caption, "Exports finished") << MessageTexts().back();
    dialogs.Messages.clear();
    for (const auto& entry : std::filesystem::directory_iterator(out)) {
        const std::string name = entry.path().filename().string();
        const std::string table =
            LowerCase(name).find("clients") != std::string::npos ? "road_clients" : "road_invoices";
        // A table is read in the order the server keeps it: the client is asked for the same order.
        Exported("table " + name, entry.path().string(), "SELECT * FROM " + table + " ORDER BY id");
    }
    EXPECT_EQ(exported.size(), 4u);

    CompareWithTheClient();
}

// Built-ins read from the window's text stay built-ins through an edit in the builder's grid: the cell and the
// builder's text write them bare, and the server gives for the text the rows it gives for the query written by
// hand.
TEST_P(ServerRoadTest, BuiltinsEditedInTheBuildersGridRunAsWrittenByHand) {
    ConnectWindow();
    const BuiltinRoad& road = BuiltinRoadOf(GetParam().Kind);
    for (const BuiltinEdit& edit : road.Edits) {
        form->SetActivePage(TMDIPage::Query);
        SetEditor(edit.Typed);
        form->SetActivePage(TMDIPage::WizardQuery);
        QApplication::processEvents();
        const std::string edited =
            std::string("typed: ") + edit.Typed + "\nedited: " + edit.Before + "..." + edit.After;
        if (!BuilderMessage().empty()) {
            ADD_FAILURE() << edited << "\nbuilder: " << BuilderMessage();
            continue;
        }
        auto& block = dynamic_cast<TacUnionSubQuery&>(*form->QueryBuilderModel().Query().ActiveUnionSubQuery());
        auto* grid = dynamic_cast<TacQueryBuilderSelectListControl*>(block.SelectList().GetControl(0));
        ASSERT_NE(grid, nullptr) << edited;
        const int expression = grid->ColumnIndex(slcExpression);
        test::EditAroundCell(*grid, expression, edit.Row, QString::fromUtf8(edit.Before),
                             QString::fromUtf8(edit.After));
        QApplication::processEvents();
        const std::string cell = QString::fromStdU16String(grid->GetCellText(expression, edit.Row)).toStdString();
        const std::string written = Editor();
        const std::string what = edited + "\ncell: " + cell + "\nwritten: " + written;
        EXPECT_EQ(QuotedWords(cell + "\n" + written, road.Words), std::vector<std::string>{}) << what;
        RunFocused("QueryBuilder");
        Showed(what, edit.ByHand);
    }
    CompareWithTheClient();
}

// A table of the connection's default schema or database joined with a same-named table of another one (where the
// server has another): the builder writes the default one without its prefix, keeps the other's, and the server
// gives for what it writes the rows it gives for the typed text.
TEST_P(ServerRoadTest, TheBuildersTextLeavesOutOnlyTheDefaultPrefix) {
    std::string defaultPrefix;
    switch (GetParam().Kind) {
    case ClientKind::PostgreSQL: defaultPrefix = "public"; break;
    case ClientKind::MariaDB: defaultPrefix = test::EnvironmentValue("VELMAR_MYSQL_DATABASE"); break;
    case ClientKind::SQLite: defaultPrefix = "main"; break;
    default: break;
    }
    const std::string otherPrefix = OtherDatabaseOrSchema();
    std::string text;
    if (!otherPrefix.empty()) {
        const std::string other = otherPrefix + ".road_clients";
        std::string script =
            GetParam().Kind == ClientKind::PostgreSQL ? "CREATE SCHEMA IF NOT EXISTS other_road;\n" : "";
        script += "DROP TABLE IF EXISTS " + other + ";\nCREATE TABLE " + other +
                  " (id INTEGER PRIMARY KEY, name VARCHAR(40));\nINSERT INTO " + other +
                  " VALUES (1, 'first'), (3, 'third'), (5, 'fifth');\n";
        test::RunClient(*client, script);
        text = "SELECT c.name, o.name AS other_name FROM " + defaultPrefix + ".road_clients c JOIN " + other +
               " o ON o.id = c.id ORDER BY c.id";
    } else {
        text = "SELECT c.name, i.amount FROM " + (defaultPrefix.empty() ? "" : defaultPrefix + ".") +
               "road_clients c JOIN road_invoices i ON i.client_id = c.id ORDER BY i.id";
    }
    ConnectWindow();
    SetEditor(text);
    RunFromEditor();
    Showed("editor: " + text, text);
    RunFromBuilder();
    const std::string written = LowerCase(Editor());
    Showed("builder: " + text + "\nwritten: " + written, text);
    EXPECT_EQ(Grid().size(), otherPrefix.empty() ? 7u : 2u);
    if (!defaultPrefix.empty()) {
        EXPECT_EQ(written.find(LowerCase(defaultPrefix) + ".road"), std::string::npos) << written;
    }
    if (!otherPrefix.empty()) {
        EXPECT_NE(written.find(otherPrefix + ".road_clients"), std::string::npos) << written;
    }
    CompareWithTheClient();
}

// The navigator's buttons on a result of a thousand rows, of which the grid has shown only the first: each selects
// the row it names and brings it into sight, and that row holds the client's values for it.
TEST_P(ServerRoadTest, TheNavigatorShowsTheRowItNames) {
    const std::string numbers = "SELECT n, label FROM road_nums ORDER BY n";
    ConnectWindow();
    SetEditor(numbers);
    RunFromEditor();
    Showed("navigator's query", numbers);
    auto* grid = Find<QAbstractItemView>("Grid");
    const QAbstractItemModel* model = grid->model();
    // The row the grid selects, when it is in sight: its first cell, else why not.
    const auto selected = [&]() -> std::string {
        const QModelIndex current = grid->currentIndex();
        if (!current.isValid()) return "no row selected";
        if (!grid->viewport()->rect().intersects(grid->visualRect(current)))
            return "row " + std::to_string(current.row() + 1) + " out of sight";
        return model->data(model->index(current.row(), 0)).toString().toStdString();
    };
    std::vector<std::string> seen;
    for (const char* button : {"nbLast", "nbPrior", "nbFirst", "nbNext"}) {
        Find<QAction>(button)->trigger();
        QApplication::processEvents();
        seen.push_back(selected());
    }
    CompareWithTheClient();
    const ClientRows rows = test::RunClient(*client, numbers + ";\n");
    ASSERT_EQ(rows.size(), 1000u);
    EXPECT_EQ(seen, (std::vector<std::string>{rows[999][0], rows[998][0], rows[0][0], rows[1][0]}));
}

INSTANTIATE_TEST_SUITE_P(Servers, ServerRoadTest,
                         testing::Values(RoadServer{"SQLite", ClientKind::SQLite, "SQLite", "NUMERIC(12,2)"},
                                         RoadServer{"PostgreSQL", ClientKind::PostgreSQL, "PostgreSQL",
                                                    "NUMERIC(12,2)"},
                                         RoadServer{"MariaDB", ClientKind::MariaDB, "Mysql", "DECIMAL(12,2)"},
                                         RoadServer{"Firebird", ClientKind::Firebird, "Firebird", "NUMERIC(12,2)"}),
                         [](const testing::TestParamInfo<RoadServer>& param) { return std::string(param.param.Name); });

} // namespace
} // namespace velmar
