// The SQL script writer beside `sqlite3 .dump` and the HTML writer beside `sqlite3 -html`, on the
// benchmarks' five-column table (integer, text, float, date, integer with NULLs) read through the whole
// export run over a unidirectional query, as the table page reads it. The script creates its table and
// quotes texts with the apostrophe, so that sqlite3 could read it back as it reads its own dump. Each run is
// a child process, so its peak memory is its own, and each writer runs in turn with its peer. Prints for
// each writer and its peer the wall and processor time, their ratios to the peer's, the peak memory and the
// bytes written.
#include "BenchTable.h"
#include "ChildProcess.h"
#include "export/DBExportToHTML.h"
#include "export/DBExportToSQL.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

namespace {

using namespace velmar;
namespace fs = std::filesystem;

void Export(TDBExportToCellFile& w, const std::string& database, const std::string& out) {
    BenchQuery table(database, true);
    w.FileName = out;
    w.AnimatedStatus = false;
    w.Options = {soUseFieldNameAsCaption, soColLines, soRowLines};
    w.ColumnSource = csDataSet;
    w.DataSet = &table.Query;
    w.Execute();
    if (w.Statistic.Result != erCompleted) throw std::runtime_error("export did not complete");
}

void ExportScript(const std::string& database, const std::string& out) {
    TDBExportToSQL w;
    w.TableName = std::string(1, 't'); // the bench table's name
    w.AddCreateTable = true;
    w.SQLQuote = '\'';
    Export(w, database, out);
}

void ExportHtml(const std::string& database, const std::string& out) {
    TDBExportToHTML w;
    Export(w, database, out);
}

struct Pair {
    Measure peer, writer;
};

// The peer and the writer run in turn, five times each, so that both meet the same load of a busy machine;
// the fastest run of each.
Pair Alternating(const std::function<void()>& peer, const std::function<void()>& writer) {
    Pair best{InChild(peer), InChild(writer)};
    for (int i = 0; i < 4; ++i) {
        best.peer = Faster(best.peer, InChild(peer));
        best.writer = Faster(best.writer, InChild(writer));
    }
    return best;
}

void Print(const char* name, const Measure& m, const Measure& peer, const std::string& file) {
    std::printf("%-18s %8.3f %7.2f %8.3f %7.2f %10ld %12ju\n", name, m.seconds, m.seconds / peer.seconds, m.cpuSeconds,
                m.cpuSeconds / peer.cpuSeconds, m.peakKiB, static_cast<std::uintmax_t>(fs::file_size(file)));
}

} // namespace

int main(int argc, char** argv) {
    const fs::path dir = fs::temp_directory_path() / ("velmar-script-html-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string database = (dir / "bench.db").string();
    const int counts[] = {100000, 1000000};
    for (int i = 0; i < (argc > 1 ? 1 : 2); ++i) {
        const int rows = argc > 1 ? std::atoi(argv[1]) : counts[i];
        MakeBenchTable(database, rows);
        const std::string dump = (dir / "dump.sql").string();
        const std::string script = (dir / "script.sql").string();
        const std::string sqliteHtml = (dir / "sqlite.html").string();
        const std::string ours = (dir / "ours.html").string();
        const Pair sql = Alternating(SqliteRun(dump, {database, ".dump t"}), [&] { ExportScript(database, script); });
        const Pair html = Alternating(SqliteRun(sqliteHtml, {"-html", database, "SELECT * FROM t"}),
                                      [&] { ExportHtml(database, ours); });
        std::printf("\n%d rows\n%-18s %8s %7s %8s %7s %10s %12s\n", rows, "writer", "wall s", "ratio", "cpu s", "ratio",
                    "peak KiB", "bytes");
        Print("sqlite3 .dump", sql.peer, sql.peer, dump);
        Print("SQL script", sql.writer, sql.peer, script);
        Print("sqlite3 -html", html.peer, html.peer, sqliteHtml);
        Print("HTML", html.writer, html.peer, ours);
    }
    fs::remove_all(dir);
    return 0;
}
