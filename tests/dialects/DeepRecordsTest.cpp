#include "rtl/Unicode.h"
#include "sql/Dialect.h"
#include "support/RecordDump.h"
#include "support/SmallStackThread.h"

#include "dialects/sql92/SQL92Dialect.h"
#include "dialects/sqlite/SQLiteDialect.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace velmar::test {
namespace {

// The deepest text the parser accepts nests about as many productions as its nesting limit allows, a few
// thousand. A replay, a reading or a freeing that recursed once per production would need far more than
// 64 KiB of stack for that; without recursion they need a few hundred bytes.
constexpr std::size_t kSmallStack = 64 * 1024;

struct DeepShape {
    const char* Name;
    std::function<std::string(int)> Make;
};

const DeepShape kShapes[] = {
    {"Brackets",
     [](int depth) {
         const auto n = static_cast<std::size_t>(depth);
         return "SELECT " + std::string(n, '(') + "a + 1" + std::string(n, ')') + " FROM t";
     }},
    {"SubQueries",
     [](int depth) {
         std::string inner = "a";
         for (int i = 0; i < depth; ++i) inner = "(SELECT " + inner + " FROM t)";
         return "SELECT " + inner + " FROM t";
     }},
};

struct Parse {
    std::unique_ptr<TacBaseScanner> Scanner;
    std::unique_ptr<TacBaseParser> Parser;
    bool Accepted;
};

Parse Recognize(const TacDialect& dialect, const std::string& text) {
    Parse parse{dialect.CreateScanner(), nullptr, false};
    parse.Scanner->Tokenize(Utf8ToUtf16(text));
    parse.Parser = dialect.CreateParser(*parse.Scanner);
    parse.Accepted = parse.Parser->Recognize(TacParseEntry::SelectStatement);
    return parse;
}

// The deepest nesting of the shape the parser accepts, found by bisection.
int DeepestAccepted(const TacDialect& dialect, const DeepShape& shape) {
    int accepted = 1;
    int rejected = 2;
    while (Recognize(dialect, shape.Make(rejected)).Accepted) {
        accepted = rejected;
        rejected *= 2;
    }
    while (rejected - accepted > 1) {
        const int middle = accepted + (rejected - accepted) / 2;
        (Recognize(dialect, shape.Make(middle)).Accepted ? accepted : rejected) = middle;
    }
    return accepted;
}

std::string AllTokens(const TacBaseScanner& scanner) {
    std::string text;
    for (int i = 0; i + 1 < scanner.GetTokenCount(); ++i)
        text += (i ? " " : "") + Utf16ToUtf8(scanner.GetToken(i).Text);
    return text;
}

TEST(DeepRecordsTest, DeepestTextReplaysReadsAndFreesOnASmallStack) {
    for (const TacDialect* dialect : {&kSQLiteDialect, &kSQL92Dialect}) {
        for (const DeepShape& shape : kShapes) {
            SCOPED_TRACE(std::string(dialect->Name()) + " " + shape.Name);
            const int depth = DeepestAccepted(*dialect, shape);
            // Recognition runs on this thread: its own depth is not what this test measures.
            Parse parse = Recognize(*dialect, shape.Make(depth));
            ASSERT_TRUE(parse.Accepted);
            const std::string tokens = AllTokens(*parse.Scanner);
            RunOnStackOf(kSmallStack, [&] {
                EXPECT_EQ(RecordText(parse.Parser->BuildRecords()), tokens);
                parse.Parser.reset();
            });
            EXPECT_GT(depth, 10);
        }
    }
}

} // namespace
} // namespace velmar::test
