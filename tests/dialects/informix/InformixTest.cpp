#include "InformixCases.h"

#include "dialects/informix/InformixDialect.h"

namespace velmar::test {
namespace {

TEST(InformixGrammarTest, GrammarIsSound) { ExpectSoundGrammar(kInformixDialect, 46); }

TEST(InformixGrammarTest, Statements) { CheckGrammarCases(kInformixDialect, kInformixStatements); }

TEST(InformixGrammarTest, CriteriaCells) { CheckGrammarCases(kInformixDialect, kInformixCriteria); }

// No rule reads the parser's version number, nor ConditionLeftOperand: only FullCondition changes a reading.
TEST(InformixGrammarTest, VersionAndLeftOperandFlagsChangeNothing) {
    ExpectVersionAndLeftOperandChangeNothing(kInformixDialect, {u"= TRUE", u"> 5 AND IS NULL", u"NOT LIKE 'a%'"}, 11);
}

} // namespace
} // namespace velmar::test
