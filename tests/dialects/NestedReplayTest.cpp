#include "NestingShapes.h"
#include "dialects/DialectRegistry.h"
#include "rtl/Unicode.h"
#include "sql/engine/BaseParser.h"
#include "support/RecordDump.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace velmar::test {
namespace {

std::string Calls(int n) { return "SELECT " + Repeat("abs(", n) + "a" + Repeat(")", n) + " FROM t"; }

std::string Sums(int n) { return "SELECT " + Repeat("(a + ", n) + "1" + Repeat(")", n) + " FROM t"; }

// Sub-queries whose levels begin with the form the first function gives and end with the form the second gives.
template <std::string (*Begin)(int level), std::string (*End)(int level)>
std::string Levels(int n) {
    std::string inner = "a";
    for (int level = n; level > 0; --level) inner = Begin(level) + inner + End(level);
    return "SELECT " + inner + " FROM t";
}

std::string Select(int) { return "(SELECT "; }
std::string FromT(int) { return " FROM t)"; }
// Levels that take turns between a sub-query and a call around it.
std::string SelectCall(int) { return "(SELECT abs("; }
std::string CallFromT(int) { return ") FROM t)"; }
// One level in the middle that begins otherwise, one that ends otherwise.
std::string SelectDistinctAtFive(int level) { return level == 5 ? "(SELECT DISTINCT " : "(SELECT "; }
std::string FromTWhereAtFive(int level) { return level == 5 ? " FROM t WHERE a = 1)" : " FROM t)"; }
// Ends that take turns between two forms.
std::string FromTOrU(int level) { return level % 2 == 0 ? " FROM t)" : " FROM u WHERE a = 1)"; }

// Levels around an innermost sub-query of another form.
std::string AroundAUnion(int n) {
    return "SELECT " + Repeat("(SELECT ", n) + "(SELECT a FROM t UNION SELECT b FROM u)" + Repeat(" FROM t)", n) +
           " FROM t";
}

class NestedReplayTest : public ::testing::TestWithParam<const TacDialect*> {};

// The replay of a long winner puts in copies of the records of a level of a nesting where a level replays the
// same decisions as one before it, the part before its inner level and the part after it. The records are those
// of a replay step by step: for nestings of each shape, for levels that take turns between two forms, for one
// level in the middle that begins or ends otherwise, for ends that take turns, and around an innermost level of
// another form.
TEST_P(NestedReplayTest, CopiedLevelsHoldWhatAReplayStepByStepMakes) {
    const TacDialect& dialect = *GetParam();
    std::string (*const shapes[])(int) = {Brackets,
                                          SubQueries,
                                          Cases,
                                          Calls,
                                          Sums,
                                          MinusSigns,
                                          Nots,
                                          Levels<SelectCall, CallFromT>,
                                          Levels<SelectDistinctAtFive, FromT>,
                                          Levels<Select, FromTWhereAtFive>,
                                          Levels<Select, FromTOrU>,
                                          AroundAUnion};
    int compared = 0;
    for (const auto shape : shapes) {
        for (const int n : {3, 9, 40}) {
            const std::string sql = shape(n);
            SCOPED_TRACE(sql);
            std::unique_ptr<TacBaseScanner> scanner = dialect.CreateScanner();
            scanner->Tokenize(Utf8ToUtf16(sql));
            std::unique_ptr<TacBaseParser> parser = dialect.CreateParser(*scanner);
            if (!parser->Recognize(TacParseEntry::SelectStatement)) continue;
            const auto [stepByStep, copied] = StepByStepAndCopied(*parser);
            EXPECT_EQ(copied, stepByStep);
            ++compared;
        }
    }
    // Every dialect reads brackets and function calls at least.
    EXPECT_GE(compared, 6);
}

INSTANTIATE_TEST_SUITE_P(Registry, NestedReplayTest, ::testing::ValuesIn(RegisteredDialects()),
                         [](const auto& param) { return std::string(param.param->Name()); });

} // namespace
} // namespace velmar::test
