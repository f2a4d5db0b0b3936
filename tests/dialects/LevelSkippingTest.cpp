#include "NestingShapes.h"
#include "dialects/DialectRegistry.h"
#include "rtl/Unicode.h"
#include "sql/engine/BaseParser.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

namespace velmar::test {
namespace {

struct Outcome {
    bool Accepted = false;
    std::string Trace;
    int Unexpected = -1;
    bool TooDeep = false;
    std::size_t Runs = 0;
};

Outcome Recognize(const TacDialect& dialect, const std::string& sql, bool skipLevels) {
    std::unique_ptr<TacBaseScanner> scanner = dialect.CreateScanner();
    scanner->Tokenize(Utf8ToUtf16(sql));
    std::unique_ptr<TacBaseParser> parser = dialect.CreateParser(*scanner);
    parser->Tuning.SkipLevels = skipLevels;
    Outcome o;
    o.Accepted = parser->Recognize(TacParseEntry::SelectStatement);
    o.Runs = parser->ProductionRuns();
    if (o.Accepted) {
        o.Trace = parser->DecisionTrace();
    } else {
        o.Unexpected = parser->GetUnexpectedTokenIndex();
        o.TooDeep = parser->NestingTooDeepAt();
    }
    return o;
}

std::string Calls(int n) { return "SELECT " + Repeat("abs(", n) + "a" + Repeat(")", n) + " FROM t"; }

std::string Sums(int n) { return "SELECT " + Repeat("(a + ", n) + "1" + Repeat(")", n) + " FROM t"; }

std::string CallsInBrackets(int n) {
    return "SELECT " + Repeat("(abs(", n) + "a" + Repeat("))", n) + " FROM t WHERE a = 1";
}

// The text with the first occurrence of the piece replaced.
std::string Replaced(std::string text, const std::string& piece, const std::string& by) {
    const std::size_t at = text.find(piece);
    if (at != std::string::npos) text.replace(at, piece.size(), by);
    return text;
}

class LevelSkippingTest : public ::testing::TestWithParam<const TacDialect*> {};

// Levels of a nesting that read alike are skipped from the second or third on. Whether a text is recognized, its
// winner, and the token where a text is refused or nested too deeply are those of matching every level: for
// nestings of each shape, for texts broken inside the innermost level or after it, and past the nesting limit.
TEST_P(LevelSkippingTest, SkippingLevelsChangesNoAnswer) {
    const TacDialect& dialect = *GetParam();
    std::string (*const shapes[])(int) = {Brackets, Calls, SubQueries, Cases, Sums, CallsInBrackets};
    for (const auto shape : shapes) {
        for (const int n : {3, 12, 40}) {
            const std::string text = shape(n);
            const std::string texts[] = {text, Replaced(text, "a)", "a ,)"), Replaced(text, "a)", "a))"),
                                         Replaced(text, " FROM t", ") FROM t"), Replaced(text, "(", "(FROM ")};
            for (const std::string& sql : texts) {
                SCOPED_TRACE(sql);
                const Outcome skipping = Recognize(dialect, sql, true);
                const Outcome matching = Recognize(dialect, sql, false);
                ASSERT_EQ(skipping.Accepted, matching.Accepted);
                EXPECT_EQ(skipping.Trace, matching.Trace);
                EXPECT_EQ(skipping.Unexpected, matching.Unexpected);
                EXPECT_EQ(skipping.TooDeep, matching.TooDeep);
            }
        }
    }
    const std::string tooDeep = Calls(TacParserTuning::kDefaultNestingLimit + 20);
    const Outcome skipping = Recognize(dialect, tooDeep, true);
    const Outcome matching = Recognize(dialect, tooDeep, false);
    EXPECT_FALSE(skipping.Accepted);
    EXPECT_EQ(skipping.TooDeep, matching.TooDeep);
    EXPECT_EQ(skipping.Unexpected, matching.Unexpected);
}

// Where a bracket may follow a plain name outside a call (FIRST a (b) in the InterBase and Firebird grammars), the
// name reading of each abs( lives on beside the call, and no level of nested calls reads like the one before. Where
// an OVER clause may follow a call (SQL Server, Oracle, DB2), each call is read both as a plain call and as one OVER
// may follow, so no level is read by a lone path either. The Sybase grammar, which has no OVER, skips no level of
// nested calls either, as SQL Server's with the same name and column rules; its work per level stays the same (the
// growth test holds it linear), so skipping has nothing to save there.
bool CallsHaveTwoReadings(const TacDialect& dialect) {
    const std::string_view name = dialect.Name();
    return name == "interbase" || name == "firebird" || name == "mssql" || name == "oracle" || name == "sybase" ||
           name == "db2";
}

// Nested function calls read the same at every level but the first and the last few, in every dialect but those
// whose grammar reads each call two ways, where skipping costs nothing either.
TEST_P(LevelSkippingTest, NestedCallsAreSkipped) {
    const Outcome skipping = Recognize(*GetParam(), Calls(40), true);
    const Outcome matching = Recognize(*GetParam(), Calls(40), false);
    ASSERT_TRUE(skipping.Accepted);
    if (CallsHaveTwoReadings(*GetParam()))
        EXPECT_LE(skipping.Runs, matching.Runs);
    else
        EXPECT_LT(skipping.Runs * 2, matching.Runs);
}

INSTANTIATE_TEST_SUITE_P(Registry, LevelSkippingTest, ::testing::ValuesIn(RegisteredDialects()),
                         [](const auto& param) { return std::string(param.param->Name()); });

} // namespace
} // namespace velmar::test
