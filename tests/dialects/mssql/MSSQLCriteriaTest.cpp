#include "MSSQLTrees.h"

#include "dialects/CriteriaCells.h"
#include "dialects/CriteriaTrees.h"

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

// Every place where the grammar lets a criteria cell leave the left operand out.
const char16_t* const kCriteria[] = {
    u"> 5",
    u"= 5 OR !< 1 OR != 2 OR !> 3",
    u"IS NULL",
    u"IS NOT UNKNOWN",
    u"LIKE 'a%' ESCAPE '!'",
    u"NOT LIKE 'a%'",
    u"NOT BETWEEN 1 AND 10",
    u"NOT IN (1, 2)",
    u"IN (SELECT a FROM t)",
    u"= ANY (SELECT a FROM t)",
};

TEST(MSSQLCriteriaTest, MissingOperandsAreNullAndEveryTreeOperationAcceptsThem) {
    MSSQLTrees trees;
    ExpectCriteriaTreesTakeEveryOperation(trees, kCriteria);
}

TEST(MSSQLCriteriaTest, TheCellsColumnFillsTheMissingLeftOperand) {
    MSSQLTrees trees;
    const FilledCriteria cases[] = {
        {u"> 5", u"c > 5"},
        {u"NOT LIKE 'x'", u"c Not Like 'x'"},
        {u"NOT IN (1, 2)", u"c Not In (1, 2)"},
        {u"IS NOT NULL", u"c Is Not Null"},
    };
    ExpectTheCellsColumnFillsTheMissingOperand(trees, cases);
}

// USER bare is the current user and in brackets a column; a built-in function is no name either.
TEST(MSSQLCriteriaTest, ACellKeepsItsBuiltinsBare) {
    TacMSSQLSyntaxProvider provider;
    const CriteriaCellCase cases[] = {
        {u"= user", u"= User", u"Select [a] From [t] Where [a] = User"},
        {u"> getdate() OR = Row_Number() OVER (ORDER BY a)", u"> GetDate() Or = Row_Number() Over (Order By [a])",
         u"Select [a] From [t] Where ([a] > GetDate() Or [a] = Row_Number() Over (Order By [a]))"},
        {u"= [user]", u"= [user]", u"Select [a] From [t] Where [a] = [user]"},
    };
    ExpectCriteriaCellsKeepBuiltinsBare(provider, cases);
}

} // namespace
} // namespace velmar::test
