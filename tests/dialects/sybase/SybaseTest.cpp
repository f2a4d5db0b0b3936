#include "SybaseCases.h"

#include "dialects/sybase/SybaseDialect.h"
#include "dialects/sybase/SybaseScanner.h"
#include "sql/engine/BaseParser.h"

#include <memory>

namespace velmar::test {
namespace {

TEST(SybaseGrammarTest, GrammarIsSound) { ExpectSoundGrammar(kSybaseDialect, 52); }

TEST(SybaseGrammarTest, Statements) { CheckGrammarCases(kSybaseDialect, kSybaseStatements); }

TEST(SybaseGrammarTest, CriteriaCells) { CheckGrammarCases(kSybaseDialect, kSybaseCriteria); }

// No provider sets the parser's version number, and no rule reads it: ConditionLeftOperand neither.
TEST(SybaseGrammarTest, VersionAndLeftOperandFlagsChangeNothing) {
    for (const char16_t* text : {u"= TRUE", u"a *= b", u"> 5 AND IS NULL"}) {
        SCOPED_TRACE(Utf16ToUtf8(text));
        std::string trace;
        for (int version : {0, 9}) {
            for (bool leftOperand : {false, true}) {
                SybaseScanner scanner;
                scanner.Tokenize(text);
                std::unique_ptr<TacBaseParser> parser = kSybaseDialect.CreateParser(scanner);
                EXPECT_EQ(parser->ServerVersionNumber, 0);
                parser->ServerVersionNumber = version;
                parser->FullCondition = false;
                parser->ConditionLeftOperand = leftOperand;
                ASSERT_TRUE(parser->Recognize(TacParseEntry::SearchCondition));
                if (trace.empty()) trace = parser->DecisionTrace();
                EXPECT_EQ(parser->DecisionTrace(), trace);
            }
        }
    }
}

} // namespace
} // namespace velmar::test
