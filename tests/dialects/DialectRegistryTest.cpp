/*
 * Checks the list of dialects linked into the program, then every dialect on that list. The plain
 * tests compare the registry's order and name lookup with fixed names, and give RankDialects small
 * hand-made dialects to sort or refuse. The parameterized tests run once per registered dialect:
 * they look for grammar problems, parse a good and a broken statement, compare the built-in
 * grammar text with its source file, and compare one statement's decision trace with a map keyed
 * by dialect name. A newly registered dialect therefore fails here until its name is in the
 * expected order and its trace is in the map.
 */
#include "dialects/DialectRegistry.h"
#include "GrammarCase.h"
#include "access/AccessCases.h"
#include "mysql/MySQLCases.h"
#include "rtl/Exception.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace velmar::test {
namespace {

// Keeps the order of the list and copies each name into a string, so a failed comparison prints
// names where a list of pointers would print addresses.
std::vector<std::string> NamesOf(std::span<const TacDialect* const> dialects) {
    std::vector<std::string> names;
    for (const TacDialect* dialect : dialects) names.emplace_back(dialect->Name());
    return names;
}

// The build links the dialect folders in the order it finds them; detection must still ask by rank.
TEST(DialectRegistryTest, ListsTheBuiltDialectsByRank) {
    // Comparing the whole list catches a missing, an extra and a misplaced dialect alike. Only the
    // resulting order is pinned, not the rank numbers, so ranks may change as long as the order
    // stays.
    EXPECT_EQ(
        NamesOf(RegisteredDialects()),
        (std::vector<std::string>{"universal", "sql92", "sql2003", "sql89", "mssql", "postgresql", "sqlite",
                                  "interbase", "oracle", "firebird", "informix", "access", "sybase", "db2", "mysql"}));
    // Looking up each name and reading it back shows that the lookup returns the dialect asked
    // for, not merely some dialect.
    for (const char* name : {"universal", "sql92", "sql2003", "sql89", "mssql", "postgresql", "sqlite", "interbase",
                             "oracle", "firebird", "informix", "access", "sybase", "db2", "mysql"}) {
        // An unknown name gives null, so this must stop the test before the next line dereferences
        // the result.
        ASSERT_NE(FindDialect(name), nullptr) << name;
        EXPECT_EQ(FindDialect(name)->Name(), name);
    }
    // Lookup is case-sensitive: "sqlite" is found above, while "SQLite" is not. An empty name
    // finds nothing either; it does not fall back to a default dialect.
    EXPECT_EQ(FindDialect("SQLite"), nullptr);
    EXPECT_EQ(FindDialect(""), nullptr);
}

// Stand-alone dialects for RankDialects, with the name first and the rank second. The ranking has
// to work from these two alone, because the last two arguments are null.
const TacDialect kRank7("seventh", 7, "", nullptr, nullptr);
const TacDialect kRank2("second", 2, "", nullptr, nullptr);
const TacDialect kRank10("tenth", 10, "", nullptr, nullptr);
// Shares rank 7 with "seventh" but has another name, so a refusal of the two together can only
// come from the rank.
const TacDialect kAlsoRank7("other", 7, "", nullptr, nullptr);
// The opposite clash: the name "second" is taken twice, but the ranks 3 and 2 differ, so only the
// name can cause the refusal.
const TacDialect kAlsoNamedSecond("second", 3, "", nullptr, nullptr);

// One input for RankDialects and the names expected back. Because an empty Ranked means that an
// exception is expected, a successful ranking of an empty list can't be written as a case here.
struct RankCase {
    std::vector<const TacDialect*> Linked;
    std::vector<std::string> Ranked; // empty: refused
};

// The first row goes in with ranks 7, 2, 10 and must come out as 2, 7, 10; sorting the numbers as
// text would put 10 first. In both refused rows another dialect stands between the two that clash,
// so comparing neighbours in the order given would not find the clash.
const RankCase kRankCases[] = {
    {{&kRank7, &kRank2, &kRank10}, {"second", "seventh", "tenth"}},
    {{&kRank10, &kRank7}, {"seventh", "tenth"}},
    {{&kRank2}, {"second"}},
    {{&kRank7, &kRank2, &kAlsoRank7}, {}},
    {{&kAlsoNamedSecond, &kRank10, &kRank2}, {}},
};

TEST(DialectRegistryTest, RanksAndRefusesTwoDialectsInOnePlace) {
    for (const RankCase& c : kRankCases) {
        // The trace shows only the length of the input, so rows of equal length look the same in a
        // failure message.
        SCOPED_TRACE(c.Linked.size());
        if (c.Ranked.empty()) {
            EXPECT_THROW(RankDialects(c.Linked), EListError);
        } else {
            // NamesOf copies the names within this expression, so nothing here depends on how long
            // the ranked list itself lives.
            EXPECT_EQ(NamesOf(RankDialects(c.Linked)), c.Ranked);
        }
    }
}

// The parameter points to a dialect of the registry. The tests on this fixture get their dialects
// from the instantiation at the end of the file, so they need no list of their own.
class RegisteredDialectTest : public ::testing::TestWithParam<const TacDialect*> {};

TEST_P(RegisteredDialectTest, ParsesASampleAndRejectsABrokenOne) {
    const TacDialect& dialect = *GetParam();
    // A problem in the grammar is reported without stopping the test, so the two sample parses
    // below still run and show whether it affects them.
    EXPECT_TRUE(dialect.Grammar().Problems().empty());
    // The second text ends right after the equals sign, so the comparison lacks its right operand.
    // Together the two texts rule out a parser that accepts everything or rejects everything.
    for (auto [text, accepted] : {std::pair{u"SELECT a, b FROM t WHERE a = 1 ORDER BY b", true},
                                  std::pair{u"SELECT a FROM t WHERE a =", false}}) {
        // Each text gets a new scanner and parser, so nothing left from the accepted text can
        // affect the rejected one. The text is tokenized before the parser is created on the
        // scanner.
        std::unique_ptr<TacBaseScanner> scanner = dialect.CreateScanner();
        scanner->Tokenize(text);
        EXPECT_EQ(dialect.CreateParser(*scanner)->Recognize(TacParseEntry::SelectStatement), accepted);
    }
}

// The compiled-in grammar is the file as written: no configure-time @name@ substitution, no raw-string
// delimiter, changes a byte.
TEST_P(RegisteredDialectTest, GrammarTextIsTheFileByteForByte) {
    const TacDialect& dialect = *GetParam();
    const std::string name(dialect.Name());
    // The folder and the file both carry the dialect's name, as in sqlite/sqlite.grammar, so
    // renaming a dialect means renaming both. Binary mode matters because text mode on Windows
    // would translate line endings and spoil the byte comparison.
    std::ifstream file(std::string(VELMAR_DIALECTS_SOURCE_DIR) + "/" + name + "/" + name + ".grammar",
                       std::ios::binary);
    // The test reads the source tree at run time. If the file can't be opened, it stops here and
    // names the dialect, before an empty text is compared with the grammar.
    ASSERT_TRUE(file) << name;
    std::stringstream text;
    // Streaming the buffer copies the file unformatted, with its whitespace and line ends, which
    // reading word by word would lose.
    text << file.rdbuf();
    EXPECT_EQ(std::string(dialect.GrammarText()), text.str());
}

TEST(DialectRegistryTest, GrammarCommentKeepsAtSignWords) {
    const TacDialect* sqlite = FindDialect("sqlite");
    ASSERT_NE(sqlite, nullptr);
    // A configure-time substitution would have replaced this word. The byte comparison notices
    // such a change only if some grammar contains a word of this form, so this check makes sure
    // that SQLite's keeps one.
    EXPECT_NE(std::string(sqlite->GrammarText()).find("@VELMAR_DIALECT_NAME@"), std::string::npos);
}

// The whole decision trace of the simplest statement in every dialect, worked out by hand from its grammar. A
// dialect without one fails here, so each new dialect states its own.
const std::map<std::string, std::string, std::less<>> kSimplestStatementTraces = {
    {"access", kAccessSelectStarTrace},
    {"interbase", "SelectClauseOpt1=0 SelectClauseOpt2=0 SelectClauseAlt4=0 SelectItemsOpt1=1 SelectItemAlt1=0 "
                  "SelectItemsRep2=0 SubQuerySelectExpressionOpt1=1 FromClauseOpt1=1 FromObjectAlt1=2 IdentifierAlt1=0 "
                  "FromObjectOpt3=0 FromGroupRep1=0 SubQuerySelectExpressionOpt2=0 SubQuerySelectExpressionOpt3=0 "
                  "SubQuerySelectExpressionOpt4=0 SubQuerySelectExpressionOpt5=0 SubQueryExpressionsRep1=0 "
                  "SelectStatementOpt1=0 SelectStatementOpt2=0 SelectStatementOpt3=0"},
    // T is a keyword of DB2 (TRIM's) that may stand as a name.
    {"db2", "SelectStatementOpt1=0 QueryPrimaryAlt1=0 SelectClauseAlt1=0 SelectItemsOpt1=1 SelectItemAlt1=0 "
            "SelectItemsRep2=0 FromClauseOpt1=1 FromObjectAlt1=4 DatabaseObjectOpt1=0 IdentifierAlt1=2 "
            "NonReservedKeywordAlt1=482 FromObjectOpt9=0 FromObjectOpt10=0 JoinedTableRep1=0 "
            "SubQuerySelectExpressionOpt1=0 SubQuerySelectExpressionOpt2=0 SubQuerySelectExpressionOpt3=0 "
            "SubQuerySelectExpressionOpt4=0 QueryExpressionRep1=0 SelectStatementOpt2=0 SelectStatementOpt3=0 "
            "SelectStatementOpt5=0 SelectStatementOpt6=0 SelectStatementOpt7=0"},
    {"firebird", "SelectStatementOpt1=0 SelectClauseOpt1=0 SelectClauseOpt2=0 SelectClauseAlt4=0 SelectItemsOpt1=1 "
                 "SelectItemAlt1=0 SelectItemsRep2=0 SubQuerySelectExpressionOpt1=1 FromClauseOpt1=1 FromObjectAlt1=3 "
                 "IdentifierAlt1=0 FromObjectOpt4=0 FromGroupRep1=0 SubQuerySelectExpressionOpt2=0 "
                 "SubQuerySelectExpressionOpt3=0 SubQuerySelectExpressionOpt4=0 SubQuerySelectExpressionOpt5=0 "
                 "SubQueryExpressionsRep1=0 SelectStatementOpt2=0 SelectStatementOpt3=0 SelectStatementOpt4=0"},
    {"informix", "SubQueryExpressionAlt1=0 SelectClauseOpt1=0 SelectClauseOpt2=0 SelectClauseAlt4=0 SelectItemsOpt1=1 "
                 "SelectItemAlt1=0 SelectItemsRep2=0 SubQuerySelectExpressionOpt1=1 FromClauseOpt1=1 FromObjectAlt1=2 "
                 "DatabaseObjectOpt1=0 IdentifierAlt1=0 FromObjectOpt3=0 FromGroupRep1=0 "
                 "SubQuerySelectExpressionOpt2=0 SubQuerySelectExpressionOpt3=0 SubQuerySelectExpressionOpt4=0 "
                 "SubQueryExpressionsRep1=0 SelectStatementOpt1=0 SelectStatementOpt2=0 SelectStatementOpt3=0"},
    {"mssql", "SelectStatementOpt1=0 SubQueryExpressionAlt1=0 SelectClauseAlt1=0 SelectClauseOpt2=0 SelectItemsOpt1=1 "
              "SelectItemAlt1=0 SelectItemsRep2=0 SubQuerySelectExpressionAlt1=1 SubQuerySelectExpressionOpt2=1 "
              "FromClauseOpt1=1 FromObjectAlt1=0 FromObjectAlt2=2 DatabaseObjectOpt1=0 IdentifierAlt1=0 "
              "FromObjectOpt8=0 FromObjectOpt9=0 FromGroupRep1=0 SubQuerySelectExpressionOpt3=0 "
              "SubQuerySelectExpressionOpt4=0 SubQuerySelectExpressionOpt5=0 SubQueryExpressionsRep1=0 "
              "SelectStatementOpt2=0 SelectStatementOpt3=0 SelectStatementOpt4=0 SelectStatementOpt5=0 "
              "SelectStatementOpt6=0 SelectStatementRep7=0"},
    {"mysql", kSelectStarTrace},
    {"sql89", "SubQueryExpressionAlt1=0 SelectClauseAlt1=0 SelectItemsOpt1=1 SelectItemAlt1=0 SelectItemsRep2=0 "
              "SubQuerySelectExpressionOpt1=1 FromClauseOpt1=1 FromObjectAlt1=2 DatabaseObjectOpt1=0 IdentifierAlt1=0 "
              "FromObjectOpt5=0 FromGroupRep1=0 SubQuerySelectExpressionOpt2=0 SubQuerySelectExpressionOpt3=0 "
              "SubQuerySelectExpressionOpt4=0 SubQueryExpressionsRep1=0 SelectStatementOpt1=0 SelectStatementOpt2=0"},
    {"oracle", "SelectStatementAlt1=0 SubQueryExpressionAlt1=0 SelectClauseAlt1=0 SelectItemsOpt1=1 SelectItemAlt1=0 "
               "SelectItemsRep2=0 SubQuerySelectExpressionOpt1=1 FromClauseOpt1=1 FromObjectAlt1=1 FromSourceAlt1=2 "
               "DatabaseObjectRep1=0 IdentifierAlt1=0 DatabaseObjectOpt2=0 FromSourceOpt4=0 FromSourceOpt5=0 "
               "FromObjectOpt2=0 FromItemsRep1=0 SubQuerySelectExpressionOpt2=0 SubQuerySelectExpressionAlt3=0 "
               "SubQuerySelectExpressionOpt4=0 SubQuerySelectExpressionOpt5=0 SubQuerySelectExpressionOpt6=0 "
               "SubQueryExpressionsRep1=0 SelectStatementOpt2=0 SelectStatementOpt3=0 SelectStatementOpt4=0 "
               "SelectStatementOpt5=0"},
    {"postgresql",
     "SubQueryExpressionAlt1=0 SelectClauseAlt1=0 SelectItemsOpt1=1 SelectItemAlt1=0 SelectItemsRep2=0 "
     "SubQuerySelectExpressionAlt1=1 SubQuerySelectExpressionOpt2=1 FromClauseOpt1=1 FromObjectAlt1=2 "
     "DatabaseObjectOpt1=0 IdentifierAlt1=0 FromObjectOpt5=0 FromGroupRep1=0 SubQuerySelectExpressionOpt3=0 "
     "SubQuerySelectExpressionOpt4=0 SubQuerySelectExpressionOpt5=0 SubQueryExpressionsRep1=0 SelectStatementOpt1=0 "
     "SelectStatementOpt2=0 SelectStatementOpt3=0 SelectStatementOpt4=0"},
    {"sql92", "SubQueryExpressionAlt1=0 SelectClauseAlt1=0 SelectItemsOpt1=1 SelectItemAlt1=0 SelectItemsRep2=0 "
              "SubQuerySelectExpressionOpt1=1 FromClauseOpt1=1 FromObjectAlt1=2 DatabaseObjectOpt1=0 IdentifierAlt1=0 "
              "FromObjectOpt5=0 FromGroupRep1=0 SubQuerySelectExpressionOpt2=0 SubQuerySelectExpressionOpt3=0 "
              "SubQuerySelectExpressionOpt4=0 SubQueryExpressionsRep1=0 SelectStatementOpt1=0 SelectStatementOpt2=0"},
    {"sql2003",
     "SelectStatementOpt1=0 SubQueryExpressionAlt1=0 SelectClauseAlt1=0 SelectItemsOpt1=1 SelectItemAlt1=0 "
     "SelectItemsRep2=0 SubQuerySelectExpressionOpt1=1 FromClauseOpt1=1 FromObjectAlt1=2 DatabaseObjectOpt1=0 "
     "IdentifierAlt1=0 FromObjectOpt6=0 FromGroupRep1=0 SubQuerySelectExpressionOpt2=0 "
     "SubQuerySelectExpressionOpt3=0 SubQuerySelectExpressionOpt4=0 SubQueryExpressionsRep1=0 "
     "SelectStatementOpt2=0 SelectStatementOpt3=0"},
    {"sqlite", "SubQueryExpressionAlt1=0 SelectClauseAlt1=0 SelectItemsOpt1=1 SelectItemAlt1=0 SelectItemsRep2=0 "
               "SubQuerySelectExpressionOpt1=1 FromClauseOpt1=1 FromObjectAlt1=2 DatabaseObjectOpt1=0 IdentifierAlt1=0 "
               "FromObjectOpt5=0 FromGroupRep1=0 SubQuerySelectExpressionOpt2=0 SubQuerySelectExpressionOpt3=0 "
               "SubQuerySelectExpressionOpt4=0 SubQueryExpressionsRep1=0 SelectStatementOpt1=0 SelectStatementOpt2=0 "
               "SelectStatementOpt3=0"},
    {"sybase", "SelectStatementOpt1=0 SubQueryExpressionAlt1=0 SelectClauseAlt1=0 SelectClauseOpt2=0 SelectItemsOpt1=1 "
               "SelectItemAlt1=0 SelectItemsRep2=0 SubQuerySelectExpressionOpt1=1 FromClauseOpt1=1 FromObjectAlt1=2 "
               "DatabaseObjectOpt1=0 IdentifierAlt1=0 FromObjectOpt5=0 FromObjectOpt6=0 FromGroupRep1=0 "
               "SubQuerySelectExpressionOpt2=0 SubQuerySelectExpressionOpt3=0 SubQuerySelectExpressionOpt4=0 "
               "SubQueryExpressionsRep1=0 SelectStatementOpt2=0 SelectStatementOpt3=0 SelectStatementOpt4=0 "
               "SelectStatementOpt5=0"},
    {"universal", "SubQueryExpressionAlt1=0 SelectClauseAlt1=0 SelectItemsOpt1=1 SelectItemAlt1=0 SelectItemsRep2=0 "
                  "SubQuerySelectExpressionOpt1=1 FromClauseOpt1=1 FromObjectAlt1=2 DatabaseObjectOpt1=0 "
                  "IdentifierAlt1=0 FromObjectOpt5=0 FromGroupRep1=0 SubQuerySelectExpressionOpt2=0 "
                  "SubQuerySelectExpressionOpt3=0 SubQuerySelectExpressionOpt4=0 SubQueryExpressionsRep1=0 "
                  "SelectStatementOpt1=0 SelectStatementOpt2=0"},
};

TEST_P(RegisteredDialectTest, SimplestStatementHasItsPinnedTrace) {
    const TacDialect& dialect = *GetParam();
    // The map's std::less<> comparator lets the name be looked up in the type Name() returns,
    // without first making it a std::string key.
    const auto pinned = kSimplestStatementTraces.find(dialect.Name());
    // Must stop the test when the dialect has no entry, since the next statement dereferences the
    // iterator.
    ASSERT_NE(pinned, kSimplestStatementTraces.end()) << "no pinned trace for " << dialect.Name();
    // The case borrows the trace through c_str(), which stays valid because the map is constant
    // and lives as long as the program.
    CheckGrammarCase(dialect, {u"SELECT * FROM t", true, pinned->second.c_str(), Mode::Both,
                               TacParseEntry::SelectStatement, Trace::Whole});
}

// Runs the fixture's tests for each registered dialect and ends each test's name with the
// dialect's name, so one dialect can be picked with a filter. GoogleTest accepts only letters,
// digits and underscores in such a suffix and wants no duplicates, so dialect names have to keep
// to that.
INSTANTIATE_TEST_SUITE_P(Registry, RegisteredDialectTest, ::testing::ValuesIn(RegisteredDialects()),
                         [](const auto& param) { return std::string(param.param->Name()); });

} // namespace
} // namespace velmar::test
