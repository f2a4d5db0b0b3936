// Peak memory and time of one very long statement recognized and replayed into records, and recognized with
// its syntax tree built and freed, for SQLite and SQL-92 text of 1 MB and 10 MB, beside the peak of the text
// and its tokens alone (the times are the parse's, without the scan), and beside libpg_query's raw parse of the
// same text. Each run is a child process, so its peak memory is its own. Time and the memory beyond the tokens
// should grow linearly with the length. The ratios to libpg_query take the scan into our time, as its raw parse
// scans too. The user and system time and the minor page faults are those of the whole child making the tree (the
// text made, scanned, parsed, its tree built and freed) beside those of the child parsing with libpg_query: system
// time and faults show memory handed back to the system and asked for again.
#include "ChildProcess.h"
#include "PgRawParse.h"
#include "dialects/sql92/SQL92Dialect.h"
#include "dialects/sql92/SQL92SyntaxProvider.h"
#include "dialects/sqlite/SQLiteDialect.h"
#include "dialects/sqlite/SQLiteSyntaxProvider.h"
#include "rtl/HeapRetention.h"
#include "rtl/Unicode.h"
#include "sql/SQLContext.h"
#include "sql/engine/BaseParser.h"

#include <sys/mman.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using namespace velmar;

// The statement's head, then the items joined by the separator until the text has the length, then the tail.
std::string Grown(std::size_t bytes, const std::string& head, const std::string& item, const std::string& separator,
                  const std::string& tail) {
    std::string sql = head;
    for (int i = 0; sql.size() < bytes; ++i) sql += (i ? separator : "") + item + std::to_string(i);
    return sql + tail;
}

struct Shape {
    const char* Name;
    std::function<std::string(std::size_t)> Make;
};

const Shape kShapes[] = {
    {"InList", [](std::size_t n) { return Grown(n, "SELECT a FROM t WHERE a IN (", "", ", ", ")"); }},
    {"SelectList", [](std::size_t n) { return Grown(n, "SELECT ", "a + ", ", ", " FROM t"); }},
    {"OrChain", [](std::size_t n) { return Grown(n, "SELECT a FROM t WHERE ", "a = ", " OR ", ""); }},
};

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Scanned {
    Scanned(const TacDialect& dialect, const std::string& sql)
        : Text(Utf8ToUtf16(sql)), Scanner(dialect.CreateScanner()) {
        const auto start = std::chrono::steady_clock::now();
        Scanner->Tokenize(Text);
        Seconds = SecondsSince(start);
    }
    double Seconds = 0;
    std::u16string Text;
    std::unique_ptr<TacBaseScanner> Scanner;
};

} // namespace

// What a child reports besides its peak memory, in memory shared with the parent: the parent allocates
// nothing large itself, as a child's peak counts the pages of the parent's heap it shares.
struct Report {
    int Tokens;
    double ParseSeconds;
    double TreeSeconds;
    double ScanSeconds;
    // Negative where libpg_query does not read the text.
    double PgSeconds;
};

// A figure, or '-' where there is none.
std::string Figure(const char* format, double value) {
    if (value < 0) return "-";
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// An argument names the one shape to measure.
int main(int argc, char** argv) {
    const std::string only = argc > 1 ? argv[1] : "";
    // As the program does at its start.
    KeepFreedHeapPages();
    auto* report =
        static_cast<Report*>(mmap(nullptr, sizeof(Report), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    if (report == MAP_FAILED) return 1;
    std::printf("%-8s %-11s %4s %10s %10s %14s %10s %14s %14s %10s %14s %8s %8s %7s %7s %9s %7s %7s %9s %8s\n",
                "dialect", "shape", "MB", "tokens", "parse s", "parse peak KiB", "tree s", "tree peak KiB",
                "text peak KiB", "pg s", "pg peak KiB", "s / pg", "KiB / pg", "user s", "sys s", "faults", "pg user",
                "pg sys", "pg faults", "sys / pg");
    TacSQLiteSyntaxProvider sqliteProvider;
    TacSQL92SyntaxProvider sql92Provider;
    const std::pair<const TacDialect*, TacBaseSyntaxProvider*> dialects[] = {{&kSQLiteDialect, &sqliteProvider},
                                                                             {&kSQL92Dialect, &sql92Provider}};
    for (const auto& [dialect, provider] : dialects) {
        for (const Shape& shape : kShapes) {
            if (!only.empty() && only != shape.Name) continue;
            for (const std::size_t mb : {1, 10}) {
                const auto scan = [&] { return Scanned(*dialect, shape.Make(mb << 20)); };
                // Recognizes the scanned text and replays it into records: the parser, its records and the
                // seconds it took.
                const auto parse = [&](const Scanned& text, double& seconds) {
                    const auto start = std::chrono::steady_clock::now();
                    std::unique_ptr<TacBaseParser> parser = dialect->CreateParser(*text.Scanner);
                    if (!parser->Recognize(TacParseEntry::SelectStatement))
                        throw std::runtime_error("the statement was not recognized");
                    const TacRecordView records = parser->BuildRecords();
                    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                    return std::pair(std::move(parser), records);
                };
                const Measure scanned = InChild([&] { scan(); });
                const Measure parsed = InChild([&] {
                    const Scanned text = scan();
                    parse(text, report->ParseSeconds);
                    report->Tokens = text.Scanner->GetTokenCount();
                });
                const Measure built = InChild([&] {
                    const Scanned text = scan();
                    report->ScanSeconds = text.Seconds;
                    double recognized = 0;
                    const auto [parser, records] = parse(text, recognized);
                    const auto start = std::chrono::steady_clock::now();
                    TacBaseSQLContext context;
                    context.SetSyntaxProvider(provider);
                    if (!provider->BuildSelectStatement(context, records))
                        throw std::runtime_error("the syntax tree was not built");
                    report->TreeSeconds = recognized + SecondsSince(start);
                });
                const Measure pg = InChild([&] {
                    const std::string sql = shape.Make(mb << 20);
                    const auto start = std::chrono::steady_clock::now();
                    report->PgSeconds = bench::PgRawParse(sql) ? SecondsSince(start) : -1;
                });
                const bool pgRead = report->PgSeconds >= 0;
                std::printf(
                    "%-8.*s %-11s %4zu %10d %10.2f %14ld %10.2f %14ld %14ld %10s %14s %8s %8s %7.2f %7.2f %9ld %7s %7s "
                    "%9s %8s\n",
                    static_cast<int>(dialect->Name().size()), dialect->Name().data(), shape.Name, mb, report->Tokens,
                    report->ParseSeconds, parsed.peakKiB, report->TreeSeconds, built.peakKiB, scanned.peakKiB,
                    Figure("%.2f", report->PgSeconds).c_str(),
                    Figure("%.0f", pgRead ? static_cast<double>(pg.peakKiB) : -1).c_str(),
                    Figure("%.2f", pgRead ? (report->ScanSeconds + report->TreeSeconds) / report->PgSeconds : -1)
                        .c_str(),
                    Figure("%.2f", pgRead ? static_cast<double>(built.peakKiB) / static_cast<double>(pg.peakKiB) : -1)
                        .c_str(),
                    built.used.User, built.used.System, built.used.Faults,
                    Figure("%.2f", pgRead ? pg.used.User : -1).c_str(),
                    Figure("%.2f", pgRead ? pg.used.System : -1).c_str(),
                    Figure("%.0f", pgRead ? static_cast<double>(pg.used.Faults) : -1).c_str(),
                    Figure("%.2f", pgRead ? built.used.System / pg.used.System : -1).c_str());
                std::fflush(stdout);
            }
        }
    }
    return 0;
}
