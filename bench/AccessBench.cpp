// Rows per second writing a five-column SQLite table into an Access 2000 file through the Access writer
// and its Jet engine, beside the DBF writer over the same query, at 100,000 and 1,000,000 rows. The
// query reads forward only, so the peak memory of each run is the writer's own: the Access run's should
// not grow with the rows. Each run is a child process, so its peak memory is its own.
#include "BenchExport.h"
#include "ChildProcess.h"
#include "export/DBExportToDBF.h"
#include "export/db/DBExportToAccess.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using namespace velmar;
namespace fs = std::filesystem;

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
    fs::remove_all(dir);
    return 0;
}
