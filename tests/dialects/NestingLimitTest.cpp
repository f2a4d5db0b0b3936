#include "NestingShapes.h"
#include "dialects/interbase/IBDialect.h"
#include "dialects/mysql/MySQLDialect.h"
#include "dialects/postgresql/PostgreSQLDialect.h"
#include "dialects/sql2003/SQL2003Dialect.h"
#include "dialects/sql89/SQL89Dialect.h"
#include "dialects/sql92/SQL92Dialect.h"
#include "dialects/sqlite/SQLiteDialect.h"
#include "dialects/universal/UniversalDialect.h"
#include "rtl/Unicode.h"
#include "sql/SQLError.h"
#include "support/AddressSpaceLimit.h"
#include "support/RecordDump.h"
#include "support/SmallStackThread.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

namespace velmar::test {
namespace {

struct Outcome {
    bool Accepted = false;
    bool TooDeep = false;
    std::string Trace;
    std::string Error;
};

Outcome Parse(const TacDialect& dialect, const std::string& sql) {
    std::unique_ptr<TacBaseScanner> scanner = dialect.CreateScanner();
    scanner->Tokenize(Utf8ToUtf16(sql));
    std::unique_ptr<TacBaseParser> parser = dialect.CreateParser(*scanner);
    Outcome o;
    try {
        parser->RecognizeOrRaise(TacParseEntry::SelectStatement, acQBBadSelectStatement);
        o.Accepted = true;
        o.Trace = parser->DecisionTrace();
    } catch (const EacSQLError& e) {
        o.TooDeep = parser->NestingTooDeepAt();
        o.Error = e.what();
    }
    return o;
}

// The deepest text nests a few thousand productions. Replaying its records, reading them and freeing them
// recurse nowhere, so they need a few hundred bytes of stack; a walk that recursed once per production would
// overflow 64 KiB at once.
constexpr std::size_t kRecordsStackSize = 64 * 1024;

std::string AllTokens(const TacBaseScanner& scanner) {
    std::string text;
    for (int i = 0; i + 1 < scanner.GetTokenCount(); ++i)
        text += (i ? " " : "") + Utf16ToUtf8(scanner.GetToken(i).Text);
    return text;
}

// Recognition runs on a stack of its own size: the small stack only measures the records.
void ExpectRecordsOnASmallStack(const TacDialect& dialect, const std::string& sql) {
    std::unique_ptr<TacBaseScanner> scanner = dialect.CreateScanner();
    scanner->Tokenize(Utf8ToUtf16(sql));
    std::unique_ptr<TacBaseParser> parser = dialect.CreateParser(*scanner);
    bool accepted = false;
    RunOnStackOf(kStackSize, [&] { accepted = parser->Recognize(TacParseEntry::SelectStatement); });
    ASSERT_TRUE(accepted);
    const std::string tokens = AllTokens(*scanner);
    RunOnStackOf(kRecordsStackSize, [&] {
        EXPECT_EQ(RecordText(parser->BuildRecords()), tokens);
        parser.reset();
    });
}

// Whether the dialect has the shape's construct at all: InterBase has no CASE.
bool HasShape(const TacDialect& dialect, const NestingShape& shape) { return Parse(dialect, shape.Text(1)).Accepted; }

class NestingLimitTest : public ::testing::TestWithParam<const TacDialect*> {};

// The deepest text of each shape that the limit accepts is recognized and replayed, its records are built,
// read and freed on a small stack, and one level more ends in the limit's error at the token that opens it,
// not in a crash.
TEST_P(NestingLimitTest, DeepestAcceptedTextsFitASmallStack) {
    const TacDialect& dialect = *GetParam();
    for (const NestingShape& shape : kShapes) {
        SCOPED_TRACE(shape.Name);
        if (!HasShape(dialect, shape)) continue;
        int deepest = 0;
        Outcome deepestOutcome;
        Outcome pastOutcome;
        RunOnStackOf(kStackSize, [&] {
            deepest = DeepestAccepted(dialect, shape);
            deepestOutcome = Parse(dialect, shape.Text(deepest));
            pastOutcome = Parse(dialect, shape.Text(deepest + 1));
        });
        EXPECT_TRUE(deepestOutcome.Accepted);
        EXPECT_FALSE(deepestOutcome.Trace.empty());
        EXPECT_TRUE(pastOutcome.TooDeep) << pastOutcome.Error;
        EXPECT_NE(pastOutcome.Error.find("The statement is nested too deeply at "), std::string::npos)
            << pastOutcome.Error;
        EXPECT_GE(deepest, shape.AtLeast);
        ExpectRecordsOnASmallStack(dialect, shape.Text(deepest));
    }
}

// The limit, not the thread's stack, decides how deep a text may nest: on a tiny stack, on one that runs short
// half way through the deepest text, and on the default one the same text is the deepest accepted, and one level
// more ends in the limit's error.
TEST_P(NestingLimitTest, TheSameTextsAreAcceptedOnAnyStack) {
    const TacDialect& dialect = *GetParam();
    constexpr std::size_t kStacks[] = {64 * 1024, 512 * 1024, 8 * 1024 * 1024};
    for (const NestingShape& shape : kShapes) {
        SCOPED_TRACE(shape.Name);
        if (!HasShape(dialect, shape)) continue;
        std::vector<int> deepest;
        for (const std::size_t stack : kStacks) {
            SCOPED_TRACE(stack);
            Outcome past;
            RunOnStackOf(stack, [&] {
                deepest.push_back(DeepestAccepted(dialect, shape));
                past = Parse(dialect, shape.Text(deepest.back() + 1));
            });
            EXPECT_TRUE(past.TooDeep) << past.Error;
        }
        EXPECT_EQ(deepest, std::vector<int>(std::size(kStacks), deepest.back()));
    }
}

INSTANTIATE_TEST_SUITE_P(Dialects, NestingLimitTest,
                         ::testing::Values(&kSQLiteDialect, &kSQL92Dialect, &kSQL2003Dialect, &kSQL89Dialect,
                                           &kUniversalDialect, &kPostgreSQLDialect, &kMySQLDialect, &kIBDialect),
                         [](const auto& param) { return std::string(param.param->Name()); });

struct TooDeepCase {
    const char* Name;
    std::string Text;
    const char* Error;
};

// Past the limit the error names the token where it was reached, through the language's message text.
TEST(NestingLimitTest, ErrorNamesTheTokenThatOpensTheLevelPastTheLimit) {
    const int limit = TacParserTuning::kDefaultNestingLimit;
    const TooDeepCase cases[] = {
        {"brackets", Brackets(limit + 10), "The statement is nested too deeply at (."},
        {"minus signs", MinusSigns(10000), "The statement is nested too deeply at -."},
        {"NOT", Nots(10000), "The statement is nested too deeply at NOT."},
    };
    for (const TooDeepCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Outcome o = Parse(kSQLiteDialect, c.Text);
        EXPECT_TRUE(o.TooDeep);
        EXPECT_EQ(o.Error, std::string("Invalid SELECT statement.\r\n") + c.Error);
    }
}

// Whether the deepest bracketed text the limit lets through, recognized on a small stack with too little address
// space left for a fresh one, is rejected as nested too deeply.
bool NestedTooDeeplyWithoutRoomForAFreshStack() {
    const NestingShape brackets{"brackets", Brackets, 256};
    std::unique_ptr<TacBaseScanner> scanner = kPostgreSQLDialect.CreateScanner();
    scanner->Tokenize(Utf8ToUtf16(Brackets(DeepestAccepted(kPostgreSQLDialect, brackets))));
    std::unique_ptr<TacBaseParser> parser = kPostgreSQLDialect.CreateParser(*scanner);
    LimitAddressSpaceTo(48u << 20);
    bool accepted = true;
    RunOnStackOf(kStackSize, [&] { accepted = parser->Recognize(TacParseEntry::SelectStatement); });
    return !accepted && parser->NestingTooDeepAt();
}

// Where recognition can start no thread to go on on, the text that nests too deep for the thread's own stack ends
// in the limit's error rather than overflowing it.
TEST(NestingLimitTest, WithoutRoomForAFreshStackADeepTextIsNestedTooDeeply) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory needs an unlimited address space";
#else
    EXPECT_EXIT(_exit(NestedTooDeeplyWithoutRoomForAFreshStack() ? 0 : 1), ::testing::ExitedWithCode(0), "");
#endif
}

} // namespace
} // namespace velmar::test
