// The stack each nesting level of a statement takes in every stage of its life: recognition, the replay of the
// winning path into records, building the syntax tree, writing it back, cloning and freeing it. Each stage runs
// alone on a thread whose stack is painted before it starts; the deepest byte it changed is the stack it took.
// A level's figure is the growth from one depth to a deeper one, divided by the repeats added, so that the frames
// around the stage cancel out. Stages that go on on fresh stacks where the thread's runs short do not here: the
// painted stack is large enough for the deepest text.
#include "ParserShapes.h"

#include "dialects/mysql/MySQLDialect.h"
#include "dialects/mysql/MySQLSyntaxProvider.h"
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
#include "dialects/universal/UniversalDialect.h"
#include "dialects/universal/UniversalSyntaxProvider.h"
#include "rtl/Unicode.h"
#include "sql/SQLBuilder.h"
#include "sql/SQLContext.h"
#include "sql/tree/NodeBase.h"

#include <pthread.h>
#include <sys/mman.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmar::bench {
namespace {

constexpr std::size_t kPaintedStack = 32 << 20;
constexpr unsigned char kPaint = 0xA5;

// The bytes of stack the action took on a thread of its own.
std::size_t StackTaken(const std::function<void()>& action) {
    void* stack = mmap(nullptr, kPaintedStack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (stack == MAP_FAILED) throw std::runtime_error("no room for a painted stack");
    std::memset(stack, kPaint, kPaintedStack);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstack(&attributes, stack, kPaintedStack);
    pthread_t thread;
    const int started = pthread_create(
        &thread, &attributes,
        [](void* argument) -> void* {
            (*static_cast<const std::function<void()>*>(argument))();
            return nullptr;
        },
        const_cast<std::function<void()>*>(&action));
    pthread_attr_destroy(&attributes);
    if (started != 0) throw std::runtime_error("no thread on a painted stack");
    pthread_join(thread, nullptr);
    const auto* bytes = static_cast<const unsigned char*>(stack);
    std::size_t untouched = 0;
    while (untouched < kPaintedStack && bytes[untouched] == kPaint) ++untouched;
    munmap(stack, kPaintedStack);
    return kPaintedStack - untouched;
}

// The stack each stage took for one text.
struct StageBytes {
    std::size_t Recognize = 0;
    std::size_t Replay = 0;
    std::size_t Build = 0;
    std::size_t Write = 0;
    std::size_t Clone = 0;
    std::size_t Free = 0;
};

StageBytes MeasureStages(const TacDialect& dialect, TacBaseSyntaxProvider& provider, const std::string& sql) {
    StageBytes taken;
    std::unique_ptr<TacBaseScanner> scanner = dialect.CreateScanner();
    scanner->Tokenize(Utf8ToUtf16(sql));
    std::unique_ptr<TacBaseParser> parser = dialect.CreateParser(*scanner);
    bool accepted = false;
    taken.Recognize = StackTaken([&] { accepted = parser->Recognize(TacParseEntry::SelectStatement); });
    if (!accepted) throw std::runtime_error(std::string(dialect.Name()) + " does not accept " + sql.substr(0, 60));
    taken.Replay = StackTaken([&] { parser->BuildRecords(); });
    const TacRecordView records = parser->BuildRecords();
    TacBaseSQLContext context;
    context.SetSyntaxProvider(&provider);
    TastNodeHandle tree;
    taken.Build = StackTaken([&] { tree = provider.BuildSelectStatement(context, records); });
    TSQLBuilderFast builder;
    taken.Write = StackTaken([&] { NodeCast<TastNode>(*tree).GetSQLText(builder); });
    TastPtr<TastNodeBase> clone;
    taken.Clone = StackTaken([&] { clone = tree->Clone(context); });
    clone.reset();
    taken.Free = StackTaken([&] { tree.reset(); });
    return taken;
}

struct Dialect {
    const char* Name;
    const TacDialect& Grammar;
    TacBaseSyntaxProvider& Provider;
};

struct Shape {
    const char* Name;
    std::string (*Text)(int n);
};

std::string Figure(std::size_t deeper, std::size_t shallower, int repeats) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f",
                  (static_cast<double>(deeper) - static_cast<double>(shallower)) / static_cast<double>(repeats));
    return text;
}

} // namespace
} // namespace velmar::bench

int main() {
    using namespace velmar;
    using namespace velmar::bench;
    TacUniversalSyntaxProvider universal;
    TacSQL92SyntaxProvider sql92;
    TacSQL2003SyntaxProvider sql2003;
    TacSQL89SyntaxProvider sql89;
    TacSQLiteSyntaxProvider sqlite;
    TacPGSQLSyntaxProvider postgresql;
    TacMYSQLSyntaxProvider mysql;
    const Dialect dialects[] = {
        {"universal", kUniversalDialect, universal},
        {"SQL-92", kSQL92Dialect, sql92},
        {"SQL:2003", kSQL2003Dialect, sql2003},
        {"SQL-89", kSQL89Dialect, sql89},
        {"SQLite", kSQLiteDialect, sqlite},
        {"PostgreSQL", kPostgreSQLDialect, postgresql},
        {"MySQL", kMySQLDialect, mysql},
    };
    const Shape shapes[] = {
        {"brackets", Brackets}, {"sub-queries", SubQueries}, {"CASE", CaseNesting}, {"function calls", FunctionCalls},
        {"NOT", Nots},          {"minus signs", MinusSigns},
    };
    // Both depths stay below the nesting limit in every shape, a sub-query and a CASE opening two levels each.
    constexpr int kShallow = 60;
    constexpr int kDeep = 180;
    std::printf("Bytes of stack per repeat of the nesting construct, from %d to %d repeats.\n\n", kShallow, kDeep);
    std::printf("%-12s%-16s%10s%10s%10s%10s%10s%10s\n", "dialect", "shape", "recognize", "replay", "build", "write",
                "clone", "free");
    for (const Dialect& dialect : dialects)
        for (const Shape& shape : shapes) {
            const StageBytes shallow = MeasureStages(dialect.Grammar, dialect.Provider, shape.Text(kShallow));
            const StageBytes deep = MeasureStages(dialect.Grammar, dialect.Provider, shape.Text(kDeep));
            constexpr int kRepeats = kDeep - kShallow;
            std::printf("%-12s%-16s%10s%10s%10s%10s%10s%10s\n", dialect.Name, shape.Name,
                        Figure(deep.Recognize, shallow.Recognize, kRepeats).c_str(),
                        Figure(deep.Replay, shallow.Replay, kRepeats).c_str(),
                        Figure(deep.Build, shallow.Build, kRepeats).c_str(),
                        Figure(deep.Write, shallow.Write, kRepeats).c_str(),
                        Figure(deep.Clone, shallow.Clone, kRepeats).c_str(),
                        Figure(deep.Free, shallow.Free, kRepeats).c_str());
            std::fflush(stdout);
        }
    return 0;
}
