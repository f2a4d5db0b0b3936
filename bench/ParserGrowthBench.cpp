// How the parser engine's time and peak memory grow with the size of a statement, per shape and dialect.
// Each size runs in a child process of its own (scan plus recognition), so that its peak resident memory
// is its own; the time is measured inside the child, after a first run that faults in the child's copies
// of the parent's memory. The growth exponent is the least-squares slope of log time over log size: 1 is
// linear, 2 quadratic. A shape stops growing once one run takes longer than its time cap, so shapes that
// are still super-linear are measured at small sizes only.
#include "ChildProcess.h"
#include "GrowthExponent.h"
#include "ParserShapes.h"

#include "dialects/access/AccessDialect.h"
#include "dialects/db2/DB2Dialect.h"
#include "dialects/firebird/FirebirdDialect.h"
#include "dialects/informix/InformixDialect.h"
#include "dialects/interbase/IBDialect.h"
#include "dialects/mssql/MSSQLDialect.h"
#include "dialects/mysql/MySQLDialect.h"
#include "dialects/oracle/OracleDialect.h"
#include "dialects/postgresql/PostgreSQLDialect.h"
#include "dialects/sql2003/SQL2003Dialect.h"
#include "dialects/sql89/SQL89Dialect.h"
#include "dialects/sql92/SQL92Dialect.h"
#include "dialects/sqlite/SQLiteDialect.h"
#include "dialects/sybase/SybaseDialect.h"
#include "dialects/universal/UniversalDialect.h"
#include "rtl/Unicode.h"

#include <malloc.h>
#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace velmar;
using namespace velmar::bench;

struct GrowthShape {
    const char* Name;
    std::string (*Make)(int);
    std::vector<int> Sizes;
    std::vector<const TacDialect*> Dialects;
    Mode How{};
    // No larger size is tried once a run takes longer than a quarter of this: the next, twice the size,
    // could take four times as long.
    double CapSeconds = 2.0;
};

const std::vector<const TacDialect*> kAll = {&kSQLiteDialect, &kSQL92Dialect, &kUniversalDialect, &kMSSQLDialect,
                                             &kSybaseDialect};
const std::vector<const TacDialect*> kFirebirdFamily = {&kFirebirdDialect, &kIBDialect};
// The shapes Oracle, Informix and DB2 are measured on beside the others: Oracle reads its calls both plainly and as
// analytic calls.
const std::vector<const TacDialect*> kAllAndOracle = {&kSQLiteDialect,   &kSQL92Dialect,  &kUniversalDialect,
                                                      &kMSSQLDialect,    &kSybaseDialect, &kOracleDialect,
                                                      &kInformixDialect, &kDB2Dialect};

// Informix's own shapes. A select item of brackets around a sub-query has two readings at every level (the
// sub-query, and an expression in brackets); a dotted name is read as a column, a call's name and a sequence; the
// numbers of a DATETIME value begin several of its forms.
std::string SubQueryItemInBrackets(int depth) {
    return "SELECT " + Repeat("(", depth) + "SELECT 1 FROM t" + Repeat(")", depth) + " FROM t";
}

std::string DottedName(int parts) { return "SELECT a" + Repeat(".a", parts) + " FROM t"; }

std::string DatetimeList(int n) {
    return "SELECT a FROM t WHERE d IN (DATETIME (2008-12-25 10:30:15.5) YEAR TO FRACTION" +
           Repeat(", DATETIME (2008-12-25 10:30:15.5) YEAR TO FRACTION", n) + ")";
}

// DB2's own shape: words that are keywords elsewhere name the columns, each with an alias, where an item could
// also end before its alias.
std::string KeywordColumnsWithAliases(int n) {
    static const char* const kWords[] = {"data", "type", "name", "value", "date"};
    return "SELECT " + Joined(n, ", ", [](int i) { return std::string(kWords[i % 5]) + " AS k" + std::to_string(i); }) +
           " FROM t";
}

// DB2's CASE with its operand in brackets, nested in THEN: CASE ( begins the CASE, never a call of a function CASE
// that another WHEN of the CASE around it could follow.
std::string BracketedOperandCaseNesting(int depth) {
    return "SELECT " + Repeat("CASE (a) WHEN 1 THEN ", depth) + "0" + Repeat(" ELSE 0 END", depth) + " FROM t";
}

// Every dialect reads nested brackets.
const std::vector<const TacDialect*> kEvery = {
    &kAccessDialect, &kDB2Dialect,   &kFirebirdDialect, &kInformixDialect,   &kIBDialect,
    &kMSSQLDialect,  &kMySQLDialect, &kOracleDialect,   &kPostgreSQLDialect, &kSQL2003Dialect,
    &kSQL89Dialect,  &kSQL92Dialect, &kSQLiteDialect,   &kSybaseDialect,     &kUniversalDialect};

// Doubling up to 128, then in steps of a quarter of that, closer at the last levels the nesting limit lets through, up
// to as many brackets as the limit has levels, which it refuses: the exponent is fitted at the deep end, where the
// engine must leave out what it leaves out in a shallow text.
std::vector<int> UpToNestingLimit() {
    std::vector<int> sizes = {8, 16, 32, 64};
    for (int n = 128; n <= 480; n += 32) sizes.push_back(n);
    sizes.insert(sizes.end(), {488, 496, TacParserTuning::kDefaultNestingLimit});
    return sizes;
}

std::vector<int> Doubling(int from, int to) {
    std::vector<int> sizes;
    for (int n = from; n <= to; n *= 2) sizes.push_back(n);
    return sizes;
}

// What the child reports through memory it shares with the parent.
struct ChildReport {
    double Seconds;
    double BaselineKiB;
    bool Recognized;
};

struct Point {
    int Size;
    double Seconds;
    long PeakKiB;
    bool Recognized;
};

// The child's own peak before the parse (the program and the text) is left out of the figure.
long PeakKiBNow() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

Point Run(const GrowthShape& shape, const TacDialect& dialect, int size) {
    auto* report = static_cast<ChildReport*>(
        mmap(nullptr, sizeof(ChildReport), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    const Measure measure = InChild([&] {
        // Large blocks from the heap and kept there, so that later runs reuse the first run's pages.
        mallopt(M_MMAP_THRESHOLD, 256 << 20);
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
        const std::u16string text = Utf8ToUtf16(shape.Make(size));
        report->BaselineKiB = static_cast<double>(PeakKiBNow());
        auto start = std::chrono::steady_clock::now();
        report->Recognized = ScanAndRecognize(dialect, text, shape.How);
        report->Seconds = SecondsSince(start);
        // Again, now in memory the first run mapped: three times at least, quick runs more often, the fastest
        // counting, as the machine may be busy.
        const auto begin = std::chrono::steady_clock::now();
        for (int i = 0; i < 50 && (i < 3 || SecondsSince(begin) < 0.2); ++i) {
            start = std::chrono::steady_clock::now();
            ScanAndRecognize(dialect, text, shape.How);
            report->Seconds = std::min(report->Seconds, SecondsSince(start));
        }
    });
    const Point point{size, report->Seconds, measure.peakKiB - static_cast<long>(report->BaselineKiB),
                      report->Recognized};
    munmap(report, sizeof(ChildReport));
    return point;
}

// Least-squares slope of log time over log size, over the recognized sizes from an eighth of the largest one on
// (of doubling sizes, the four largest): at small sizes the fixed cost of a parse hides the growth.
double GrowthExponent(const std::vector<Point>& points) {
    int largest = 0;
    for (const Point& p : points)
        if (p.Recognized) largest = std::max(largest, p.Size);
    std::vector<SizeAndTime> fitted;
    for (const Point& p : points)
        if (p.Recognized && 8 * p.Size >= largest) fitted.push_back({static_cast<double>(p.Size), p.Seconds});
    return bench::GrowthExponent(fitted);
}

void MeasureGrowth(const GrowthShape& shape, const TacDialect& dialect) {
    std::printf("%s, %s%s\n", shape.Name, std::string(dialect.Name()).c_str(),
                shape.How.FullCondition ? "" : " (criteria mode)");
    std::vector<Point> points;
    bool capped = false;
    for (int size : shape.Sizes) {
        const Point p = Run(shape, dialect, size);
        points.push_back(p);
        std::printf("  %9d  %12.1f us  %9ld KiB  %s\n", p.Size, p.Seconds * 1e6, p.PeakKiB,
                    p.Recognized ? "" : "not recognized");
        std::fflush(stdout);
        if (p.Seconds > shape.CapSeconds / 4) {
            capped = size != shape.Sizes.back();
            break;
        }
    }
    const double exponent = GrowthExponent(points);
    if (std::isnan(exponent))
        std::printf("  growth exponent: too few recognized runs\n");
    else
        std::printf("  growth exponent: %.2f%s\n", exponent,
                    capped ? " (stopped at the time cap before the largest size)" : "");
}

} // namespace

// With an argument, only the shapes whose name holds it.
int main(int argc, char** argv) {
    const std::string_view only = argc > 1 ? argv[1] : "";
    const Mode criteria{TacParseEntry::SearchCondition, false};
    const std::vector<GrowthShape> shapes = {
        {"nested brackets", Brackets, UpToNestingLimit(), kEvery},
        {"sub-queries", SubQueries, Doubling(8, 1024), kAll},
        {"function calls", FunctionCalls, Doubling(8, 1024), kAllAndOracle},
        {"CASE nesting", CaseNesting, Doubling(8, 1024), kAllAndOracle},
        {"minus signs", MinusSigns, Doubling(16, 16384), kAll},
        {"NOTs", Nots, Doubling(16, 16384), kAll},
        {"IN list (items; 10 MB of text at the top)", InList, Doubling(1000, 1024000), kAll, {}, 8.0},
        {"select list (items; 10 MB of text at the top)", SelectList, Doubling(1000, 1024000), kAll, {}, 8.0},
        {"bracketed sub-query (brackets)",
         BracketedSubQuery,
         Doubling(8, 1024),
         {&kSQL92Dialect, &kUniversalDialect, &kMSSQLDialect, &kSybaseDialect}},
        {"select list inside 128 brackets (items)", BracketedSelectList, Doubling(1, 8192), kAll},
        {"256 brackets around a sum, then = 1 (terms)", BracketedSum, Doubling(1, 16384), kAll},
        {"LIKE repeated (criteria)", LikeChain, Doubling(125, 4000), {&kSQLiteDialect}, criteria},
        {"nested IIF", NestedIif, Doubling(8, 1024), {&kFirebirdDialect}},
        {"PLAN JOIN list (tables)", PlanJoinList, Doubling(16, 16384), kFirebirdFamily},
        {"UNION chain (selects)", UnionChain, Doubling(16, 16384), kFirebirdFamily},
        {"calls with OVER", NestedOverCalls, Doubling(8, 1024), {&kMSSQLDialect, &kOracleDialect}},
        {"nested CASTs", NestedCasts, Doubling(8, 1024), {&kMSSQLDialect, &kSybaseDialect}},
        {"nested IF expressions", NestedIfExpressions, Doubling(8, 1024), {&kSybaseDialect}},
        {"PRIOR chain", PriorChain, Doubling(8, 1024), {&kOracleDialect}},
        {"MODEL rules (rules)", ModelRules, Doubling(16, 16384), {&kOracleDialect}},
        {"sub-query item in brackets (brackets)", SubQueryItemInBrackets, Doubling(8, 1024), {&kInformixDialect}},
        {"dotted name (parts)", DottedName, Doubling(16, 16384), {&kInformixDialect}},
        {"DATETIME literals in an IN list (items)", DatetimeList, Doubling(16, 16384), {&kInformixDialect}},
        {"keyword-named columns with aliases (items)", KeywordColumnsWithAliases, Doubling(16, 16384), {&kDB2Dialect}},
        {"OR chain (terms)", OrChain, Doubling(16, 16384), {&kDB2Dialect}},
        {"CASE with its operand in brackets, nested in THEN",
         BracketedOperandCaseNesting,
         Doubling(8, 1024),
         {&kDB2Dialect}},
        {"join groups in brackets (groups)", NestedJoinGroups, Doubling(8, 1024), {&kAccessDialect}},
        {"& chain (operands)", AmpersandChain, Doubling(16, 16384), {&kAccessDialect}},
        {"TRUE, NO and FALSE chain (words)", TrueNoChain, Doubling(16, 16384), {&kAccessDialect}},
        {"IN list (items)", InList, Doubling(1000, 1024000), {&kAccessDialect}, {}, 8.0},
    };
    std::printf("Scan plus recognition per size, in a child process each: time and peak memory beyond the text.\n"
                "Sizes past the nesting limit are not recognized and left out of the exponent.\n\n");
    // The grammars are read at first use: read them here, so that no child spends its time on it.
    for (const TacDialect* dialect : kEvery) ScanAndRecognize(*dialect, u"SELECT a FROM t");
    for (const GrowthShape& shape : shapes)
        if (std::string_view(shape.Name).find(only) != std::string_view::npos)
            for (const TacDialect* dialect : shape.Dialects) MeasureGrowth(shape, *dialect);
    return 0;
}
