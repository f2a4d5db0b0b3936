#include "UniversalCases.h"

#include "dialects/universal/UniversalDialect.h"

namespace velmar::test {
namespace {

TEST(UniversalGrammarTest, GrammarIsSound) { ExpectSoundGrammar(kUniversalDialect, 48); }

TEST(UniversalGrammarTest, Statements) { CheckGrammarCases(kUniversalDialect, kUniversalStatements); }

TEST(UniversalGrammarTest, EntryPairs) { CheckGrammarCases(kUniversalDialect, kUniversalParts); }

// A '(' may open a condition, an expression or a sub-query, and a function's first argument may be either of
// the first two; each reading is explored on its own, so the work must still grow with the depth alone.
TEST(UniversalGrammarTest, WorkGrowsLinearlyWithBracketDepth) {
    auto wayPoints = [](const char16_t* before, const char16_t* open, int depth) {
        std::u16string text = before;
        for (int i = 0; i < depth; ++i) text += open;
        text += u"a = 1" + std::u16string(static_cast<std::size_t>(depth), u')');
        return RecognitionWayPoints(kUniversalDialect, text);
    };
    for (const auto& [before, open] : {std::pair(u"SELECT a FROM t WHERE ", u"("), std::pair(u"SELECT ", u"f(")}) {
        SCOPED_TRACE(Utf16ToUtf8(open));
        EXPECT_LT(wayPoints(before, open, 160) / wayPoints(before, open, 80), 2.5);
        EXPECT_LT(wayPoints(before, open, 80) / wayPoints(before, open, 40), 2.5);
    }
}

} // namespace
} // namespace velmar::test
