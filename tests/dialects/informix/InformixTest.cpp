#include "InformixCases.h"

#include "dialects/informix/InformixDialect.h"
#include "dialects/informix/InformixScanner.h"
#include "sql/engine/BaseParser.h"

#include <memory>

namespace velmar::test {
namespace {

TEST(InformixGrammarTest, GrammarIsSound) { ExpectSoundGrammar(kInformixDialect, 46); }

TEST(InformixGrammarTest, Statements) { CheckGrammarCases(kInformixDialect, kInformixStatements); }

TEST(InformixGrammarTest, CriteriaCells) { CheckGrammarCases(kInformixDialect, kInformixCriteria); }

// No rule reads the parser's version number, nor ConditionLeftOperand: only FullCondition changes a reading.
TEST(InformixGrammarTest, VersionAndLeftOperandFlagsChangeNothing) {
    for (const char16_t* text : {u"= TRUE", u"> 5 AND IS NULL", u"NOT LIKE 'a%'"}) {
        SCOPED_TRACE(Utf16ToUtf8(text));
        std::string trace;
        for (int version : {0, 11}) {
            for (bool leftOperand : {false, true}) {
                INFORMIXScanner scanner;
                scanner.Tokenize(text);
                std::unique_ptr<TacBaseParser> parser = kInformixDialect.CreateParser(scanner);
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
