/*
 * Runs tables of Oracle texts through the Oracle grammar and checks which are accepted, with what
 * trace or refusal. Statements and criteria must read alike at each listed server version. The
 * guarded forms build their expectation per version instead, from the case's own threshold. A
 * separate check pins the grammar's size, so adding a construct means updating its counts.
 */
#include "OracleCases.h"

#include "dialects/oracle/OracleDialect.h"

namespace velmar::test {
namespace {

TEST(OracleGrammarTest, GrammarIsSound) {
    ExpectSoundGrammar(kOracleDialect, 81);
    EXPECT_EQ(kOracleDialect.Grammar().ConstructCount(), 197);
}

// No server version changes how these texts read.
TEST(OracleGrammarTest, Statements) { CheckGrammarCasesAtVersions(kOracleDialect, kOracleStatements, kOracleVersions); }

TEST(OracleGrammarTest, CriteriaCells) {
    CheckGrammarCasesAtVersions(kOracleDialect, kOracleCriteria, kOracleVersions);
}

TEST(OracleGrammarTest, GuardedFormsFollowTheServerVersion) {
    for (const OracleVersionCase& v : kOracleVersionCases) {
        for (int version : kOracleVersions) {
            // The bound is exclusive: with Above at 9, version 9 expects a refusal and version 10
            // expects the trace.
            const bool accepted = version > v.Above;
            // The condition groups as (version <= 8 && RefusedBefore9) ? RefusedBefore9 : Refused.
            // A case that leaves RefusedBefore9 null therefore expects one refusal text at all
            // refused versions.
            const char* refused = version <= 8 && v.RefusedBefore9 ? v.RefusedBefore9 : v.Refused;
            GrammarCase c{v.Text, accepted, accepted ? v.Trace : refused};
            c.Stated = v.Stated;
            c.ServerVersion = version;
            CheckGrammarCase(kOracleDialect, c);
        }
    }
}

TEST(OracleGrammarTest, RefusedByTheNewest) { CheckGrammarCases(kOracleDialect, kOracleRefusedByTheNewest); }

} // namespace
} // namespace velmar::test
