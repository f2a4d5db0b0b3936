/*
 * Holds the Firebird grammar to its case tables: it must be sound, and the common cases must give
 * one result at every listed server version.
 */
#include "FirebirdCases.h"

#include "dialects/firebird/FirebirdDialect.h"

namespace velmar::test {
namespace {

TEST(FirebirdGrammarTest, GrammarIsSound) {
    ExpectSoundGrammar(kFirebirdDialect, 71);
    EXPECT_EQ(kFirebirdDialect.Grammar().ConstructCount(), 125);
}

// No server version changes how these texts read.
TEST(FirebirdGrammarTest, Statements) {
    CheckGrammarCasesAtVersions(kFirebirdDialect, kFirebirdStatements, kFirebirdVersions);
}

TEST(FirebirdGrammarTest, CriteriaCells) {
    CheckGrammarCasesAtVersions(kFirebirdDialect, kFirebirdCriteria, kFirebirdVersions);
}

TEST(FirebirdGrammarTest, NewerServersReadMore) {
    for (const FirebirdVersionCase& v : kFirebirdVersionCases) {
        for (int version : kFirebirdVersions) {
            // The first version that reads the text counts as accepting: with From at 20, version
            // 15 expects Refused and version 20 expects Trace.
            const bool accepted = version >= v.From;
            GrammarCase c{v.Text, accepted, accepted ? v.Trace : v.Refused};
            c.ServerVersion = version;
            CheckGrammarCase(kFirebirdDialect, c);
        }
    }
}

} // namespace
} // namespace velmar::test
