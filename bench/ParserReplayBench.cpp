// Replay of the winning path into its construct records, as Google Benchmark cases per shape and length
// (the side-by-side table of bench/ParserBench.cpp prints its ratio to recognition).
#include "ParserShapes.h"

#include "dialects/sql92/SQL92Dialect.h"
#include "dialects/sqlite/SQLiteDialect.h"
#include "rtl/Unicode.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using namespace velmar;
using namespace velmar::bench;

void Lengths(benchmark::internal::Benchmark* b) {
    for (int n : {250, 500, 1000, 2000, 4000}) b->Arg(n);
}

void Depths(benchmark::internal::Benchmark* b) {
    for (int n : {5, 10, 20, 40, 80}) b->Arg(n);
}

// Replaying the winner of one recognized statement, again and again on the same parser: the cost a
// builder adds to recognition. The ratio to Recognize of the same shape and length should stay below 1.
void Replay(benchmark::State& state, const TacDialect& dialect, const std::function<std::string(int)>& make) {
    std::u16string text = Utf8ToUtf16(make(static_cast<int>(state.range(0))));
    std::unique_ptr<TacBaseScanner> scanner = dialect.CreateScanner();
    scanner->Tokenize(text);
    std::unique_ptr<TacBaseParser> parser = dialect.CreateParser(*scanner);
    if (!parser->Recognize(TacParseEntry::SelectStatement)) {
        state.SkipWithError("the statement was not recognized");
        return;
    }
    std::size_t records = 0;
    for (auto _ : state) {
        TacRecordView root = parser->BuildRecords();
        benchmark::DoNotOptimize(root);
        records = parser->Records().RecordCount();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * scanner->GetTokenCount());
    state.counters["tokens"] = static_cast<double>(scanner->GetTokenCount());
    state.counters["records"] = static_cast<double>(records);
}

BENCHMARK_CAPTURE(Replay, SQLite_SelectList, kSQLiteDialect, SelectList)->Apply(Lengths);
BENCHMARK_CAPTURE(Replay, SQLite_InList, kSQLiteDialect, InList)->Apply(Lengths);
BENCHMARK_CAPTURE(Replay, SQL92_InList, kSQL92Dialect, InList)->Apply(Lengths);
BENCHMARK_CAPTURE(Replay, SQLite_SubQueries, kSQLiteDialect, SubQueries)->Apply(Depths);

} // namespace

BENCHMARK_MAIN();
