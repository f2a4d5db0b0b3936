// Recognition time of the parser engine against statement length and nesting depth, for SQLite and SQL-92
// text, with sqlite3_prepare_v2 of the same SQLite text on a matching schema as the reference. Each
// benchmark reports tokens per second and the most paths alive in one list. Time should grow linearly
// with the argument (the length or the depth).
#include "dialects/sql92/SQL92Dialect.h"
#include "dialects/sqlite/SQLiteDialect.h"
#include "rtl/Unicode.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using namespace velmar;

std::string SelectList(int n) {
    std::string sql = "SELECT ";
    for (int i = 0; i < n; ++i) sql += (i ? ", a + " : "a + ") + std::to_string(i);
    return sql + " FROM t";
}

std::string OrChain(int n) {
    std::string sql = "SELECT a FROM t WHERE ";
    for (int i = 0; i < n; ++i) sql += (i ? " OR a = " : "a = ") + std::to_string(i);
    return sql;
}

std::string InList(int n) {
    std::string sql = "SELECT a FROM t WHERE a IN (";
    for (int i = 0; i < n; ++i) sql += (i ? ", " : "") + std::to_string(i);
    return sql + ")";
}

std::string Brackets(int depth) {
    return "SELECT " + std::string(static_cast<std::size_t>(depth), '(') + "a + 1" +
           std::string(static_cast<std::size_t>(depth), ')') + " FROM t";
}

std::string SubQueries(int depth) {
    std::string inner = "a";
    for (int i = 0; i < depth; ++i) inner = "(SELECT " + inner + " FROM t)";
    return "SELECT " + inner + " FROM t";
}

std::string FunctionCalls(int depth) {
    std::string inner = "a";
    for (int i = 0; i < depth; ++i) inner = "abs(" + inner + ")";
    return "SELECT " + inner + " FROM t";
}

void Recognize(benchmark::State& state, const TacDialect& dialect, const std::function<std::string(int)>& make) {
    std::u16string text = Utf8ToUtf16(make(static_cast<int>(state.range(0))));
    std::size_t tokens = 0;
    std::size_t peak = 0;
    for (auto _ : state) {
        std::unique_ptr<TacBaseScanner> scanner = dialect.CreateScanner();
        scanner->Tokenize(text);
        std::unique_ptr<TacBaseParser> parser = dialect.CreateParser(*scanner);
        if (!parser->Recognize(TacParseEntry::SelectStatement)) {
            state.SkipWithError("the statement was not recognized");
            return;
        }
        tokens = static_cast<std::size_t>(scanner->GetTokenCount());
        peak = parser->PeakPaths();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * tokens));
    state.counters["tokens"] = static_cast<double>(tokens);
    state.counters["paths_alive"] = static_cast<double>(peak);
}

void RecognizeSQLite(benchmark::State& state, const std::function<std::string(int)>& make) {
    Recognize(state, kSQLiteDialect, make);
}

void RecognizeSQL92(benchmark::State& state, const std::function<std::string(int)>& make) {
    Recognize(state, kSQL92Dialect, make);
}

void Prepare(benchmark::State& state, const std::function<std::string(int)>& make) {
    std::string sql = make(static_cast<int>(state.range(0)));
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_exec(db, "CREATE TABLE t (a INTEGER)", nullptr, nullptr, nullptr);
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(db));
            break;
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
}

void Lengths(benchmark::internal::Benchmark* b) {
    for (int n : {250, 500, 1000, 2000, 4000}) b->Arg(n);
}

void Depths(benchmark::internal::Benchmark* b) {
    for (int n : {5, 10, 20, 40, 80}) b->Arg(n);
}

#define VELMAR_PARSER_BENCH(shape, args)                                                                               \
    BENCHMARK_CAPTURE(RecognizeSQLite, shape, shape)->Apply(args);                                                     \
    BENCHMARK_CAPTURE(Prepare, SQLite_##shape, shape)->Apply(args);                                                    \
    BENCHMARK_CAPTURE(RecognizeSQL92, shape, shape)->Apply(args)

VELMAR_PARSER_BENCH(SelectList, Lengths);
VELMAR_PARSER_BENCH(OrChain, Lengths);
VELMAR_PARSER_BENCH(InList, Lengths);
VELMAR_PARSER_BENCH(Brackets, Depths);
VELMAR_PARSER_BENCH(SubQueries, Depths);
VELMAR_PARSER_BENCH(FunctionCalls, Depths);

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
