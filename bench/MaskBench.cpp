// Wildcard masks against growing names, beside SQLite's LIKE on the same pairs. The hard case is a mask of
// many any-run wildcards that nearly matches: its time should grow with the name's length times the mask's,
// as LIKE's does, not with a power of the name's length.
#include "rtl/Unicode.h"
#include "sql/metadata/Mask.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

namespace {

using namespace velmar;

const std::u16string kNearMiss = u"%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%b";

void Lengths(benchmark::internal::Benchmark* b) {
    for (int n : {32, 128, 512, 2048}) b->Arg(n);
}

void Mask(benchmark::State& state) {
    const std::u16string text(static_cast<std::size_t>(state.range(0)), u'a');
    const TMask mask(kNearMiss, u'_', u'%');
    for (auto _ : state) benchmark::DoNotOptimize(mask.Matches(text, true));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void SQLiteLike(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_exec(db, "PRAGMA case_sensitive_like = ON", nullptr, nullptr, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "select ?1 like ?2", -1, &statement, nullptr);
    const std::string text(static_cast<std::size_t>(state.range(0)), 'a');
    const std::string pattern = Utf16ToUtf8(kNearMiss);
    sqlite3_bind_text(statement, 1, text.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(statement, 2, pattern.c_str(), -1, SQLITE_STATIC);
    for (auto _ : state) {
        sqlite3_step(statement);
        benchmark::DoNotOptimize(sqlite3_column_int(statement, 0));
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

BENCHMARK(Mask)->Apply(Lengths);
BENCHMARK(SQLiteLike)->Apply(Lengths);

} // namespace

BENCHMARK_MAIN();
