#include "MSSQLCases.h"

#include "dialects/mssql/MSSQLDialect.h"
#include "dialects/mssql/MSSQLScanner.h"
#include "sql/engine/BaseParser.h"

#include <memory>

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

// With DenyIntoClause the INTO target is not read, in a sub-query neither.
TEST(MSSQLGrammarTest, DenyIntoClauseRefusesInto) {
    for (const char16_t* text : {u"SELECT a INTO n FROM t", u"SELECT a FROM t WHERE a IN (SELECT b INTO n FROM u)"}) {
        SCOPED_TRACE(Utf16ToUtf8(text));
        MSSQLScanner scanner;
        scanner.Tokenize(text);
        std::unique_ptr<TacBaseParser> parser = kMSSQLDialect.CreateParser(scanner);
        EXPECT_TRUE(parser->Recognize(TacParseEntry::SelectStatement));
        parser->DenyIntoClause = true;
        EXPECT_FALSE(parser->Recognize(TacParseEntry::SelectStatement));
        EXPECT_EQ(parser->UnexpectedToken().Text, u"INTO");
    }
}

} // namespace
} // namespace velmar::test
