// Peak memory of the Word writer at 10,000 and 100,000 rows of a five-column SQLite table, beside the
// delimited-text writer over the same query. The query keeps its rows (the Word writer needs their
// number before the first), so both runs hold the table; what the Word run needs beyond the text run is
// the writer's own. Each run is a child process, so its peak memory is its own.
#include "BenchExport.h"
#include "ChildProcess.h"
#include "export/DBExportToText.h"
#include "export/DBExportToWord.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using namespace velmar;
namespace fs = std::filesystem;

} // namespace

int main() {
    const fs::path dir = fs::temp_directory_path() / ("velmar-word-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string database = (dir / "bench.db").string();
    std::printf("%9s %12s %14s %14s %16s\n", "rows", "word s", "word peak KiB", "text peak KiB", "word-text B/row");
    for (const int rows : {10000, 100000}) {
        MakeBenchTable(database, rows);
        const Measure word = Fastest([&] {
            TDBExportToWord w;
            w.FileName = (dir / "out.doc").string();
            w.AddTitle = true;
            ExportBenchTable(w, database, false);
        });
        const Measure text = Fastest([&] {
            TDBExportToText w;
            w.FileName = (dir / "out.csv").string();
            w.AddTitle = true;
            ExportBenchTable(w, database, false);
        });
        std::printf("%9d %12.3f %14ld %14ld %16.1f\n", rows, word.seconds, word.peakKiB, text.peakKiB,
                    static_cast<double>(word.peakKiB - text.peakKiB) * 1024 / rows);
    }
    fs::remove_all(dir);
    return 0;
}
