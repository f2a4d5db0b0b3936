#include "UniversalCases.h"

#include "dialects/universal/UNIVERSALScanner.h"
#include "dialects/universal/UniversalDialect.h"

namespace velmar::test {
namespace {

using namespace universal;

TEST(UniversalGrammarTest, GrammarIsSound) {
    const TacGrammar& grammar = kUniversalDialect.Grammar();
    EXPECT_TRUE(grammar.Problems().empty());
    EXPECT_EQ(grammar.Productions().size(), 48u);
}

TEST(UniversalGrammarTest, Statements) {
    for (const GrammarCase& c : kUniversalStatements) CheckGrammarCase(kUniversalDialect, c);
}

TEST(UniversalGrammarTest, EntryPairs) {
    for (const GrammarCase& c : kUniversalParts) CheckGrammarCase(kUniversalDialect, c);
}

// A '(' may open a condition, an expression or a sub-query, and a function's first argument may be either of
// the first two; each reading is explored on its own, so the work must still grow with the depth alone.
TEST(UniversalGrammarTest, WorkGrowsLinearlyWithBracketDepth) {
    auto wayPoints = [](const char16_t* before, const char16_t* open, int depth) {
        std::u16string text = before;
        for (int i = 0; i < depth; ++i) text += open;
        text += u"a = 1" + std::u16string(static_cast<std::size_t>(depth), u')');
        UNIVERSALScanner scanner;
        scanner.Tokenize(text);
        auto parser = kUniversalDialect.CreateParser(scanner);
        EXPECT_TRUE(parser->Recognize(TacParseEntry::SelectStatement));
        return static_cast<double>(parser->WayPointCount());
    };
    for (const auto& [before, open] : {std::pair(u"SELECT a FROM t WHERE ", u"("), std::pair(u"SELECT ", u"f(")}) {
        SCOPED_TRACE(Utf16ToUtf8(open));
        EXPECT_LT(wayPoints(before, open, 160) / wayPoints(before, open, 80), 2.5);
        EXPECT_LT(wayPoints(before, open, 80) / wayPoints(before, open, 40), 2.5);
    }
}

} // namespace
} // namespace velmar::test
