#include "SybaseCases.h"

#include "dialects/sybase/SybaseDialect.h"

namespace velmar::test {
namespace {

TEST(SybaseGrammarTest, GrammarIsSound) { ExpectSoundGrammar(kSybaseDialect, 52); }

TEST(SybaseGrammarTest, Statements) { CheckGrammarCases(kSybaseDialect, kSybaseStatements); }

TEST(SybaseGrammarTest, CriteriaCells) { CheckGrammarCases(kSybaseDialect, kSybaseCriteria); }

// No provider sets the parser's version number, and no rule reads it: ConditionLeftOperand neither.
TEST(SybaseGrammarTest, VersionAndLeftOperandFlagsChangeNothing) {
    ExpectVersionAndLeftOperandChangeNothing(kSybaseDialect, {u"= TRUE", u"a *= b", u"> 5 AND IS NULL"}, 9);
}

} // namespace
} // namespace velmar::test
