// Text exports through the program's own main window, offscreen, as a user runs them: the marked table of
// the "Tables Exports" page and the query page's result ("SELECT * FROM t"), each by the text menu command,
// with the real progress window and the user's dialogs answered by a script. Beside them the same rows
// through the export run alone (delimited text over a unidirectional query) and through the database's own
// client (`sqlite3 -csv`, psql's \copy), and the window's own cost: opened and connected, nothing exported.
// The rows are the benchmarks' table in a SQLite file and, when a server of scripts/services is reachable
// (VELMAR_PG_*), the same rows in PostgreSQL. Each run is a child process; prints for each path its wall and
// processor time, their ratios to the export run alone and to the client, its peak memory and the bytes it
// holds per row above a process that does nothing. A window path whose run at the smaller count took over a
// minute is skipped at the larger one. An argument gives a single row count (default 100,000 then 1,000,000).
#include "BenchExport.h"
#include "ChildProcess.h"
#include "app/Form2.h"
#include "app/MDIForm.h"
#include "support/DriverPackServer.h"
#include "ui/ScriptedDialogs.h"

#include <Qsci/qsciscintilla.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace velmar;
namespace fs = std::filesystem;

// A window path is not run at the larger count when its run at the smaller one took longer than this.
constexpr double SkipAfterSeconds = 60;
// A run longer than this is the finding and is not repeated.
constexpr double RunOnceOverSeconds = 20;

// Where the rows are: the SQLite file, or the schema of the PostgreSQL server that holds table t.
struct Database {
    std::string Name;
    ZConnectionSettings Settings;
    std::string Schema;

    bool OnServer() const { return Settings.Protocol != "sqlite"; }
    std::string Table() const { return Schema.empty() ? "t" : Schema + ".t"; }
};

// Replaces the child by psql on the server, running the commands given; never returns.
[[noreturn]] void ExecPsql(const ZConnectionSettings& server, const std::vector<std::string>& commands) {
    setenv("PGPASSWORD", server.Password.c_str(), 1);
    setenv("PGOPTIONS", "-c client_min_messages=warning", 1);
    const std::string port = std::to_string(server.Port);
    std::vector<const char*> argv = {"psql", "-X", "-q", "-v", "ON_ERROR_STOP=1", "-h", server.HostName.c_str()};
    argv.insert(argv.end(), {"-p", port.c_str(), "-U", server.User.c_str(), "-d", server.Database.c_str()});
    for (const std::string& command : commands) {
        argv.push_back("-c");
        argv.push_back(command.c_str());
    }
    argv.push_back(nullptr);
    execvp("psql", const_cast<char* const*>(argv.data()));
    throw std::runtime_error("cannot run psql");
}

// The benchmarks' table in the server's schema, the same rows as MakeBenchTable writes.
void MakeServerTable(const Database& db, int rows) {
    InChild([&] {
        ExecPsql(db.Settings,
                 {"DROP SCHEMA IF EXISTS " + db.Schema + " CASCADE", "CREATE SCHEMA " + db.Schema,
                  "CREATE TABLE " + db.Table() +
                      " (id integer, name text, amount double precision, day date, spare integer)",
                  "INSERT INTO " + db.Table() +
                      " SELECT i, 'customer ' || i || ', \"north\" branch', i * 1.25, make_date(2000 + i % 30, i % 12 "
                      "+ 1, i % 28 + 1), CASE WHEN i % 3 = 0 THEN NULL ELSE i % 1000 END FROM generate_series(0, " +
                      std::to_string(rows - 1) + ") i",
                  "ANALYZE " + db.Table()});
    });
}

// The database's own client writing the table to the file as CSV with a title line.
void Client(const Database& db, const std::string& out) {
    if (db.OnServer()) ExecPsql(db.Settings, {"\\copy " + db.Table() + " TO '" + out + "' CSV HEADER"});
    SqliteRun(out, {"-csv", "-header", db.Settings.Database, "SELECT * FROM t"})();
}

void ExportRunAlone(const Database& db, const std::string& out) {
    BenchQuery table(db.Settings, "SELECT * FROM " + db.Table(), true);
    TDBExportToText w;
    ConfigureCsv(w, out);
    ExportDataSet(w, table.Query);
}

// The program's main window over its own application object, connected to the database as a user connects.
class ProgramWindow {
public:
    explicit ProgramWindow(const Database& db) {
        form_.show();
        auto* type = Find<QComboBox>("ComboBox1");
        type->setCurrentText(QString::fromStdString(db.OnServer() ? "PostgreSQL" : "SQLite"));
        emit type->activated(type->currentIndex());
        Type("ip", db.Settings.HostName);
        Type("login", db.Settings.User);
        Type("password", db.Settings.Password);
        Type("schema", db.Schema);
        Type("base", db.Settings.Database);
        Type("vPorta", std::to_string(db.Settings.Port));
        Find<QToolButton>("AdvGlowButton5")->click();
        if (!form_.IsConnected()) throw std::runtime_error("not connected: " + LastMessage());
    }

    // Every listed table (the one table t) marked and written by the text command into the folder.
    void ExportMarkedTable(const std::string& folder) {
        ShowPage("AdvPage2");
        Find<QToolButton>("AdvGlowButton9")->click();
        Type("Edit3", folder);
        dialogs_.MessageAnswers.push_back(MessageResult::Yes);
        Find<QAction>("XT1")->trigger();
        ExpectCaption("Exports finished");
    }

    // The statement run from the query page by the text command, its result saved to the file.
    void ExportQueryResult(const std::string& sql, const std::string& file) {
        ShowPage("AdvPage3");
        Find<QsciScintilla>("editSQL")->setText(QString::fromStdString(sql));
        dialogs_.FileAnswers.push_back(file);
        Find<QAction>("XT1")->trigger();
        ExpectCaption("OK File");
    }

private:
    template <typename Widget>
    Widget* Find(const char* name) const {
        auto* widget = form_.findChild<Widget*>(QString::fromLatin1(name));
        if (widget == nullptr) throw std::runtime_error(std::string("the window has no ") + name);
        return widget;
    }
    void Type(const char* edit, const std::string& text) {
        Find<QLineEdit>(edit)->setText(QString::fromStdString(text));
    }
    void ShowPage(const char* page) { Find<QTabWidget>("AdvToolBarPager1")->setCurrentWidget(Find<QWidget>(page)); }
    std::string LastMessage() const { return dialogs_.Messages.empty() ? "" : dialogs_.Messages.back().Text; }
    void ExpectCaption(const std::string& caption) const {
        if (dialogs_.Messages.empty() || dialogs_.Messages.back().Caption != caption)
            throw std::runtime_error("the export did not end with \"" + caption + "\": " + LastMessage());
    }

    int argc_ = 1;
    char name_[16] = "velmar-bench";
    char* argv_[2] = {name_, nullptr};
    QApplication application_{argc_, argv_};
    test::ScriptedDialogs dialogs_;
    TForm2 about_{"/nonexistent/", [](const std::string&) {}};
    TMDIForm form_{dialogs_, about_};
};

// Lines of the file, the last one counted whether or not it ends in a line break.
long Lines(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> buffer(1 << 20);
    long lines = 0;
    char last = '\n';
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
        const auto end = buffer.begin() + in.gcount();
        lines += std::count(buffer.begin(), end, '\n');
        last = *(end - 1);
    }
    return lines + (last == '\n' ? 0 : 1);
}

// The one file the run left in the folder, checked to hold the title line and every row.
fs::path Written(const fs::path& folder, int rows) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
    if (files.size() != 1) throw std::runtime_error("the export left " + std::to_string(files.size()) + " files");
    if (Lines(files[0]) != rows + 1L)
        throw std::runtime_error(files[0].string() + " holds " + std::to_string(Lines(files[0])) + " lines, not " +
                                 std::to_string(rows + 1));
    return files[0];
}

// The paths over one database at one row count, printed together once all are measured.
class Report {
public:
    Report(const Database& db, int rows, long idleKiB) : db_(db), rows_(rows), idleKiB_(idleKiB) {}

    // Runs the path in child processes writing into an empty folder and checks the file it wrote.
    const Measure& Path(const std::string& name, const std::function<void(const fs::path& folder)>& run,
                        bool writes = true) {
        const fs::path folder = fs::temp_directory_path() / ("velmar-program-bench-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        const Measure m = Fastest([&] { run(folder); }, RunOnceOverSeconds);
        if (writes) {
            const fs::path file = Written(folder, rows_);
            if (name == ClientName()) textKiB_ = static_cast<long>(fs::file_size(file) / 1024);
        }
        fs::remove_all(folder);
        lines_.push_back({name, m, ""});
        return lines_.back().Measured;
    }

    void Skip(const std::string& name, int smallerRows, double smallerSeconds) {
        char reason[128];
        std::snprintf(reason, sizeof reason, "skipped: %d rows took %.1f s, over %.0f s", smallerRows, smallerSeconds,
                      SkipAfterSeconds);
        lines_.push_back({name, {}, reason});
    }

    std::string ClientName() const { return db_.OnServer() ? "psql \\copy" : "sqlite3 -csv"; }

    // Ratios to the export run alone and to the client; bytes per row above a process that does nothing
    // and, for the window's exports, above the window that exports nothing.
    void Print() const {
        std::printf("\n%s, %d rows, %ld KiB as text; a process that does nothing peaks at %ld KiB\n", db_.Name.c_str(),
                    rows_, textKiB_, idleKiB_);
        std::printf("%-26s %8s %8s %8s %9s %8s %9s %10s %10s %12s\n", "path", "wall s", "cpu s", "wall/run",
                    "wall/peer", "cpu/run", "cpu/peer", "peak KiB", "bytes/row", "above window");
        const Measure& client = Find(ClientName());
        const Measure& alone = Find(AloneName);
        const Measure& window = Find(WindowName);
        for (const Line& line : lines_) {
            if (!line.Skipped.empty()) {
                std::printf("%-26s %s\n", line.Name.c_str(), line.Skipped.c_str());
                continue;
            }
            const Measure& m = line.Measured;
            std::printf("%-26s %8.3f %8.3f %8.2f %9.2f %8.2f %9.2f %10ld %10.1f", line.Name.c_str(), m.seconds,
                        m.cpuSeconds, m.seconds / alone.seconds, m.seconds / client.seconds,
                        m.cpuSeconds / alone.cpuSeconds, m.cpuSeconds / client.cpuSeconds, m.peakKiB,
                        PerRow(m.peakKiB - idleKiB_));
            if (line.Name.starts_with("window, ") && line.Name != WindowName)
                std::printf(" %12.1f", PerRow(m.peakKiB - window.peakKiB));
            std::printf("\n");
        }
    }

    static constexpr const char* AloneName = "export run alone";
    static constexpr const char* WindowName = "window, nothing exported";

private:
    struct Line {
        std::string Name;
        Measure Measured;
        std::string Skipped;
    };

    const Measure& Find(const std::string& name) const {
        for (const Line& line : lines_)
            if (line.Name == name) return line.Measured;
        throw std::logic_error(name + " was not measured");
    }
    double PerRow(long kib) const { return static_cast<double>(kib) * 1024.0 / rows_; }

    const Database& db_;
    int rows_;
    long idleKiB_;
    long textKiB_ = 0;
    std::vector<Line> lines_;
};

// The window paths' wall times at the last count, by database and path.
using Previous = std::map<std::string, std::pair<int, double>>;

void MeasureDatabase(const Database& db, int rows, Previous& previous) {
    Report report(db, rows, IdleChildKiB());
    report.Path(report.ClientName(), [&](const fs::path& folder) { Client(db, (folder / "peer.csv").string()); });
    report.Path(Report::AloneName,
                [&](const fs::path& folder) { ExportRunAlone(db, (folder / "alone.csv").string()); });
    report.Path(
        Report::WindowName, [&](const fs::path&) { ProgramWindow window(db); }, false);
    const std::map<std::string, std::function<void(const fs::path&)>> windowPaths = {
        {"window, marked table", [&](const fs::path& folder) { ProgramWindow(db).ExportMarkedTable(folder.string()); }},
        {"window, query result",
         [&](const fs::path& folder) {
             ProgramWindow(db).ExportQueryResult("SELECT * FROM " + db.Table(), (folder / "result.txt").string());
         }},
    };
    for (const auto& [name, run] : windowPaths) {
        const std::string key = db.Name + "|" + name;
        if (const auto it = previous.find(key); it != previous.end() && it->second.second > SkipAfterSeconds) {
            report.Skip(name, it->second.first, it->second.second);
            continue;
        }
        previous[key] = {rows, report.Path(name, run).seconds};
    }
    report.Print();
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const fs::path dir = fs::temp_directory_path() / ("velmar-program-export-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // The window keeps its table list file in the current folder.
    fs::current_path(dir);
    std::vector<Database> databases = {{"SQLite", SQLiteFile((dir / "bench.db").string()), ""}};
    std::string whyNot;
    if (const auto server = test::DriverPackServer("PostgreSQL", dir, whyNot))
        databases.push_back({"PostgreSQL", *server, "velmar_bench"});
    else
        std::printf("%s: PostgreSQL is not measured\n", whyNot.c_str());
    std::vector<int> counts = {100000, 1000000};
    if (argc > 1) counts = {std::atoi(argv[1])};
    Previous previous;
    for (const int rows : counts) {
        for (const Database& db : databases) {
            if (db.OnServer())
                MakeServerTable(db, rows);
            else
                MakeBenchTable(db.Settings.Database, rows);
            MeasureDatabase(db, rows, previous);
            std::fflush(stdout);
        }
    }
    for (const Database& db : databases)
        if (db.OnServer()) InChild([&] { ExecPsql(db.Settings, {"DROP SCHEMA " + db.Schema + " CASCADE"}); });
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(dir);
    return 0;
}
