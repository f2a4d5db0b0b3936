/*
 * Checks that Firebird's own clauses survive the way from text to tree and back, and from tree to
 * clone. A statement is parsed through FirebirdTrees, written by the Written helper and compared
 * with a literal or with the text of its clone. The last test also builds text search nodes by
 * hand, to test copying without the parser. In each test the trees object is declared before the
 * nodes, so it is destroyed after them.
 */
#include "FirebirdTrees.h"

#include "dialects/firebird/FirebirdExtenders.h"
#include "dialects/firebird/FirebirdForUpdateClause.h"
#include "dialects/firebird/FirebirdTextSearch.h"
#include "sql/SQLBuilder.h"
#include "sql/tree/ExpressionExpressionItem.h"
#include "sql/tree/SubQueryTopPart.h"
#include "sql/tree/SubSelectStatement.h"

#include <gtest/gtest.h>

#include <string>

namespace velmar::test {
namespace {

// Each call uses a fresh builder, so no state passes from one text to the next. The default layout
// keeps the statement on one line; with lineBreaks set, TSQLBuilderPiped puts the main parts on
// lines of their own. The result is UTF-8, to compare with plain literals.
std::string Written(TastNode& node, bool lineBreaks = false) {
    TSQLBuilderFast builder;
    if (!lineBreaks) return Utf16ToUtf8(node.GetSQLText(builder));
    TSQLBuilderPiped piped;
    return Utf16ToUtf8(node.GetSQLText(piped));
}

struct WrittenCase {
    const char16_t* Text;
    // Keywords take the builder's spelling whatever the input had, so dateadd becomes DateAdd and
    // rdb$db_key becomes RDB$DB_Key, while names and iif stay as typed. Spacing is the builder's
    // too: numeric(10, 2) is written as Numeric(10,2).
    const char* Written; // in the builder's default layout, on one line
};

// Firebird's clauses come back in the server's order, each keyword in the builder's spelling and case.
const WrittenCase kWrittenCases[] = {
    {u"select a from t for update", "Select a From t For Update"},
    {u"select a from t order by a for update of a, t.b", "Select a From t Order By a For Update Of a, t.b"},
    {u"select transaction tr first 10 skip 20 distinct a from t where a = 1 group by a having a > 1 "
     u"plan sort (t natural) order by a",
     "Select Transaction tr First 10 Skip 20 Distinct a From t Where a = 1 Group By a Having a > 1 "
     "Plan Sort (t Natural) Order By a"},
    {u"select a from t plan join (a natural, b index (ix1, ix2), c order ix3)",
     "Select a From t Plan Join (a Natural, b Index (ix1, ix2), c Order ix3)"},
    {u"select a from t plan sort merge (sort (a natural), sort ((b natural c natural)))",
     "Select a From t Plan Sort Merge (Sort (a Natural), Sort ((b Natural c Natural)))"},
    {u"select a from t where a starting 'x' and a not starting with 'y' and a not containing 'z'",
     "Select a From t Where a Starting 'x' And a Not Starting With 'y' And a Not Containing 'z'"},
    {u"select iif(a > 1, 'x', 'y'), extract(year from d), dateadd(5 day to d), dateadd(day, 5, d), "
     u"datediff(hour from a to b), overlay(s placing 'x' from 2 for 1), position('a' in s), position('a', s, 3) "
     u"from t",
     "Select iif(a > 1, 'x', 'y'), Extract(Year From d), DateAdd(5 Day To d), DateAdd(Day, 5, d), "
     "DateDiff(Hour From a To b), Overlay(s Placing 'x' From 2 For 1), Position('a' In s), Position('a', s, 3) "
     "From t"},
    {u"select cast(x as double precision), cast(x as numeric(10, 2)), cast(x as blob), cast(x as nchar varying(2)) "
     u"from t",
     "Select Cast(x As Double Precision), Cast(x As Numeric(10,2)), Cast(x As BLOb), Cast(x As NChar Varying(2)) "
     "From t"},
    {u"select rdb$db_key, timestamp '2001-01-01', current_date, user, x'41', q'{it's}' from t",
     "Select RDB$DB_Key, Timestamp '2001-01-01', Current_Date, User, x'41', q'{it's}' From t"},
    {u"select ?, ?p, :p, @\"a b\" from t", "Select ?, ?p, :p, @\"a b\" From t"},
    {u"select a from t where a similar to 'x%' escape '#' and b is not distinct from c",
     "Select a From t Where a Similar To 'x%' Escape '#' And b Is Not Distinct From c"},
};

TEST(FirebirdNodesTest, ClausesAreWrittenInTheServersOrder) {
    FirebirdTrees trees;
    for (const WrittenCase& c : kWrittenCases) {
        // Names the input in a failure message, since all rows share the one expectation below.
        SCOPED_TRACE(Utf16ToUtf8(c.Text));
        const TastNodeHandle statement = trees.Parse(TacParseEntry::SelectStatement, c.Text);
        EXPECT_EQ(Written(NodeCast<TastNode>(*statement)), c.Written);
    }
}

// With the main parts on lines of their own, the PLAN is one of them; a whole statement opens no indentation
// block of its own.
TEST(FirebirdNodesTest, PlanAndForUpdateStartLinesOfTheirOwn) {
    FirebirdTrees trees;
    const TastNodeHandle statement =
        trees.Parse(TacParseEntry::SelectStatement, u"select a from t plan (t natural) for update");
    // The whole string is compared, so a blank before From, Plan or For Update would show up as
    // unwanted indentation.
    EXPECT_EQ(Written(NodeCast<TastNode>(*statement), true), "Select a\r\nFrom t\r\nPlan (t Natural)\r\nFor Update");
}

// A clone carries the extenders' clauses; the text search nodes copy their flags only from their own class.
TEST(FirebirdNodesTest, ClonesKeepTheClausesAndFlags) {
    FirebirdTrees trees;
    const char16_t* text = u"select transaction tr first 1 skip 2 a from t where a not starting with 'x' "
                           u"plan (t natural) for update of a";
    const TastNodeHandle statement = trees.Parse(TacParseEntry::SelectStatement, text);
    const TastPtr<TastNodeBase> clone = statement->CreateClone(trees.Context);
    // A clause lost in cloning would make the first text shorter than the second; the input uses
    // Transaction, First, Skip, Plan and For Update at once, so one comparison covers them.
    EXPECT_EQ(Written(NodeCast<TastNode>(*clone)), Written(NodeCast<TastNode>(*statement)));

    const TastPtr<firebird::TSQLExpressionStarting> starting = NewNode<firebird::TSQLExpressionStarting>(trees.Context);
    starting->Negated = true;
    starting->WithKeyword = true;
    const TastPtr<firebird::TSQLExpressionContaining> containing =
        NewNode<firebird::TSQLExpressionContaining>(trees.Context);
    // Both classes have a Negated flag, but the one of a Starting node must not turn a Containing
    // node into Not Containing, so the target keeps its own false.
    containing->Assign(*starting);
    EXPECT_FALSE(containing->Negated);
    const TastPtr<firebird::TSQLExpressionStarting> copy = NewNode<firebird::TSQLExpressionStarting>(trees.Context);
    // Within one class both flags must come over: losing WithKeyword would turn Starting With into
    // Starting, and losing Negated would reverse the condition.
    copy->Assign(*starting);
    EXPECT_TRUE(copy->Negated);
    EXPECT_TRUE(copy->WithKeyword);
}

} // namespace
} // namespace velmar::test
