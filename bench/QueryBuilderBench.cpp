// Loading a SELECT into the query builder's model and building its SQL back, at growing numbers of model
// objects: datasources, links and select items in the proportion 50 : 200 : 500. Beside each figure, the
// same text parsed into a syntax tree alone, the part of the work the model cannot avoid. The growth
// exponent is the least-squares slope of log time over log size: 1 is linear, 2 quadratic.
#include "GrowthExponent.h"

#include "dialects/universal/UniversalSyntaxProvider.h"
#include "querybuilder/QueryBuilder.h"
#include "rtl/Unicode.h"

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

Shape Scaled(int factor) { return {50 * factor, 200 * factor, 500 * factor}; }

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
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

Timing Measure(const std::u16string& text, int runs) {
    // The dialect the program's builder reads before a connection installs its own.
    TacUniversalSyntaxProvider universal;
    std::vector<double> parse, load, build;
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
    }
    return {Median(parse), Median(load), Median(build)};
}

} // namespace

// An argument limits the largest multiple (1, 2, 4 or 8; default 8).
int main(int argc, char** argv) {
    const int largest = argc > 1 ? std::atoi(argv[1]) : 8;
    std::printf("Query builder: load a SELECT into the model and build its SQL (median of runs)\n");
    std::printf("%12s %7s %8s %9s %11s %11s %11s %12s %12s\n", "datasources", "links", "items", "SQL bytes", "parse ms",
                "load ms", "build ms", "load/parse", "build/parse");
    std::vector<bench::SizeAndTime> loads, builds;
    for (int factor : {1, 2, 4, 8}) {
        if (factor > largest) break;
        const Shape shape = Scaled(factor);
        const std::string sql = MakeQuery(shape);
        const Timing timing = Measure(Utf8ToUtf16(sql), factor <= 2 ? 7 : 3);
        std::printf("%12d %7d %8d %9zu %11.2f %11.2f %11.2f %12.2f %12.2f\n", shape.Datasources, shape.Links,
                    shape.SelectItems, sql.size(), timing.Parse * 1e3, timing.Load * 1e3, timing.Build * 1e3,
                    timing.Load / timing.Parse, timing.Build / timing.Parse);
        loads.push_back({static_cast<double>(factor), timing.Load});
        builds.push_back({static_cast<double>(factor), timing.Build});
    }
    std::printf("growth exponent: load %.2f, build %.2f (1 is linear)\n", bench::GrowthExponent(loads),
                bench::GrowthExponent(builds));
    return 0;
}
