/*
 * Checks the Access grammar from several sides: its soundness and size, the version a new parser
 * starts with, shared tables of cases run at each listed Jet version, and the keywords that two of
 * its productions accept. The statement and entry tables are looped over here because a case in
 * them may name its own version, while the expression and criteria tables go to a helper together
 * with the version list. The keyword test reads its words out of the grammar's productions, so it
 * follows the rules themselves.
 */
#include "AccessCases.h"

#include "dialects/access/AccessDialect.h"
#include "dialects/access/AccessScanner.h"

#include <set>
#include <string>

namespace velmar::test {
namespace {

constexpr int kJetVersions[] = {3, 4};

TEST(AccessGrammarTest, GrammarIsSound) {
    ExpectSoundGrammar(kAccessDialect, 40);
    EXPECT_EQ(kAccessDialect.Grammar().ConstructCount(), 83);
}

TEST(AccessGrammarTest, ParserReadsAsJet4UntilTheProviderSaysOtherwise) {
    const std::unique_ptr<TacBaseScanner> scanner = kAccessDialect.CreateScanner();
    scanner->Tokenize(u"SELECT 1");
    EXPECT_EQ(kAccessDialect.CreateParser(*scanner)->ServerVersionNumber, 4);
}

// Cases that name no version read the same at Jet 3 and Jet 4.
TEST(AccessGrammarTest, Statements) {
    for (int version : kJetVersions) {
        for (GrammarCase c : kAccessStatements) {
            // The loop variable is a copy, so filling in the version leaves the shared table
            // untouched and the next pass finds the negative value again. A case that names 4 runs
            // at 4 in both passes.
            if (c.ServerVersion < 0) c.ServerVersion = version;
            CheckGrammarCase(kAccessDialect, c);
        }
    }
}

TEST(AccessGrammarTest, Expressions) { CheckGrammarCasesAtVersions(kAccessDialect, kAccessExpressions, kJetVersions); }

TEST(AccessGrammarTest, EntryPairs) {
    for (int version : kJetVersions) {
        for (GrammarCase c : kAccessEntries) {
            if (c.ServerVersion < 0) c.ServerVersion = version;
            CheckGrammarCase(kAccessDialect, c);
        }
    }
}

TEST(AccessGrammarTest, CriteriaCells) { CheckGrammarCasesAtVersions(kAccessDialect, kAccessCriteria, kJetVersions); }

// The keywords the rules read: every one but the four run-together entries; 283 may end a column reference and
// 119 name a built-in function, 21 of them both.
TEST(AccessGrammarTest, KeywordLists) {
    const TacGrammar& grammar = kAccessDialect.Grammar();
    const TacTokenVocabulary& vocabulary = grammar.Vocabulary();
    const auto branchWords = [&](const char* production, std::size_t from) {
        std::vector<std::string> words;
        // The keyword group ends the production's rule.
        const TacProduction& p = grammar.Productions()[static_cast<std::size_t>(grammar.FindProduction(production))];
        const TacGrammarElement& group = p.Body.back();
        for (std::size_t b = from; b < group.Branches.size(); ++b)
            words.push_back(vocabulary.NameOf(group.Branches[b].Items.front().Token));
        return words;
    };
    // Starting at 1 leaves the group's first branch out of the column words; the function words
    // take every branch.
    const std::vector<std::string> columns = branchWords("ObjectColumn", 1);
    const std::vector<std::string> functions = branchWords("FunctionName", 0);
    EXPECT_EQ(columns.size(), 283u);
    EXPECT_EQ(functions.size(), 119u);
    EXPECT_EQ(columns.front(), "AVG");
    // The index counts from zero, so this is the 96th word. A keyword added or dropped before it
    // shifts it even when the first and last stay the same.
    EXPECT_EQ(columns[95], "END-EXEC");
    EXPECT_EQ(columns.back(), "ZONE");
    EXPECT_EQ(functions.front(), "ALL");
    EXPECT_EQ(functions[17], "CHR$");
    EXPECT_EQ(functions.back(), "YEAR");
    const std::set<std::string> columnSet(columns.begin(), columns.end());
    std::set<std::string> both;
    for (const std::string& word : functions)
        if (columnSet.contains(word)) both.insert(word);
    EXPECT_EQ(both, (std::set<std::string>{"ALL",   "ASC",    "BNOT",  "DATE",   "DAY",    "DISTINCT", "FIRST",
                                           "HOUR",  "INT",    "LAST",  "LEFT",   "MINUTE", "MONTH",    "NOT",
                                           "RIGHT", "SECOND", "SPACE", "STRING", "TIME",   "TRIM",     "YEAR"}));
    for (const char* reserved : {"IN", "NULL", "YES", "ORDER", "DISTINCTROW", "ON", "OR", "MOD", "ABS", "WEEKDAY"})
        EXPECT_FALSE(columnSet.contains(reserved)) << reserved;
}

} // namespace
} // namespace velmar::test
