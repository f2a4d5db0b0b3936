#include "DB2Cases.h"

#include "dialects/db2/DB2Dialect.h"

#include <functional>
#include <map>

namespace velmar::test {
namespace {

TEST(DB2GrammarTest, GrammarIsSound) { ExpectSoundGrammar(kDB2Dialect, 70); }

TEST(DB2GrammarTest, Statements) { CheckGrammarCases(kDB2Dialect, kDB2Statements); }

TEST(DB2GrammarTest, Conditions) { CheckGrammarCases(kDB2Dialect, kDB2Conditions); }

TEST(DB2GrammarTest, Expressions) { CheckGrammarCases(kDB2Dialect, kDB2Expressions); }

TEST(DB2GrammarTest, OtherEntries) { CheckGrammarCases(kDB2Dialect, kDB2Entries); }

// No rule reads the parser's version number, nor ConditionLeftOperand: only FullCondition changes a reading.
TEST(DB2GrammarTest, VersionAndLeftOperandFlagsChangeNothing) {
    ExpectVersionAndLeftOperandChangeNothing(kDB2Dialect, {u"= TRUE", u"> 5 AND IS NULL", u"NOT LIKE 'a%'"}, 9);
}

// The guards of the grammar: two looks at the token after the next (NOT before LIKE, BETWEEN or IN, and CASE before
// WHEN, which is no name), one refusal of a next token (CASE as a function's name), FullCondition read by Predicate
// alone, no version test; and the alternative groups of the stated sizes.
TEST(DB2GrammarTest, GuardsAndGroupSizes) {
    const TacGrammar& grammar = kDB2Dialect.Grammar();
    std::vector<std::string> secondLooks;
    std::vector<std::string> nextRefusals;
    std::vector<std::string> fullConditionReaders;
    int versionTests = 0;
    std::map<std::string, std::vector<std::size_t>> groupSizes;
    std::function<void(const std::string&, const std::vector<TacGrammarElement>&)> walk =
        [&](const std::string& production, const std::vector<TacGrammarElement>& items) {
            for (const TacGrammarElement& element : items) {
                if (element.ElementType == TacGrammarElement::Type::Alternatives)
                    groupSizes[production].push_back(element.Branches.size());
                for (const TacBranch& branch : element.Branches) {
                    if (branch.Guard.HasDropSecond) secondLooks.push_back(production);
                    if (branch.Guard.HasDropNext) nextRefusals.push_back(production);
                    if (branch.Guard.IfNotFullCondition) fullConditionReaders.push_back(production);
                    if (branch.Guard.Version != TacGuard::VersionTest::None) ++versionTests;
                    walk(production, branch.Items);
                }
            }
        };
    for (const TacProduction& production : grammar.Productions()) walk(production.Name, production.Body);
    EXPECT_EQ(secondLooks, (std::vector<std::string>{"ExpressionNot", "NonReservedKeyword"}));
    EXPECT_EQ(nextRefusals, std::vector<std::string>{"ExpressionFunction"});
    EXPECT_EQ(fullConditionReaders, (std::vector<std::string>{"Predicate", "Predicate"}));
    EXPECT_EQ(versionTests, 0);
    EXPECT_EQ(groupSizes["ExpressionConstant"], (std::vector<std::size_t>{23, 25, 3}));
    EXPECT_EQ(groupSizes["PrimaryExpression"].front(), 14u);
    EXPECT_EQ(groupSizes["KeywordFunctionName"], std::vector<std::size_t>{10});
}

// The named look-ahead sets are the first sets of their productions; the build checks them against the grammar's
// statement, and this against the sizes the dialect is made to.
TEST(DB2GrammarTest, FirstSetSizes) {
    const TacGrammar& grammar = kDB2Dialect.Grammar();
    const std::pair<const char*, int> sizes[] = {
        {"NonReservedKeyword", 483}, {"Identifier", 485}, {"FromObject", 486},
        {"ExpressionFunction", 495}, {"Expression", 508}, {"PrimaryExpression", 505},
        {"SelectItem", 509},         {"Predicate", 517},  {"ExpressionConstant", 23},
    };
    for (const auto& [name, size] : sizes) {
        const int production = grammar.FindProduction(name);
        ASSERT_GE(production, 0) << name;
        EXPECT_EQ(grammar.Productions()[static_cast<std::size_t>(production)].First.Count(), size) << name;
    }
}

} // namespace
} // namespace velmar::test
