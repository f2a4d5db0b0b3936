// Loading a SELECT into the query builder's model and building its SQL back, at growing numbers of model
// objects: datasources, links and select items in the proportion 1 : 4 : 10. Beside each figure, the same
// text parsed into a syntax tree alone, the part of the work the model cannot avoid, and libpg_query's
// parse and deparse of it, a round trip from text to tree and back done by a peer. The growth exponent is
// the least-squares slope of log time over log size: 1 is linear, 2 quadratic. The statement with its
// statistics, which the builder makes only when asked for it, is timed apart after the text.
#include "GrowthExponent.h"

#include "dialects/universal/UniversalSyntaxProvider.h"
#include "querybuilder/QueryBuilder.h"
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

struct Timing {
    double Parse = 0;
    double Load = 0;
    double Build = 0;
    double Statistics = 0;
    double PgRoundTrip = 0;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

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

Timing Measure(const std::string& sql, int runs) {
    const std::u16string text = Utf8ToUtf16(sql);
    // The dialect the program's builder reads before a connection installs its own.
    TacUniversalSyntaxProvider universal;
    std::vector<double> parse, load, build, statistics, pg;
    for (int run = 0; run < runs; ++run) {
        TacQueryBuilder parser(&universal);
        auto start = Clock::now();
        auto statement = parser.ParseQueryText(text);
        parse.push_back(Seconds(start));

        TacQueryBuilder builder(&universal);
        start = Clock::now();
        builder.SetQueryText(text);
        load.push_back(Seconds(start));
        start = Clock::now();
        const std::u16string built = builder.QueryText();
        build.push_back(Seconds(start));
        if (built.empty()) std::fprintf(stderr, "the model built no SQL\n");
        start = Clock::now();
        builder.GetQueryStatement();
        statistics.push_back(Seconds(start));

        start = Clock::now();
        if (!PgRoundTrip(sql)) std::fprintf(stderr, "libpg_query did not read the text back\n");
        pg.push_back(Seconds(start));
    }
    return {Median(parse), Median(load), Median(build), Median(statistics), Median(pg)};
}

} // namespace

// An argument limits the largest number of tables (30, 50, 100, 200 or 400; default 400).
int main(int argc, char** argv) {
    const int largest = argc > 1 ? std::atoi(argv[1]) : 400;
    std::printf("Query builder: load a SELECT into the model and build its SQL (median of runs);\n"
                "stats = the statement with its statistics, asked for after the text;\n"
                "pg = libpg_query's parse and deparse of the same text, ratio = (load + build) / pg,\n"
                "with stats = (load + build + stats) / pg\n");
    std::printf("%12s %7s %8s %9s %10s %10s %10s %10s %10s %11s %12s %8s %11s\n", "datasources", "links", "items",
                "SQL bytes", "parse ms", "load ms", "build ms", "stats ms", "pg ms", "load/parse", "build/parse",
                "ratio", "with stats");
    std::vector<bench::SizeAndTime> loads, builds, statistics;
    for (int tables : {30, 50, 100, 200, 400}) {
        if (tables > largest) break;
        const Shape shape = WithTables(tables);
        const std::string sql = MakeQuery(shape);
        const Timing timing = Measure(sql, tables <= 100 ? 7 : 3);
        std::printf("%12d %7d %8d %9zu %10.2f %10.2f %10.2f %10.2f %10.2f %11.2f %12.2f %8.2f %11.2f\n",
                    shape.Datasources, shape.Links, shape.SelectItems, sql.size(), timing.Parse * 1e3,
                    timing.Load * 1e3, timing.Build * 1e3, timing.Statistics * 1e3, timing.PgRoundTrip * 1e3,
                    timing.Load / timing.Parse, timing.Build / timing.Parse,
                    (timing.Load + timing.Build) / timing.PgRoundTrip,
                    (timing.Load + timing.Build + timing.Statistics) / timing.PgRoundTrip);
        loads.push_back({static_cast<double>(tables), timing.Load});
        builds.push_back({static_cast<double>(tables), timing.Build});
        statistics.push_back({static_cast<double>(tables), timing.Statistics});
    }
    std::printf("growth exponent: load %.2f, build %.2f, stats %.2f (1 is linear)\n", bench::GrowthExponent(loads),
                bench::GrowthExponent(builds), bench::GrowthExponent(statistics));
    return 0;
}
