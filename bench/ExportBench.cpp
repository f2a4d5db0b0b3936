// Delimited-text export of a five-column SQLite table (integer, text, float, date, integer with NULLs)
// through the whole export run, beside `sqlite3 -csv` writing the same table. Our export reads the table
// through a unidirectional read-only query, as the table page does; through a query that keeps its rows,
// handed to the run as a dataset; and through the grid's data engine over a query that keeps its rows, as
// the result grid does. Each run is a child process, so its peak memory is its own. Prints for each path
// its wall and processor time beside sqlite3's and their ratios, its peak memory and the bytes it holds
// per row, and how long the run over the query that keeps its rows takes to reach its first record. The
// unidirectional path runs once more with a desktop installed, as in the program, where the query reads its
// rows ahead on a worker thread so that a server that stops answering cannot freeze the desktop.
#include "BenchExport.h"
#include "ChildProcess.h"
#include "data/DataSource.h"
#include "export/SMEUserInterface.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

namespace {

using namespace velmar;
namespace fs = std::filesystem;

class BenchGrid : public TSMEDataGrid {
public:
    explicit BenchGrid(TDataSource& source) : source_(source) {}
    TDataSource* DataSource() const override { return &source_; }
    std::vector<TSMEGridColumn> Columns() const override {
        std::vector<TSMEGridColumn> columns;
        for (const auto& field : source_.DataSet()->Fields()) {
            TSMEGridColumn c;
            c.FieldName = c.TitleCaption = field->FieldName();
            columns.push_back(c);
        }
        return columns;
    }
    std::vector<TBookmark> SelectedRows() const override { return {}; }

private:
    TDataSource& source_;
};

// A desktop that has nothing to show: the run waits for its rows as it does in the program.
class BenchDesktop : public TSMEUserInterface {
public:
    BenchDesktop() { SetSMEUserInterface(this); }
    ~BenchDesktop() override { SetSMEUserInterface(nullptr); }
    std::unique_ptr<TSMEProgressWindow> CreateProgressWindow() override { return nullptr; }
    void ProcessMessages() override {}
    void ShowMessage(const std::string&, TSMEMessageIcon) override {}
    void SetWaitCursor(bool) override {}
};

enum class Path { Unidirectional, KeepsRows, Grid };

// Reads the table through a unidirectional query (the table page's way), through a query that keeps its
// rows, or through the grid's data engine over such a query (the result grid's way). firstRecordOnly
// cancels the run as it reaches its first record.
void Export(const std::string& database, const std::string& out, Path path, bool firstRecordOnly = false) {
    BenchQuery table(database, path == Path::Unidirectional);
    TZReadOnlyQuery& query = table.Query;
    TDataSource source;
    source.SetDataSet(&query);
    BenchGrid grid(source);
    TDBExportToText w;
    ConfigureCsv(w, out);
    ExportDataSet(w, query, path == Path::Grid ? &grid : nullptr, firstRecordOnly);
}

void PrintPath(const char* name, const Measure& m, const Measure& sqlite, long baseline, int rows) {
    std::printf("%-22s %8.3f %7.2f %8.3f %7.2f %10ld %10.1f\n", name, m.seconds, m.seconds / sqlite.seconds,
                m.cpuSeconds, m.cpuSeconds / sqlite.cpuSeconds, m.peakKiB,
                static_cast<double>(m.peakKiB - baseline) * 1024.0 / rows);
}

} // namespace

int main(int argc, char** argv) {
    const fs::path dir = fs::temp_directory_path() / ("velmar-export-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string database = (dir / "bench.db").string();
    const long baseline = IdleChildKiB();
    const int counts[] = {100000, 1000000};
    for (int i = 0; i < (argc > 1 ? 1 : 2); ++i) {
        const int rows = argc > 1 ? std::atoi(argv[1]) : counts[i];
        MakeBenchTable(database, rows);
        const std::string reference = (dir / "reference.csv").string();
        const std::string ours = (dir / "ours.csv").string();
        const Measure sqlite = Fastest(SqliteRun(reference, {"-csv", "-header", database, "SELECT * FROM t"}));
        const Measure uni = Fastest([&] { Export(database, ours, Path::Unidirectional); });
        const Measure desktop = Fastest([&] {
            BenchDesktop installed;
            Export(database, ours, Path::Unidirectional);
        });
        const std::string twoWayFile = (dir / "two-way.csv").string();
        const Measure twoWay = Fastest([&] { Export(database, twoWayFile, Path::KeepsRows); });
        const Measure firstRecord = Fastest([&] { Export(database, twoWayFile, Path::KeepsRows, true); });
        const Measure grid = Fastest([&] { Export(database, (dir / "grid.csv").string(), Path::Grid); });
        // The table's data as text, the size a reader of the rows has to hold.
        const long rawKiB = static_cast<long>(fs::file_size(reference) / 1024);
        std::printf("\n%d rows, %ld KiB as text; a process that does nothing peaks at %ld KiB\n", rows, rawKiB,
                    baseline);
        std::printf("%-22s %8s %7s %8s %7s %10s %10s\n", "path", "wall s", "ratio", "cpu s", "ratio", "peak KiB",
                    "bytes/row");
        PrintPath("sqlite3 -csv", sqlite, sqlite, baseline, rows);
        PrintPath("unidirectional query", uni, sqlite, baseline, rows);
        PrintPath("  with a desktop", desktop, sqlite, baseline, rows);
        PrintPath("query keeping rows", twoWay, sqlite, baseline, rows);
        PrintPath("grid engine", grid, sqlite, baseline, rows);
        std::printf("first record over the query keeping rows: %.3f s; grid peak / text size: %.2f\n",
                    firstRecord.seconds, static_cast<double>(grid.peakKiB - baseline) / static_cast<double>(rawKiB));
    }
    fs::remove_all(dir);
    return 0;
}
