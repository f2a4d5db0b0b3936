// Loading a SELECT into the query builder's model and building its SQL back, at growing numbers of model
// objects: datasources, links and select items in the proportion 1 : 4 : 10. Beside each figure, the same
// text parsed into a syntax tree alone, the part of the work the model cannot avoid, and libpg_query's
// parse and deparse of it, a round trip from text to tree and back done by a peer. The growth exponent is
// the least-squares slope of log time over log size: 1 is linear, 2 quadratic. The statement with its
// statistics, which the builder makes only when asked for it, is timed apart after the text. The user and system
// time and the minor page faults of each step follow, over runs enough that memory handed back to the system
// and faulted in again shows.
#include "GrowthExponent.h"
#include "ProcessorUsage.h"

#include "dialects/universal/UniversalSyntaxProvider.h"
#include "querybuilder/QueryBuilder.h"
#include "rtl/HeapRetention.h"
#include "rtl/Unicode.h"

#include <pg_query.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace velmar;
using Clock = std::chrono::steady_clock;

struct Shape {
    int Datasources;
    int Links;
    int SelectItems;
};

Shape WithTables(int tables) { return {tables, 4 * tables, 10 * tables}; }

// A prefix and a number; built by appending, which GCC 12 does not mistake for an overlapping copy.
std::string Numbered(const char* prefix, int number) {
    std::string text(prefix);
    text += std::to_string(number);
    return text;
}

// Table t<i> joined to t<i-1> on four column pairs; the last four links stand in WHERE, the rest in ON
// clauses; the select list names columns of every table in turn.
std::string MakeQuery(const Shape& shape) {
    const int joins = shape.Datasources - 1;
    const int perJoin = (shape.Links - 4) / joins;
    std::string select = "SELECT ";
    for (int i = 0; i < shape.SelectItems; ++i) {
        if (i > 0) select += ", ";
        const int table = i % shape.Datasources;
        select += Numbered("t", table) + Numbered(".c", i / shape.Datasources);
    }
    std::string from = " FROM t0";
    for (int t = 1; t <= joins; ++t) {
        const std::string table = Numbered("t", t), previous = Numbered("t", t - 1);
        from += " INNER JOIN " + table + " ON ";
        for (int k = 0; k < perJoin; ++k) {
            const std::string column = Numbered(".k", k);
            if (k > 0) from += " AND ";
            from += table + column + " = " + previous + column;
        }
    }
    std::string where = " WHERE ";
    for (int k = 0; k < 4; ++k) {
        if (k > 0) where += " AND ";
        const std::string column = Numbered(".w", k);
        where += "t0" + column + " = " + Numbered("t", joins) + column;
    }
    return select + from + where;
}

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The wall time of each run of one step, and the processor time and faults of all its runs.
struct Step {
    std::vector<double> Walls;
    ProcessorUsage Used;

    template <typename Work>
    void Time(Work&& work) {
        const ProcessorUsage before = ProcessorUsage::OfThisThread();
        const auto start = Clock::now();
        work();
        Walls.push_back(Seconds(start));
        Used += ProcessorUsage::OfThisThread() - before;
    }
    double Wall() const { return Median(Walls); }
};

struct Timing {
    int Rounds = 0;
    Step Parse, Load, Build, Statistics, Round, PgRoundTrip;
};

// libpg_query's parse into its protobuf tree and deparse of that tree back to text; false when either fails.
bool PgRoundTrip(const std::string& sql) {
    PgQueryProtobufParseResult parsed = pg_query_parse_protobuf(sql.c_str());
    bool ok = parsed.error == nullptr;
    if (ok) {
        PgQueryDeparseResult deparsed = pg_query_deparse_protobuf(parsed.parse_tree);
        ok = deparsed.error == nullptr && deparsed.query != nullptr && deparsed.query[0] != '\0';
        pg_query_free_deparse_result(deparsed);
    }
    pg_query_free_protobuf_parse_result(parsed);
    return ok;
}

// Each run: the text parsed alone; the text loaded into a builder and its SQL built, each timed, then the builder
// freed, the three together a round; the statement with its statistics asked of a second builder the text was
// loaded into; libpg_query's round trip.
Timing Measure(const std::string& sql, int runs) {
    const std::u16string text = Utf8ToUtf16(sql);
    // The dialect the program's builder reads before a connection installs its own.
    TacUniversalSyntaxProvider universal;
    Timing timing;
    timing.Rounds = runs;
    for (int run = 0; run < runs; ++run) {
        {
            TacQueryBuilder parser(&universal);
            timing.Parse.Time([&] { parser.ParseQueryText(text); });
        }
        timing.Round.Time([&] {
            TacQueryBuilder builder(&universal);
            timing.Load.Time([&] { builder.SetQueryText(text); });
            timing.Build.Time([&] {
                if (builder.QueryText().empty()) std::fprintf(stderr, "the model built no SQL\n");
            });
        });
        {
            TacQueryBuilder builder(&universal);
            builder.SetQueryText(text);
            builder.QueryText();
            timing.Statistics.Time([&] { builder.GetQueryStatement(); });
        }
        timing.PgRoundTrip.Time([&] {
            if (!PgRoundTrip(sql)) std::fprintf(stderr, "libpg_query did not read the text back\n");
        });
    }
    return timing;
}

} // namespace

namespace {

// Rounds of one side alone, for timing each as a whole process beside the other: "builder" loads the text into a
// builder, builds its SQL and frees the builder; "pg" parses and deparses it with libpg_query.
int RunRounds(int rounds, int tables, const std::string& side) {
    const std::string sql = MakeQuery(WithTables(tables));
    if (side == "pg") {
        for (int round = 0; round < rounds; ++round)
            if (!PgRoundTrip(sql)) return 1;
        return 0;
    }
    if (side != "builder") return 2;
    const std::u16string text = Utf8ToUtf16(sql);
    TacUniversalSyntaxProvider universal;
    for (int round = 0; round < rounds; ++round) {
        TacQueryBuilder builder(&universal);
        builder.SetQueryText(text);
        if (builder.QueryText().empty()) return 1;
    }
    return 0;
}

} // namespace

// An argument limits the largest number of tables (30, 50, 100, 200 or 400; default 400). With
// "--rounds N TABLES builder|pg" only those rounds of that side run, and nothing is printed.
int main(int argc, char** argv) {
    // As the program does at its start.
    KeepFreedHeapPages();
    if (argc == 5 && std::string(argv[1]) == "--rounds")
        return RunRounds(std::atoi(argv[2]), std::atoi(argv[3]), argv[4]);
    const int largest = argc > 1 ? std::atoi(argv[1]) : 400;
    std::printf("Query builder: load a SELECT into the model and build its SQL (median of runs);\n"
                "stats = the statement with its statistics, asked for after the text;\n"
                "pg = libpg_query's parse and deparse of the same text, ratio = (load + build) / pg,\n"
                "with stats = (load + build + stats) / pg\n");
    std::printf("%12s %7s %8s %9s %10s %10s %10s %10s %10s %11s %12s %8s %11s\n", "datasources", "links", "items",
                "SQL bytes", "parse ms", "load ms", "build ms", "stats ms", "pg ms", "load/parse", "build/parse",
                "ratio", "with stats");
    std::vector<bench::SizeAndTime> loads, builds, statistics;
    std::vector<std::pair<int, Timing>> timings;
    for (int tables : {30, 50, 100, 200, 400}) {
        if (tables > largest) break;
        const Shape shape = WithTables(tables);
        const std::string sql = MakeQuery(shape);
        Timing timing = Measure(sql, tables <= 100 ? 41 : 11);
        const double parse = timing.Parse.Wall(), load = timing.Load.Wall(), build = timing.Build.Wall(),
                     stats = timing.Statistics.Wall(), pg = timing.PgRoundTrip.Wall();
        std::printf("%12d %7d %8d %9zu %10.2f %10.2f %10.2f %10.2f %10.2f %11.2f %12.2f %8.2f %11.2f\n",
                    shape.Datasources, shape.Links, shape.SelectItems, sql.size(), parse * 1e3, load * 1e3, build * 1e3,
                    stats * 1e3, pg * 1e3, load / parse, build / parse, (load + build) / pg,
                    (load + build + stats) / pg);
        loads.push_back({static_cast<double>(tables), load});
        builds.push_back({static_cast<double>(tables), build});
        statistics.push_back({static_cast<double>(tables), stats});
        timings.emplace_back(tables, std::move(timing));
    }
    std::printf("growth exponent: load %.2f, build %.2f, stats %.2f (1 is linear)\n", bench::GrowthExponent(loads),
                bench::GrowthExponent(builds), bench::GrowthExponent(statistics));
    std::printf("\nProcessor time and minor page faults per run, averaged over the runs: round = load, build and\n"
                "the builder freed; stats = the statistics asked of a loaded builder; pg = libpg_query's round trip;\n"
                "cpu/pg = user + system time of the round over libpg_query's, with stats = of the round and stats\n");
    std::printf("%12s %6s %13s %12s %12s %13s %12s %12s %10s %9s %9s %12s %12s\n", "datasources", "runs",
                "round user ms", "round sys ms", "round faults", "stats user ms", "stats sys ms", "stats faults",
                "pg user ms", "pg sys ms", "pg faults", "round cpu/pg", "with stats");
    for (const auto& [tables, timing] : timings) {
        const double runs = timing.Rounds;
        const ProcessorUsage& round = timing.Round.Used;
        const ProcessorUsage& stats = timing.Statistics.Used;
        const ProcessorUsage& pg = timing.PgRoundTrip.Used;
        const auto processor = [](const ProcessorUsage& used) { return used.User + used.System; };
        std::printf("%12d %6d %13.2f %12.2f %12.0f %13.2f %12.2f %12.0f %10.2f %9.2f %9.0f %12.2f %12.2f\n", tables,
                    timing.Rounds, round.User / runs * 1e3, round.System / runs * 1e3, round.Faults / runs,
                    stats.User / runs * 1e3, stats.System / runs * 1e3, stats.Faults / runs, pg.User / runs * 1e3,
                    pg.System / runs * 1e3, pg.Faults / runs, processor(round) / processor(pg),
                    (processor(round) + processor(stats)) / processor(pg));
    }
    return 0;
}
