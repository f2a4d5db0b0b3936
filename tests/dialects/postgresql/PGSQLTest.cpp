/*
 * Checks what the PostgreSQL grammar accepts, on which token it gives up, and the trace of
 * decisions it takes on the way. Tables of cases go to the shared checkers with the dialect. Texts
 * that need a parser setting go through RecognizeWith, which scans, creates the parser, applies
 * the settings and only then recognises.
 */
#include "PGSQLCases.h"

#include "dialects/postgresql/PGSQLScanner.h"
#include "dialects/postgresql/PostgreSQLDialect.h"

namespace velmar::test {
namespace {

void CheckCases(std::span<const PGSQLCase> cases) {
    for (const PGSQLCase& c : cases) CheckGrammarCase(kPostgreSQLDialect, c.Case);
}

// Holds its own copies of the strings, because the scanner and parser that produced them end with
// RecognizeWith. Unexpected is filled in for accepted texts too, so read it only after a refusal.
struct Outcome {
    bool Accepted;
    std::u16string Unexpected;
    std::string Trace;
};

Outcome RecognizeWith(const std::u16string& text, bool denyInto, std::vector<std::u16string> comparisons) {
    PGSQLScanner scanner;
    scanner.Tokenize(text);
    auto parser = kPostgreSQLDialect.CreateParser(scanner);
    // Both settings must be in place before Recognize runs, since they change which texts are
    // accepted.
    parser->DenyIntoClause = denyInto;
    parser->SetTextList(kPGSQLComparisonOperatorsList, std::move(comparisons));
    const ParseOutcome outcome = Recognize(*parser, TacParseEntry::SelectStatement);
    return {outcome.Accepted, std::u16string(scanner.GetToken(outcome.ErrorIndex).Text), outcome.Trace};
}

TEST(PGSQLGrammarTest, GrammarIsSound) { ExpectSoundGrammar(kPostgreSQLDialect, 69); }

TEST(PGSQLGrammarTest, SelectStarTakesTwentyOneDecisionsOnFourTokens) {
    PGSQLScanner scanner;
    scanner.Tokenize(u"SELECT * FROM t");
    // One more than the four tokens written in the text.
    EXPECT_EQ(scanner.GetTokenCount(), 5);
    const Outcome outcome = RecognizeWith(u"SELECT * FROM t", false, DefaultPGSQLComparisonOperators());
    // Stops here on a refusal, as the trace of an unfinished reading would only add noise below.
    ASSERT_TRUE(outcome.Accepted);
    EXPECT_EQ(outcome.Trace, kSelectStarTrace);
    EXPECT_EQ(TraceItems(outcome.Trace).size(), 21u);
}

TEST(PGSQLGrammarTest, Statements) { CheckCases(kPGSQLStatements); }

TEST(PGSQLGrammarTest, Conditions) { CheckCases(kPGSQLConditions); }

TEST(PGSQLGrammarTest, OtherEntryPairs) {
    // The third field is the expected trace part of an accepted text, or the token that stops a
    // refused one: "t x" read as an object name ends after t, so x is reported.
    const GrammarCase cases[] = {
        {u"a.b.c.d", true, "DatabaseObjectOpt1=1", B, TacParseEntry::DatabaseObject},
        {u"t x", false, "x", B, TacParseEntry::DatabaseObject},
        {u"count", true, "IdentifierAlt1=2 NonReservedWordAlt1=54", B, TacParseEntry::Identifier, Trace::Whole},
        {u"date", false, "date", B, TacParseEntry::Identifier},
        {u"\"a\"\"b\"", true, "IdentifierAlt1=1", B, TacParseEntry::Identifier, Trace::Whole},
        {u"t.*", true, "SelectItemAlt1=1", B, TacParseEntry::SelectItem},
        {u"a + 1 AS x", true, "SelectItemOpt2=1", B, TacParseEntry::SelectItem},
        {u"f(1) AS x", true, "FromObjectOpt4=1 ObjectAliasOpt1=1", B, TacParseEntry::FromObject},
        {u"(a JOIN b ON c)", true, "FromObjectAlt2=0", B, TacParseEntry::FromObject},
        {u"a = 1 OR b", true, "SearchConditionRep1=1", B, TacParseEntry::Expression},
        {u"SELECT 1 LIMIT 1 OFFSET 2", true, "SubSelectStatementOpt2=1 SubSelectStatementOpt3=1", B,
         TacParseEntry::SubSelectStatement},
        {u"SELECT 1;", false, ";", B, TacParseEntry::SubSelectStatement},
    };
    CheckGrammarCases(kPostgreSQLDialect, cases);
}

TEST(PGSQLGrammarTest, DenyIntoClauseRefusesSelectInto) {
    const Outcome denied = RecognizeWith(u"SELECT a INTO x FROM t", true, DefaultPGSQLComparisonOperators());
    // The second run differs only in the flag, so the refusal can have no other cause.
    EXPECT_FALSE(denied.Accepted);
    EXPECT_EQ(denied.Unexpected, u"INTO");
    EXPECT_TRUE(RecognizeWith(u"SELECT a INTO x FROM t", false, DefaultPGSQLComparisonOperators()).Accepted);
}

// The comparison operators come from the list the parser is given: a text left out of it may begin an operand.
TEST(PGSQLGrammarTest, ComparisonOperatorsListDecidesPrefixOperators) {
    EXPECT_FALSE(RecognizeWith(u"SELECT a = ~ 5", false, DefaultPGSQLComparisonOperators()).Accepted);
    EXPECT_TRUE(RecognizeWith(u"SELECT a = ~ 5", false, {u"=", u"<", u">"}).Accepted);
    // The reverse case: a symbol added to the list can no longer begin the operand after "=".
    EXPECT_FALSE(RecognizeWith(u"SELECT a = ## 5", false, {u"=", u"##"}).Accepted);
}

} // namespace
} // namespace velmar::test
