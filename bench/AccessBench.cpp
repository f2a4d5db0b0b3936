// Rows per second writing a five-column SQLite table into an Access 2000 file through the Access writer
// and its Jet engine, beside the DBF writer over the same query, at 100,000 and 1,000,000 rows. The
// query reads forward only, so the peak memory of each run is the writer's own: the Access run's should
// not grow with the rows. Each run is a child process, so its peak memory is its own.
// Then the Jet engine alone: 1,000,000 rows appended to a table Access indexed (a descending index on a Long,
// in a file Access wrote) beside the same rows appended to an unindexed table of the same columns in the
// same file. New entries go into the index's pages in batches of bounded size, through a cache of bounded
// size, so the indexed run's peak stays flat.
// Last, 10 rows appended to that indexed table once it holds the 1,000,000 rows: the cost follows the rows
// appended, not the rows held.
#include "BenchExport.h"
#include "ChildProcess.h"
#include "export/DBExportToDBF.h"
#include "export/db/DBExportToAccess.h"
#include "export/db/jet/JetDatabase.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using namespace velmar;
namespace fs = std::filesystem;

// Appends rows to the table of the Access file, in the columns that table has: a Long and two texts. The keys
// are a stride through 0 .. modulus - 1, offset by first.
void AppendRows(const fs::path& path, const std::string& table, int first, int rows, int modulus) {
    auto db = TJetDatabase::Open(path.string(), "");
    if (table != "Table1") {
        TJetColumn id;
        id.Name = "CD_AGENTE";
        id.Type = TJetType::Long;
        TJetColumn name;
        name.Name = "RS_AGENTE";
        name.Size = 55;
        TJetColumn note = name;
        note.Name = "DC_AGENTE";
        db->CreateTable(table, {id, name, note});
    }
    auto appender = db->OpenAppender(table);
    for (int i = 0; i < rows; ++i)
        appender->Append({Value(static_cast<std::int32_t>(first + std::int64_t{i} * 7919 % modulus)), Value("agent"),
                          Value("row " + std::to_string(i))});
    appender->Close();
    db->Close();
}

// A fresh copy of the Access file with rows appended to one of its tables.
void CopyAndAppend(const fs::path& copy, const std::string& table, int rows) {
    fs::copy_file(fs::path(VELMAR_SOURCE_DIR) / "tests/export/db/jet/files/compIndexTestV2000.mdb", copy,
                  fs::copy_options::overwrite_existing);
    AppendRows(copy, table, 0, rows, rows);
}

} // namespace

int main() {
    const fs::path dir = fs::temp_directory_path() / ("velmar-access-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string database = (dir / "bench.db").string();
    std::printf("%9s %12s %12s %12s %10s %14s %14s\n", "rows", "mdb rows/s", "dbf rows/s", "mdb cpu s", "mdb/dbf",
                "mdb peak KiB", "dbf peak KiB");
    for (const int rows : {100000, 1000000}) {
        MakeBenchTable(database, rows);
        const Measure mdb = InChild([&] {
            TDBExportToAccess w;
            w.MSAccessVersion = avAccess2000;
            w.FileName = (dir / "out.mdb").string();
            w.TableName = "t";
            fs::remove(w.FileName);
            ExportBenchTable(w, database, true);
        });
        const Measure dbf = InChild([&] {
            TDBExportToDBF w;
            w.FileName = (dir / "out.dbf").string();
            ExportBenchTable(w, database, true);
        });
        std::printf("%9d %12.0f %12.0f %12.3f %10.2f %14ld %14ld\n", rows, rows / mdb.seconds, rows / dbf.seconds,
                    mdb.cpuSeconds, dbf.seconds / mdb.seconds, mdb.peakKiB, dbf.peakKiB);
    }
    std::printf("\n%9s %14s %14s %12s %14s %14s\n", "rows", "indexed s", "unindexed s", "ratio", "indexed KiB",
                "unindexed KiB");
    const int rows = 1000000;
    const Measure indexed = InChild([&] { CopyAndAppend(dir / "indexed.mdb", "Table1", rows); });
    const Measure plain = InChild([&] { CopyAndAppend(dir / "plain.mdb", "Plain", rows); });
    std::printf("%9d %14.2f %14.2f %12.2f %14ld %14ld\n", rows, indexed.seconds, plain.seconds,
                indexed.seconds / plain.seconds, indexed.peakKiB, plain.peakKiB);
    // Keys past those held, spread as the others are.
    const int added = 10;
    const Measure few = InChild([&] { AppendRows(dir / "indexed.mdb", "Table1", rows, added, added); });
    std::printf("\n%9s %14s %14s %14s\n", "held", "appended", "seconds", "peak KiB");
    std::printf("%9d %14d %14.3f %14ld\n", rows, added, few.seconds, few.peakKiB);
    fs::remove_all(dir);
    return 0;
}
