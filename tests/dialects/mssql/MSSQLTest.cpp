#include "MSSQLCases.h"

#include "dialects/mssql/MSSQLDialect.h"

namespace velmar::test {
namespace {

TEST(MSSQLGrammarTest, GrammarIsSound) { ExpectSoundGrammar(kMSSQLDialect, 61); }

// No server version changes how these texts read.
TEST(MSSQLGrammarTest, Statements) {
    for (int version : kMSSQLVersions) {
        for (GrammarCase c : kMSSQLStatements) {
            c.ServerVersion = version;
            CheckGrammarCase(kMSSQLDialect, c);
        }
    }
}

TEST(MSSQLGrammarTest, CriteriaCells) {
    for (int version : kMSSQLVersions) {
        for (GrammarCase c : kMSSQLCriteria) {
            c.ServerVersion = version;
            CheckGrammarCase(kMSSQLDialect, c);
        }
    }
}

TEST(MSSQLGrammarTest, GuardedFormsFollowTheServerVersion) {
    for (const MSSQLVersionCase& v : kMSSQLVersionCases) {
        for (int version : kMSSQLVersions) {
            const bool accepted = (version > 8) == v.Newer;
            GrammarCase c{v.Text, accepted, accepted ? v.Trace : v.Refused};
            c.ServerVersion = version;
            CheckGrammarCase(kMSSQLDialect, c);
        }
    }
}

} // namespace
} // namespace velmar::test
