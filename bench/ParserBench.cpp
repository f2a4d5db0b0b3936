// The parser engine side by side with the parsers of two database servers, on the same text: the SQLite
// grammar against sqlite3_prepare_v2 on a matching schema, the SQLite and SQL-92 grammars against
// libpg_query's raw parse (the PostgreSQL grammar building its raw parse tree, no JSON or protobuf output),
// the replay of the winning path against the recognition that found it, and each generic dialect (universal,
// SQL-92, SQL:2003, SQL-89) against libpg_query on the same texts, with its syntax tree built from the winning
// path beside the recognition, and the SQLite syntax tree likewise; then the PostgreSQL grammar against
// libpg_query on the same texts and on PostgreSQL's own forms (casts, positional parameters, dollar-quoted
// and escape strings), against sqlite3_prepare_v2 where the text is common SQL, with its syntax tree where
// the PostgreSQL tree builders read the text; then the Firebird and InterBase grammars beside the embedded
// Firebird engine's prepare (which also resolves names and plans), on the same texts and on the family's own
// forms; then the SQL Server grammar beside sqlite3_prepare_v2 where the text is common SQL and beside the universal
// grammar, on the same texts and on SQL Server's own forms; then the Oracle grammar beside sqlite3_prepare_v2 and
// libpg_query where the text is common SQL, on the same texts and on Oracle's own forms, with its syntax tree; then
// the Informix grammar, which no server or parser here reads, beside the SQLite and SQL-92 grammars on the common
// shapes and beside libpg_query where PostgreSQL reads the text, on the same texts and on Informix's own forms, with its
// syntax tree; then the DB2 grammar beside sqlite3_prepare_v2 where the text is common SQL and libpg_query where
// PostgreSQL reads the text, on the same texts and on DB2's own forms, with its syntax tree; then the Access
// grammar, which no parser here reads either, beside the SQLite grammar and sqlite3_prepare_v2 on the common
// shapes in Access spelling and on Access's own forms, with its syntax tree.
// It begins with the first statement a process reads in each dialect, which also reads the dialect's grammar.
// Each figure is the median time of one call in microseconds (calls of a few microseconds timed in runs);
// ours is scanning plus recognition. A ratio above 1 means ours is slower.
#include "ChildProcess.h"
#include "ParserShapes.h"
#include "PgRawParse.h"

#include "dialects/DialectRegistry.h"
#include "dialects/access/AccessDialect.h"
#include "dialects/access/AccessSyntaxProvider.h"
#include "dialects/db2/DB2Dialect.h"
#include "dialects/db2/DB2SyntaxProvider.h"
#include "dialects/firebird/FirebirdDialect.h"
#include "dialects/firebird/FirebirdSyntaxProvider.h"
#include "dialects/informix/InformixDialect.h"
#include "dialects/informix/InformixSyntaxProvider.h"
#include "dialects/interbase/IBDialect.h"
#include "dialects/interbase/IBSyntaxProvider.h"
#include "dialects/mssql/MSSQLDialect.h"
#include "dialects/mssql/MSSQLSyntaxProvider.h"
#include "dialects/oracle/OracleDialect.h"
#include "dialects/oracle/OracleSyntaxProvider.h"
#include "dialects/postgresql/PGSQLSyntaxProvider.h"
#include "dialects/postgresql/PostgreSQLDialect.h"
#include "dialects/sql2003/SQL2003Dialect.h"
#include "dialects/sql2003/SQL2003SyntaxProvider.h"
#include "dialects/sql89/SQL89Dialect.h"
#include "dialects/sql89/SQL89SyntaxProvider.h"
#include "dialects/sql92/SQL92Dialect.h"
#include "dialects/sql92/SQL92SyntaxProvider.h"
#include "dialects/sqlite/SQLiteDialect.h"
#include "dialects/sqlite/SQLiteSyntaxProvider.h"
#include "dialects/sybase/SybaseDialect.h"
#include "dialects/sybase/SybaseSyntaxProvider.h"
#include "dialects/universal/UniversalDialect.h"
#include "dialects/universal/UniversalSyntaxProvider.h"
#include "drivers/FirebirdDriver.h"
#include "rtl/Exception.h"
#include "rtl/Unicode.h"
#include "sql/SQLContext.h"
#include "sql/tree/SubSelectStatement.h"

#include <malloc.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace velmar;
using namespace velmar::bench;

// A call shorter than this is timed in runs of kShortRun calls: a clock read on this kind of machine costs some tens
// of nanoseconds, and a call of a few hundred nanoseconds timed alone measured up to a third longer than in a run.
constexpr double kShortCallMicros = 5;
constexpr int kShortRun = 20;

// The median of enough samples to fill a fifth of a second, at least 5 and at most 201, after one call that is not
// counted; nothing when a call fails.
std::optional<double> MedianMicros(const std::function<bool()>& call) {
    const auto first = std::chrono::steady_clock::now();
    if (!call()) return std::nullopt;
    const int run = SecondsSince(first) * 1e6 < kShortCallMicros ? kShortRun : 1;
    std::vector<double> times;
    const auto begin = std::chrono::steady_clock::now();
    while (times.size() < 5 || (times.size() < 201 && SecondsSince(begin) < 0.2)) {
        const auto start = std::chrono::steady_clock::now();
        for (int k = 0; k < run; ++k)
            if (!call()) return std::nullopt;
        times.push_back(SecondsSince(start) * 1e6 / run);
    }
    std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2), times.end());
    return times[times.size() / 2];
}

struct SqliteDatabase {
    SqliteDatabase() {
        sqlite3_open(":memory:", &Db);
        sqlite3_exec(Db, "CREATE TABLE t (a INTEGER, b TEXT)", nullptr, nullptr, nullptr);
    }
    ~SqliteDatabase() { sqlite3_close(Db); }
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    bool Prepare(const std::string& sql) const {
        sqlite3_stmt* stmt = nullptr;
        const bool ok = sqlite3_prepare_v2(Db, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) == SQLITE_OK;
        sqlite3_finalize(stmt);
        return ok;
    }
    sqlite3* Db = nullptr;
};

// A copy of the embedded Firebird engine's test database (VELMAR_FB_DATABASE, which scripts/services makes) with the
// table the shapes read, opened through our driver; no engine where the variable is not set or the copy fails.
class FirebirdEngine {
public:
    FirebirdEngine() {
        const char* file = std::getenv("VELMAR_FB_DATABASE");
        if (file == nullptr || *file == 0) return;
        copy_ = std::filesystem::temp_directory_path() / ("velmar-parser-bench-" + std::to_string(getpid()) + ".fdb");
        try {
            std::filesystem::copy_file(file, copy_, std::filesystem::copy_options::overwrite_existing);
            ZConnectionSettings settings;
            settings.Protocol = "firebird-2.0";
            settings.Database = copy_.string();
            const char* user = std::getenv("VELMAR_FB_USER");
            settings.User = user != nullptr && *user != 0 ? user : "SYSDBA";
            connection_ = OpenFirebirdConnection(settings);
            connection_->Prepare("CREATE TABLE t (a INTEGER, b VARCHAR(20))")->Execute({});
            for (int i = 0; i < 64; ++i)
                connection_->Prepare("CREATE TABLE t" + std::to_string(i) + " (a INTEGER)")->Execute({});
        } catch (const std::exception& e) {
            std::printf("Firebird engine left out: %s\n", e.what());
            connection_.reset();
        }
    }
    ~FirebirdEngine() {
        connection_.reset();
        if (!copy_.empty()) std::filesystem::remove(copy_);
    }
    FirebirdEngine(const FirebirdEngine&) = delete;
    FirebirdEngine& operator=(const FirebirdEngine&) = delete;

    bool Present() const { return connection_ != nullptr; }
    // The engine's prepare: it reads the text, and also resolves its names and plans it.
    bool Prepare(const std::string& sql) const {
        try {
            connection_->Prepare(sql);
            return true;
        } catch (const Exception&) {
            return false;
        }
    }

private:
    std::filesystem::path copy_;
    std::unique_ptr<ZDriverConnection> connection_;
};

// Replay time of the winning path into its construct records; recognition alone, without the scan,
// beside it.
struct ReplayFigures {
    std::optional<double> Recognition;
    std::optional<double> Replay;
};

ReplayFigures TimeReplay(const TacDialect& dialect, const std::u16string& text) {
    std::unique_ptr<TacBaseScanner> scanner = dialect.CreateScanner();
    scanner->Tokenize(text);
    ReplayFigures figures;
    figures.Recognition =
        MedianMicros([&] { return dialect.CreateParser(*scanner)->Recognize(TacParseEntry::SelectStatement); });
    std::unique_ptr<TacBaseParser> parser = dialect.CreateParser(*scanner);
    if (!parser->Recognize(TacParseEntry::SelectStatement)) return figures;
    figures.Replay = MedianMicros([&] {
        parser->BuildRecords();
        return true;
    });
    return figures;
}

// Building a dialect's syntax tree of the winning path through its provider: its records and the nodes,
// freed again; recognition alone, without the scan, beside it. No tree time where the provider's builders
// do not read the form.
ReplayFigures TimeTreeBuilding(const TacDialect& dialect, TacBaseSyntaxProvider& provider, const std::u16string& text) {
    std::unique_ptr<TacBaseScanner> scanner = dialect.CreateScanner();
    scanner->Tokenize(text);
    ReplayFigures figures;
    figures.Recognition =
        MedianMicros([&] { return dialect.CreateParser(*scanner)->Recognize(TacParseEntry::SelectStatement); });
    std::unique_ptr<TacBaseParser> parser = dialect.CreateParser(*scanner);
    if (!parser->Recognize(TacParseEntry::SelectStatement)) return figures;
    TacBaseSQLContext context;
    context.SetSyntaxProvider(&provider);
    try {
        figures.Replay = MedianMicros(
            [&] { return static_cast<bool>(provider.BuildSelectStatement(context, parser->BuildRecords())); });
    } catch (const std::exception&) {
        figures.Replay = std::nullopt;
    }
    return figures;
}

// A generic dialect measured on the same texts as the SQLite grammar.
struct GenericDialect {
    const char* Name;
    const TacDialect& Dialect;
    TacBaseSyntaxProvider& Provider;
};

struct Shape {
    const char* Name;
    std::string Text;
    // Whether SQLite reads the text too.
    bool Common = true;
};

std::string Figure(const std::optional<double>& micros) {
    if (!micros) return "fails";
    char text[32];
    std::snprintf(text, sizeof text, *micros < 100 ? "%.1f" : "%.0f", *micros);
    return text;
}

std::string Ratio(const std::optional<double>& ours, const std::optional<double>& theirs) {
    if (!ours || !theirs || *theirs <= 0) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", *ours / *theirs);
    return text;
}

void PrintRow(const std::vector<std::string>& cells, const std::vector<int>& widths) {
    for (std::size_t i = 0; i < cells.size(); ++i) std::printf(i ? "%*s" : "%-*s", widths[i], cells[i].c_str());
    std::printf("\n");
}

// The first statement a process reads in each registered dialect, a small SELECT, each in a fresh child: reading
// the dialect's grammar and computing its tables is most of it. Processor time, the fastest of three children less
// a child that does nothing, beside SQLite's.
void PrintFirstStatements() {
    const std::u16string text = Utf8ToUtf16(SimpleSelect(0));
    const double idle = Fastest([] {}).cpuSeconds;
    std::vector<std::pair<std::string_view, double>> millis;
    std::optional<double> sqliteMillis;
    for (const TacDialect* dialect : RegisteredDialects()) {
        const Measure measure = Fastest([&] {
            if (!ScanAndRecognize(*dialect, text))
                throw std::runtime_error(std::string(dialect->Name()) + " does not read the SELECT");
        });
        millis.emplace_back(dialect->Name(), (measure.cpuSeconds - idle) * 1e3);
        if (dialect == &kSQLiteDialect) sqliteMillis = millis.back().second;
    }
    const std::vector<int> widths = {24, 10, 10};
    std::printf("First statement of a process: its dialect's grammar read and its tables computed, then one small "
                "SELECT.\n\n");
    PrintRow({"dialect", "CPU ms", "/ SQLite"}, widths);
    for (const auto& [dialect, ms] : millis) {
        char figure[32];
        std::snprintf(figure, sizeof figure, "%.1f", ms);
        PrintRow({std::string(dialect), figure, Ratio(ms, sqliteMillis)}, widths);
    }
    std::printf("\n");
    std::fflush(stdout);
}

} // namespace

int main() {
    // Large blocks from the heap and kept there, for both sides: on a virtual machine a fresh mapping per
    // call costs more in page faults than either parser spends on a megabyte of text.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    // Before any grammar is read here, so that each child reads its own.
    PrintFirstStatements();
    const std::vector<Shape> shapes = {
        {"simple SELECT", SimpleSelect(0)},
        {"IN list of 1,000", InList(1000)},
        {"10 brackets", Brackets(10)},
        {"CASE 16 deep", CaseNesting(16)},
        {"1 MB string literal", LongString(1000000)},
        {"select list of 1,000", SelectList(1000)},
        {"OR chain of 500", OrChain(500)},
        {"sub-queries 16 deep", SubQueries(16)},
        {"function calls 16 deep", FunctionCalls(16)},
    };
    const SqliteDatabase sqlite;
    TacSQL92SyntaxProvider sql92;
    TacSQL2003SyntaxProvider sql2003;
    TacSQL89SyntaxProvider sql89;
    TacUniversalSyntaxProvider universal;
    TacSQLiteSyntaxProvider sqliteProvider;
    const std::vector<GenericDialect> generic = {
        {"universal", kUniversalDialect, universal},
        {"SQL-92", kSQL92Dialect, sql92},
        {"SQL:2003", kSQL2003Dialect, sql2003},
        {"SQL-89", kSQL89Dialect, sql89},
    };
    const std::vector<int> widths = {24, 10, 10, 8, 10, 8, 10, 10, 8, 10, 8};
    std::printf("Median microseconds per call; ours = scan + recognition. Ratios are ours / theirs.\n"
                "pg raw = libpg_query's raw parse. Replay = building the winner's records, beside the recognition\n"
                "alone (no scan); tree = the records and syntax tree built and freed. Each table's grammar.\n\n");
    PrintRow(
        {"shape", "SQLite", "prepare", "ratio", "pg raw", "SQLite", "recognize", "replay", "replay", "tree", "tree"},
        widths);
    PrintRow({"", "grammar", "v2", "", "", "/ pg", "", "", "/ rec.", "", "/ rec."}, widths);
    for (const Shape& shape : shapes) {
        const std::u16string text = Utf8ToUtf16(shape.Text);
        const auto ours = MedianMicros([&] { return ScanAndRecognize(kSQLiteDialect, text); });
        const auto prepared = MedianMicros([&] { return sqlite.Prepare(shape.Text); });
        const auto pg = MedianMicros([&] { return PgRawParse(shape.Text); });
        const ReplayFigures replay = TimeReplay(kSQLiteDialect, text);
        const ReplayFigures tree = TimeTreeBuilding(kSQLiteDialect, sqliteProvider, text);
        PrintRow({shape.Name, Figure(ours), Figure(prepared), Ratio(ours, prepared), Figure(pg), Ratio(ours, pg),
                  Figure(replay.Recognition), Figure(replay.Replay), Ratio(replay.Replay, replay.Recognition),
                  Figure(tree.Replay), Ratio(tree.Replay, tree.Recognition)},
                 widths);
        std::fflush(stdout);
    }
    // The generic dialects on the same texts: scan and recognition, then the replay into records and the
    // records and syntax tree built and freed, each beside the recognition alone (no scan).
    const std::vector<int> genericWidths = {24, 10, 10, 8, 10, 10, 8, 10, 8};
    std::printf("\n");
    PrintRow({"shape", "dialect", "ours", "/ pg", "recognize", "replay", "replay", "tree", "tree"}, genericWidths);
    PrintRow({"", "", "", "", "", "", "/ rec.", "", "/ rec."}, genericWidths);
    for (const Shape& shape : shapes) {
        const std::u16string text = Utf8ToUtf16(shape.Text);
        const auto pg = MedianMicros([&] { return PgRawParse(shape.Text); });
        for (const GenericDialect& dialect : generic) {
            const auto ours = MedianMicros([&] { return ScanAndRecognize(dialect.Dialect, text); });
            const ReplayFigures replay = TimeReplay(dialect.Dialect, text);
            const ReplayFigures tree = TimeTreeBuilding(dialect.Dialect, dialect.Provider, text);
            PrintRow({shape.Name, dialect.Name, Figure(ours), Ratio(ours, pg), Figure(replay.Recognition),
                      Figure(replay.Replay), Ratio(replay.Replay, replay.Recognition), Figure(tree.Replay),
                      Ratio(tree.Replay, tree.Recognition)},
                     genericWidths);
        }
        std::fflush(stdout);
    }
    // The PostgreSQL grammar on the same texts, then on PostgreSQL's own forms: scan and recognition beside
    // libpg_query and, for common SQL, beside SQLite; then its replay and its syntax tree beside the recognition
    // alone.
    std::vector<Shape> pgShapes = shapes;
    pgShapes.push_back({"select list of 1,000 ::", CastList(1000), false});
    pgShapes.push_back({"IN list of 1,000 $n", ParameterList(1000), false});
    pgShapes.push_back({"1 MB $body$ string", DollarQuoted(1000000), false});
    pgShapes.push_back({"1 MB E'' string", EscapeString(1000000), false});
    TacPGSQLSyntaxProvider pgProvider;
    const std::vector<int> pgWidths = {24, 10, 10, 8, 10, 10, 10, 10, 8, 10, 8};
    std::printf("\nPostgreSQL grammar; tree fails = its tree builders do not read the form yet.\n\n");
    PrintRow({"shape", "PG", "pg raw", "PG", "prepare", "PG", "recognize", "replay", "replay", "tree", "tree"},
             pgWidths);
    PrintRow({"", "grammar", "", "/ pg", "v2", "/ SQLite", "", "", "/ rec.", "", "/ rec."}, pgWidths);
    for (const Shape& shape : pgShapes) {
        const std::u16string text = Utf8ToUtf16(shape.Text);
        const auto ours = MedianMicros([&] { return ScanAndRecognize(kPostgreSQLDialect, text); });
        const auto pg = MedianMicros([&] { return PgRawParse(shape.Text); });
        const auto prepared =
            shape.Common ? MedianMicros([&] { return sqlite.Prepare(shape.Text); }) : std::optional<double>();
        const ReplayFigures replay = TimeReplay(kPostgreSQLDialect, text);
        const ReplayFigures tree = TimeTreeBuilding(kPostgreSQLDialect, pgProvider, text);
        PrintRow({shape.Name, Figure(ours), Figure(pg), Ratio(ours, pg), shape.Common ? Figure(prepared) : "-",
                  Ratio(ours, prepared), Figure(replay.Recognition), Figure(replay.Replay),
                  Ratio(replay.Replay, replay.Recognition), Figure(tree.Replay), Ratio(tree.Replay, tree.Recognition)},
                 pgWidths);
        std::fflush(stdout);
    }
    // The Firebird and InterBase grammars on the same texts and on the family's own forms, beside the embedded
    // engine's prepare, which also resolves names and plans the statement: a ratio to read, not a target.
    std::vector<Shape> firebirdShapes = shapes;
    firebirdShapes.push_back({"nested IIF 16 deep", NestedIif(16), false});
    firebirdShapes.push_back({"PLAN JOIN of 64 tables", PlanJoinList(64), false});
    firebirdShapes.push_back({"UNION chain of 100", UnionChain(100), false});
    const FirebirdEngine engine;
    TacFirebirdSyntaxProvider firebirdProvider;
    TacIBSyntaxProvider ibProvider;
    struct FamilyDialect {
        const char* Name;
        const TacDialect& Dialect;
        TacBaseSyntaxProvider& Provider;
    };
    const std::vector<FamilyDialect> family = {{"Firebird", kFirebirdDialect, firebirdProvider},
                                               {"InterBase", kIBDialect, ibProvider}};
    const std::vector<int> familyWidths = {24, 10, 10, 10, 8, 10, 10, 8, 10, 8};
    std::printf("\nFirebird family; engine = the embedded Firebird engine's prepare through our driver%s.\n\n",
                engine.Present() ? "" : " (not measured: VELMAR_FB_DATABASE is not set)");
    PrintRow({"shape", "dialect", "ours", "engine", "ratio", "recognize", "replay", "replay", "tree", "tree"},
             familyWidths);
    PrintRow({"", "", "", "", "", "", "", "/ rec.", "", "/ rec."}, familyWidths);
    for (const Shape& shape : firebirdShapes) {
        const std::u16string text = Utf8ToUtf16(shape.Text);
        const auto prepared =
            engine.Present() ? MedianMicros([&] { return engine.Prepare(shape.Text); }) : std::optional<double>();
        for (const FamilyDialect& dialect : family) {
            const auto ours = MedianMicros([&] { return ScanAndRecognize(dialect.Dialect, text); });
            const ReplayFigures replay = TimeReplay(dialect.Dialect, text);
            const ReplayFigures tree = TimeTreeBuilding(dialect.Dialect, dialect.Provider, text);
            PrintRow({shape.Name, dialect.Name, Figure(ours), engine.Present() ? Figure(prepared) : "-",
                      Ratio(ours, prepared), Figure(replay.Recognition), Figure(replay.Replay),
                      Ratio(replay.Replay, replay.Recognition), Figure(tree.Replay),
                      Ratio(tree.Replay, tree.Recognition)},
                     familyWidths);
        }
        std::fflush(stdout);
    }
    // The SQL Server grammar on the same texts and on its own forms, beside SQLite where the text is common SQL and
    // beside the universal grammar, which reads SQL Server's connections where no dialect of its own does.
    std::vector<Shape> mssqlShapes = shapes;
    mssqlShapes.push_back(
        {"TOP and bracketed names", "SELECT TOP 10 PERCENT WITH TIES [a b], [c] FROM [dbo].[t] ORDER BY [c]", false});
    mssqlShapes.push_back({"table and join hints",
                           "SELECT a FROM t WITH (NOLOCK, INDEX(ix1)) INNER HASH JOIN u WITH (TABLOCK) ON u.a = t.a",
                           false});
    mssqlShapes.push_back({"calls with OVER 16 deep", NestedOverCalls(16), false});
    mssqlShapes.push_back({"CAST 16 deep", NestedCasts(16), false});
    TacMSSQLSyntaxProvider mssqlProvider;
    const std::vector<int> mssqlWidths = {24, 10, 10, 10, 10, 8, 10, 10, 8, 10, 8};
    std::printf("\nSQL Server grammar; prepare v2 only where SQLite reads the text.\n\n");
    PrintRow(
        {"shape", "MSSQL", "prepare", "MSSQL", "universal", "MSSQL", "recognize", "replay", "replay", "tree", "tree"},
        mssqlWidths);
    PrintRow({"", "grammar", "v2", "/ SQLite", "grammar", "/ univ.", "", "", "/ rec.", "", "/ rec."}, mssqlWidths);
    for (const Shape& shape : mssqlShapes) {
        const std::u16string text = Utf8ToUtf16(shape.Text);
        const auto ours = MedianMicros([&] { return ScanAndRecognize(kMSSQLDialect, text); });
        const auto prepared =
            shape.Common ? MedianMicros([&] { return sqlite.Prepare(shape.Text); }) : std::optional<double>();
        const auto universalGrammar = MedianMicros([&] { return ScanAndRecognize(kUniversalDialect, text); });
        const ReplayFigures replay = TimeReplay(kMSSQLDialect, text);
        const ReplayFigures tree = TimeTreeBuilding(kMSSQLDialect, mssqlProvider, text);
        PrintRow({shape.Name, Figure(ours), shape.Common ? Figure(prepared) : "-", Ratio(ours, prepared),
                  Figure(universalGrammar), Ratio(ours, universalGrammar), Figure(replay.Recognition),
                  Figure(replay.Replay), Ratio(replay.Replay, replay.Recognition), Figure(tree.Replay),
                  Ratio(tree.Replay, tree.Recognition)},
                 mssqlWidths);
        std::fflush(stdout);
    }
    // The Sybase grammar on the same texts and on its own forms, beside the SQL Server grammar, which reads the
    // T-SQL both servers share (a '-' where it reads no such text), and SQLite where the text is common SQL.
    std::vector<Shape> sybaseShapes = shapes;
    sybaseShapes.push_back(
        {"TOP STARTING AT", "SELECT DISTINCT TOP 10 STARTING AT 5 [a b], [c] FROM [dbo].[t]", false});
    sybaseShapes.push_back({"FIRST", "SELECT FIRST a, b FROM t ORDER BY a", false});
    sybaseShapes.push_back(
        {"IF expressions", "SELECT IF a > 0 THEN 1 ELSE IF b IS NULL THEN 2 ELSE 3 ENDIF ENDIF FROM t", false});
    sybaseShapes.push_back({"outer join *=", "SELECT t.a, u.b FROM t, u WHERE t.a *= u.a AND t.c =* u.c", false});
    sybaseShapes.push_back({"IF 16 deep", NestedIfExpressions(16), false});
    sybaseShapes.push_back({"CAST 16 deep", NestedCasts(16), false});
    TacSybaseSyntaxProvider sybaseProvider;
    std::printf("\nSybase grammar; prepare v2 only where SQLite reads the text.\n\n");
    PrintRow(
        {"shape", "Sybase", "prepare", "Sybase", "MSSQL", "Sybase", "recognize", "replay", "replay", "tree", "tree"},
        mssqlWidths);
    PrintRow({"", "grammar", "v2", "/ SQLite", "grammar", "/ MSSQL", "", "", "/ rec.", "", "/ rec."}, mssqlWidths);
    for (const Shape& shape : sybaseShapes) {
        const std::u16string text = Utf8ToUtf16(shape.Text);
        const auto ours = MedianMicros([&] { return ScanAndRecognize(kSybaseDialect, text); });
        const auto prepared =
            shape.Common ? MedianMicros([&] { return sqlite.Prepare(shape.Text); }) : std::optional<double>();
        const auto mssqlGrammar = MedianMicros([&] { return ScanAndRecognize(kMSSQLDialect, text); });
        const ReplayFigures replay = TimeReplay(kSybaseDialect, text);
        const ReplayFigures tree = TimeTreeBuilding(kSybaseDialect, sybaseProvider, text);
        PrintRow({shape.Name, Figure(ours), shape.Common ? Figure(prepared) : "-", Ratio(ours, prepared),
                  Figure(mssqlGrammar), Ratio(ours, mssqlGrammar), Figure(replay.Recognition), Figure(replay.Replay),
                  Ratio(replay.Replay, replay.Recognition), Figure(tree.Replay), Ratio(tree.Replay, tree.Recognition)},
                 mssqlWidths);
        std::fflush(stdout);
    }
    // The Oracle grammar on the same texts and on Oracle's own forms (outer-join markers, the hierarchical clause,
    // analytic calls, MODEL), beside SQLite and libpg_query where they read the text too.
    std::vector<Shape> oracleShapes = shapes;
    oracleShapes.push_back({"(+) joins of 16 tables", OuterJoinMarkers(16), false});
    oracleShapes.push_back({"CONNECT BY", ConnectBy(0), false});
    oracleShapes.push_back({"16 analytic calls", AnalyticCalls(16), true});
    oracleShapes.push_back({"MODEL with 16 rules", ModelRules(16), false});
    oracleShapes.push_back({"calls with OVER 16 deep", NestedOverCalls(16), false});
    TacOracleSyntaxProvider oracleProvider;
    const std::vector<int> oracleWidths = {24, 10, 10, 10, 10, 8, 10, 10, 8, 10, 8};
    std::printf("\nOracle grammar; prepare v2 and pg raw only where SQLite and PostgreSQL read the text.\n\n");
    PrintRow(
        {"shape", "Oracle", "prepare", "Oracle", "pg raw", "Oracle", "recognize", "replay", "replay", "tree", "tree"},
        oracleWidths);
    PrintRow({"", "grammar", "v2", "/ SQLite", "", "/ pg", "", "", "/ rec.", "", "/ rec."}, oracleWidths);
    for (const Shape& shape : oracleShapes) {
        const std::u16string text = Utf8ToUtf16(shape.Text);
        const auto ours = MedianMicros([&] { return ScanAndRecognize(kOracleDialect, text); });
        const auto prepared =
            shape.Common ? MedianMicros([&] { return sqlite.Prepare(shape.Text); }) : std::optional<double>();
        const auto pg = shape.Common ? MedianMicros([&] { return PgRawParse(shape.Text); }) : std::optional<double>();
        const ReplayFigures replay = TimeReplay(kOracleDialect, text);
        const ReplayFigures tree = TimeTreeBuilding(kOracleDialect, oracleProvider, text);
        PrintRow({shape.Name, Figure(ours), shape.Common ? Figure(prepared) : "-", Ratio(ours, prepared),
                  shape.Common ? Figure(pg) : "-", Ratio(ours, pg), Figure(replay.Recognition), Figure(replay.Replay),
                  Ratio(replay.Replay, replay.Recognition), Figure(tree.Replay), Ratio(tree.Replay, tree.Recognition)},
                 oracleWidths);
        std::fflush(stdout);
    }
    // The Informix grammar on the same texts and on its own forms (row limits, '::' casts, substrings, DATETIME
    // literals, constructors), beside the SQLite and SQL-92 grammars and libpg_query, each where it reads the text.
    std::vector<Shape> informixShapes = shapes;
    informixShapes.push_back({"SKIP and FIRST", "SELECT SKIP 10 FIRST 5 DISTINCT a, b FROM t ORDER BY a", false});
    informixShapes.push_back({"select list of 1,000 ::", CastList(1000), false});
    // SQLite reads each [1,3] as a bracketed alias: its figure there is of another reading.
    informixShapes.push_back(
        {"1,000 substrings [m,n]",
         "SELECT " + Joined(1000, ", ", [](int i) { return "c" + std::to_string(i) + "[1,3]"; }) + " FROM t", false});
    informixShapes.push_back(
        {"1,000 DATETIME literals",
         "SELECT a FROM t WHERE d IN (" +
             Joined(1000, ", ", [](int) { return std::string("DATETIME (2008-12-25 10:30) YEAR TO MINUTE"); }) + ")",
         false});
    informixShapes.push_back({"ROW, LIST and MULTISET",
                              "SELECT ROW(1, 'a'), LIST(1, 2), MULTISET(SELECT a FROM t WHERE a > 1) FROM t", false});
    informixShapes.push_back({"((SELECT ...)) 16 deep", BracketedSubQuery(16), false});
    TacInformixSyntaxProvider informixProvider;
    const std::vector<int> informixWidths = {24, 10, 10, 10, 10, 10, 10, 10, 10, 10, 8};
    std::printf("\nInformix grammar; the others only where they read the text.\n\n");
    PrintRow({"shape", "Informix", "SQLite", "Informix", "SQL-92", "Informix", "pg raw", "Informix", "recognize",
              "tree", "tree"},
             informixWidths);
    PrintRow({"", "grammar", "grammar", "/ SQLite", "grammar", "/ SQL-92", "", "/ pg", "", "", "/ rec."},
             informixWidths);
    // A figure where the call reads the text, else '-'.
    const auto figureOrDash = [](const std::optional<double>& micros) { return micros ? Figure(micros) : "-"; };
    for (const Shape& shape : informixShapes) {
        const std::u16string text = Utf8ToUtf16(shape.Text);
        const auto ours = MedianMicros([&] { return ScanAndRecognize(kInformixDialect, text); });
        const auto sqliteGrammar = MedianMicros([&] { return ScanAndRecognize(kSQLiteDialect, text); });
        const auto sql92Grammar = MedianMicros([&] { return ScanAndRecognize(kSQL92Dialect, text); });
        const auto pg = MedianMicros([&] { return PgRawParse(shape.Text); });
        const ReplayFigures tree = TimeTreeBuilding(kInformixDialect, informixProvider, text);
        PrintRow({shape.Name, Figure(ours), figureOrDash(sqliteGrammar), Ratio(ours, sqliteGrammar),
                  figureOrDash(sql92Grammar), Ratio(ours, sql92Grammar), figureOrDash(pg), Ratio(ours, pg),
                  Figure(tree.Recognition), Figure(tree.Replay), Ratio(tree.Replay, tree.Recognition)},
                 informixWidths);
        std::fflush(stdout);
    }
    // The DB2 grammar on the same texts and on its own forms (the row limit and the statement's clauses, special
    // registers, labelled durations, table functions), beside SQLite where the text is common SQL and libpg_query
    // where PostgreSQL reads it.
    std::vector<Shape> db2Shapes = shapes;
    db2Shapes.push_back({"FETCH FIRST and clauses",
                         "SELECT a, b FROM t ORDER BY a FETCH FIRST 10 ROWS ONLY FOR READ ONLY OPTIMIZE FOR 10 ROWS "
                         "WITH UR",
                         false});
    db2Shapes.push_back({"registers and durations",
                         "SELECT CURRENT DATE + 1 DAY, CURRENT TIMESTAMP - 3 HOURS, CURRENT SCHEMA FROM t", false});
    db2Shapes.push_back({"TABLE(...) and LATERAL",
                         "SELECT x.a FROM TABLE(f(1)) AS x, LATERAL (SELECT b FROM u WHERE u.a = x.a) AS y", false});
    db2Shapes.push_back({"((SELECT ...)) 16 deep", BracketedSubQuery(16), false});
    TacDB2SyntaxProvider db2Provider;
    std::printf("\nDB2 grammar; prepare v2 and pg raw only where SQLite and PostgreSQL read the text.\n\n");
    PrintRow({"shape", "DB2", "prepare", "DB2", "pg raw", "DB2", "recognize", "tree", "tree"}, oracleWidths);
    PrintRow({"", "grammar", "v2", "/ SQLite", "", "/ pg", "", "", "/ rec."}, oracleWidths);
    for (const Shape& shape : db2Shapes) {
        const std::u16string text = Utf8ToUtf16(shape.Text);
        const auto ours = MedianMicros([&] { return ScanAndRecognize(kDB2Dialect, text); });
        const auto prepared =
            shape.Common ? MedianMicros([&] { return sqlite.Prepare(shape.Text); }) : std::optional<double>();
        const auto pg = MedianMicros([&] { return PgRawParse(shape.Text); });
        const ReplayFigures tree = TimeTreeBuilding(kDB2Dialect, db2Provider, text);
        PrintRow({shape.Name, Figure(ours), figureOrDash(prepared), Ratio(ours, prepared), figureOrDash(pg),
                  Ratio(ours, pg), Figure(tree.Recognition), Figure(tree.Replay), Ratio(tree.Replay, tree.Recognition)},
                 oracleWidths);
        std::fflush(stdout);
    }

    // The Access grammar on the common shapes in Access spelling (IIf in place of CASE, which Jet lacks) and on
    // its own forms (TOP with PERCENT, DISTINCTROW, bracketed names, #dates#, '&', '!' and join groups in brackets),
    // beside the SQLite grammar and sqlite3_prepare_v2, each where it reads the text.
    std::vector<Shape> accessShapes;
    for (const Shape& shape : shapes)
        if (shape.Text != CaseNesting(16)) accessShapes.push_back(shape);
    accessShapes.push_back({"IIf 16 deep", NestedIif(16)});
    accessShapes.push_back(
        {"TOP, [names] and #date#",
         "SELECT DISTINCTROW TOP 10 PERCENT [a b], [c] FROM [t] WHERE [d] = #2024-01-31# ORDER BY [c]", false});
    accessShapes.push_back({"& chain of 1,000", AmpersandChain(1000), false});
    accessShapes.push_back({"t!a names", "SELECT t!a, t!b, [t]![c] FROM t WHERE t!a = 1", false});
    accessShapes.push_back({"join groups 16 deep", NestedJoinGroups(16), false});
    TacMSAccessSyntaxProvider accessProvider;
    const std::vector<int> accessWidths = {24, 10, 10, 10, 10, 10, 10, 10, 8};
    std::printf("\nAccess grammar; the others only where they read the text.\n\n");
    PrintRow({"shape", "Access", "SQLite", "Access", "prepare", "Access", "recognize", "tree", "tree"}, accessWidths);
    PrintRow({"", "grammar", "grammar", "/ SQLite", "v2", "/ prep.", "", "", "/ rec."}, accessWidths);
    for (const Shape& shape : accessShapes) {
        const std::u16string text = Utf8ToUtf16(shape.Text);
        const auto ours = MedianMicros([&] { return ScanAndRecognize(kAccessDialect, text); });
        const auto sqliteGrammar = MedianMicros([&] { return ScanAndRecognize(kSQLiteDialect, text); });
        const auto prepared =
            shape.Common ? MedianMicros([&] { return sqlite.Prepare(shape.Text); }) : std::optional<double>();
        const ReplayFigures tree = TimeTreeBuilding(kAccessDialect, accessProvider, text);
        PrintRow({shape.Name, Figure(ours), figureOrDash(sqliteGrammar), Ratio(ours, sqliteGrammar),
                  figureOrDash(prepared), Ratio(ours, prepared), Figure(tree.Recognition), Figure(tree.Replay),
                  Ratio(tree.Replay, tree.Recognition)},
                 accessWidths);
        std::fflush(stdout);
    }
    return 0;
}
