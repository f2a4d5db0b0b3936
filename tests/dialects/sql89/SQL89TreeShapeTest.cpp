/*
 * Pins the trees that the SQL-89 builders make by comparing them with shape strings, in which a
 * node is its class name, an optional mark in square brackets and its children in braces. The
 * fixture parses a text from a chosen grammar entry, then either compares the shape or writes the
 * tree back as SQL and compares that text. One test lends the context a metadata container, and
 * the last compares trees built from full parse records with the usual ones.
 */
#include "SQL89Cases.h"
#include "SQL89Trees.h"

#include "dialects/FullRecordTrees.h"
#include "dialects/sql89/SQL89Dialect.h"
#include "sql/SQLBuilder.h"
#include "sql/metadata/MetadataContainer.h"
#include "sql/metadata/MetadataObject.h"
#include "sql/metadata/MetadataQualifiedNamesList.h"
#include "sql/tree/QualifiedName.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubSelectStatement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmar::test {
namespace {

// The helpers nest as the tree does: Query("a", "t") puts an item for column a and
// From(Object("t")) into one SubSelectStatement, so the printed form of a FROM clause is spelled
// in one place.
std::string From(const std::string& sources) { return "FromClause{" + sources + "}"; }
std::string Object(const std::string& name) { return "FromObject{DatabaseObject{" + name + "}}"; }
std::string Query(const std::string& column, const std::string& table) {
    return "SubSelectStatement{SubQuerySelectExpression{SelectItems{" + Item(Col(column)) + "}, " +
           From(Object(table)) + "}}";
}

class SQL89TreeShapeTest : public ::testing::Test {
protected:
    // With criteria set, the texts are conditions that lack their left operand, such as > 5.
    void Expect(TacParseEntry entry, const std::vector<ShapeCase>& cases, bool criteria = false) {
        trees.ExpectShapes(entry, cases, criteria);
    }

    std::u16string Written(TacParseEntry entry, const std::u16string& text) {
        const TastNodeHandle node = trees.Parse(entry, text);
        // A text that does not parse gives a string that no expected SQL equals, so the comparison
        // fails with a readable value instead of dereferencing an empty handle.
        if (!node) return u"(no node)";
        TSQLBuilderFast builder;
        return NodeCast<TastNode>(*node).GetSQLText(builder);
    }

    SQL89Trees trees;
};

TEST_F(SQL89TreeShapeTest, QueriesWithoutJoins) {
    // ORDER BY belongs to the whole statement, so it stands beside the two queries of the union
    // and not inside the second one. The set operator is a mark on the query to its right. Tables
    // split by commas are children of one FromClause, and a bare select still has an empty
    // SelectItems.
    Expect(TacParseEntry::SelectStatement,
           {
               {u"select", "SelectStatement{SubQuerySelectExpression{SelectItems}}"},
               {u"select from t", "SelectStatement{SubQuerySelectExpression{SelectItems, " + From(Object("t")) + "}}"},
               {u"select a from t1, t2 where t1.id = t2.id",
                "SelectStatement{SubQuerySelectExpression{SelectItems{" + Item(Col("a")) + "}, " +
                    From(Object("t1") + ", " + Object("t2")) + ", " + Bin(Col("id, t1"), "=", Col("id, t2")) + "}}"},
               {u"select a from t union all select b from u order by 1;",
                "SelectStatement{OrderByClause{OrderByItem{" + Num("1") + "}}, SubQuerySelectExpression{SelectItems{" +
                    Item(Col("a")) + "}, " + From(Object("t")) + "}, SubQuerySelectExpression[union ALL]{SelectItems{" +
                    Item(Col("b")) + "}, " + From(Object("u")) + "}}"},
           });
}

TEST_F(SQL89TreeShapeTest, FromSources) {
    // Name parts are listed from the last to the first, so db.own.tab becomes tab, own, db. An
    // alias is printed before its source and carries [AS] only if the word was written. A call
    // without arguments has no ExpressionsList at all, and each pair of brackets around tables
    // makes its own FromGroup.
    Expect(TacParseEntry::FromObject,
           {
               {u"(select a from t) x", "FromQuery{AliasObjectAlias{x}, " + Query("a", "t") + "}"},
               {u"f(1, 2) f1", "FromFunction{AliasObjectAlias{f1}, DatabaseObject{f}, ExpressionsList{" + Num("1") +
                                   ", " + Num("2") + "}}"},
               {u"f()", "FromFunction{DatabaseObject{f}}"},
               {u"(t1, (t2))", "FromGroup{" + Object("t1") + ", FromGroup{" + Object("t2") + "}}"},
               {u"db.own.tab AS x", "FromObject{AliasObjectAlias[AS]{x}, DatabaseObject{tab, own, db}}"},
           });
}

TEST_F(SQL89TreeShapeTest, NamesAndWordsUsableAsNames) {
    // In a select item, a name followed by = sets an alias and is not a comparison, so x = a + 1
    // names the sum x. Words with token kinds of their own, such as name and Row-Count, still
    // serve as columns and keep their spelling.
    Expect(TacParseEntry::SelectItem,
           {
               {u"x = a + 1", "SelectItemExpression{AliasEqualsExpression{x}, " + Bin(Col("a"), "+", Num("1")) + "}"},
               {u"a 'Total'", "SelectItemExpression{AliasExpressionAlias{TokenString 'Total'}, " + Col("a") + "}"},
               {u"a.b.c.d.*", "SelectItemAllTableColumns{DatabaseObject{d, c, b, a}}"},
               {u"\"My Col\"", Item(Col("\"My Col\""))},
               {u"count", Item(Col("count"))},
               {u"t.name", Item(Col("name, t"))},
               {u"Row-Count", Item(Col("Row-Count"))},
           });
}

TEST_F(SQL89TreeShapeTest, Conditions) {
    // AND binds tighter than OR. NOT before the operand makes an ExpressionNot around the
    // condition, while NOT before LIKE or IN is a mark on that node. A comparison with ANY, SOME
    // or ALL has a node of its own, but x = (select b from t) is a plain binary operator with an
    // ExpressionSelect on its right. The word true is read here as a column name.
    Expect(TacParseEntry::SearchCondition,
           {
               {u"a = 1 or b = 2 and c = 3", "ExpressionOr{" + Bin(Col("a"), "=", Num("1")) + ", ExpressionAnd{" +
                                                 Bin(Col("b"), "=", Num("2")) + ", " + Bin(Col("c"), "=", Num("3")) +
                                                 "}}"},
               {u"not a like 'x%'",
                "ExpressionNot{ExpressionLikeTemplate[Like]{" + Col("a") + ", ExpressionConstant{TokenString 'x%'}}}"},
               {u"a not like 'x%'",
                "ExpressionLikeTemplate[NOT Like]{" + Col("a") + ", ExpressionConstant{TokenString 'x%'}}"},
               {u"flag = true", Bin(Col("flag"), "=", Col("true"))},
               {u"x = any (select b from t)",
                "ExpressionCompWithSubQuery[ANY]{" + Col("x") + ", =, " + Query("b", "t") + "}"},
               {u"x = some (select b from t)",
                "ExpressionCompWithSubQuery[SOME]{" + Col("x") + ", =, " + Query("b", "t") + "}"},
               {u"x = all (select b from t)",
                "ExpressionCompWithSubQuery[ALL]{" + Col("x") + ", =, " + Query("b", "t") + "}"},
               {u"x = (select b from t)", Bin(Col("x"), "=", "ExpressionSelect{" + Query("b", "t") + "}")},
               {u"a in (1, 2, 3)", "ExpressionInSet{" + Col("a") + ", ExpressionsList{" + Num("1") + ", " + Num("2") +
                                       ", " + Num("3") + "}}"},
               {u"a not in (select b from t)", "ExpressionInSubQuery[NOT]{" + Col("a") + ", " + Query("b", "t") + "}"},
           });
    // With criteria on, the left operand is simply absent from the node, so is null has no
    // children. The false after = is a keyword constant, unlike true in the list above.
    Expect(TacParseEntry::SearchCondition,
           {
               {u"> 5", "ExpressionOperatorBinary{>, " + Num("5") + "}"},
               {u"not like 'x%'", "ExpressionLikeTemplate[NOT Like]{ExpressionConstant{TokenString 'x%'}}"},
               {u"is null", "ExpressionIsNull"},
               {u"= false", "ExpressionOperatorBinary{=, ExpressionConstant{TokenKeyword False}}"},
           },
           true);
}

TEST_F(SQL89TreeShapeTest, ValueExpressions) {
    // Subtraction groups to the left, so 1 - 2 - 3 is (1 - 2) - 3. A prefix operator is printed
    // after its operand. The blank decides about the tilde: ~ a is an operator on a, but ~a is one
    // name, as the scanner makes a single token of it.
    Expect(TacParseEntry::Expression,
           {
               {u"1 - 2 - 3", Bin(Bin(Num("1"), "-", Num("2")), "-", Num("3"))},
               {u"1 + 2 * 3", Bin(Num("1"), "+", Bin(Num("2"), "*", Num("3")))},
               {u"- - a", "ExpressionOperatorPrefix{ExpressionOperatorPrefix{" + Col("a") + ", -}, -}"},
               {u"~ a", "ExpressionOperatorPrefix{" + Col("a") + ", ~}"},
               {u"~a", Col("~a")},
               {u"{d '2001-01-01'}", "ExpressionConstant{TokenString {d '2001-01-01'}}"},
               {u"current_timestamp", "ExpressionConstant{TokenKeyword Current_TimeStamp}"},
               {u"?", "ExpressionParameter{TokenSymbol ?}"},
               {u"? 1", "ExpressionParameter{TokenSymbol ?, TokenNumber 1}"},
               {u": p", "ExpressionParameter{TokenSymbol :, Token p}"},
               {u"a.b.c.d.e", Col("e, d, c, b, a")},
           });
}

TEST_F(SQL89TreeShapeTest, FunctionsAggregatesAndTypes) {
    auto cast = [](const std::string& tokens) {
        return "ExpressionCast{" + Col("a") + ", TypeStandard{TokenList{" + tokens + "}}}";
    };
    // An ALL before the argument leaves no trace in the shape, whereas DISTINCT becomes a mark.
    // Known aggregates called with arguments take a fixed spelling such as Count or Max, but
    // count(*) and plain functions keep the name as typed.
    Expect(TacParseEntry::Expression,
           {
               {u"count(*)", "ExpressionAggregate{QualifiedName{count}}"},
               {u"count(distinct a)",
                "ExpressionAggregate[DISTINCT]{QualifiedName{Count}, ExpressionsList{" + Col("a") + "}}"},
               {u"max(all a)", "ExpressionAggregate{QualifiedName{Max}, ExpressionsList{" + Col("a") + "}}"},
               {u"upper(a)", "ExpressionFunction{QualifiedName{upper}, ExpressionsList{" + Col("a") + "}}"},
               {u"myfunc(all a)", "ExpressionFunction{QualifiedName{myfunc}, ExpressionsList{" + Col("a") + "}}"},
               {u"cast(a as double precision)", cast("TokenKeyword Double, Space2, TokenKeyword Precision")},
               {u"cast(a as numeric(10,2))", cast("TokenKeyword Numeric, TokenSymbol (, TokenNumber 10, "
                                                  "TokenSymbol ,, TokenNumber 2, TokenSymbol )")},
               {u"cast(a as float(8))", cast("TokenKeyword Float, TokenSymbol (, TokenNumber 8, TokenSymbol )")},
               {u"cast(a as my.type)", "ExpressionCast{" + Col("a") + ", TypeUser{QualifiedName{type, my}}}"},
           });
}

// Double precision is written with one space between its words, numeric(10,2) without any.
TEST_F(SQL89TreeShapeTest, TypesAreWrittenInTheirFixedSpelling) {
    EXPECT_EQ(Written(TacParseEntry::Expression, u"cast(a as double precision)"), u"Cast(a As Double Precision)");
    // The blanks typed around 10 and 2 are not kept: the type's token list holds a space only
    // where the spelling needs one.
    EXPECT_EQ(Written(TacParseEntry::Expression, u"cast(a as numeric ( 10 , 2 ))"), u"Cast(a As Numeric(10,2))");
}

// An aggregate written with empty brackets is written back so, not as SUM(*), which would change the query;
// a DISTINCT written in a call is kept whether or not the name is a known aggregate.
TEST_F(SQL89TreeShapeTest, AggregateCallsAreWrittenBackAsWritten) {
    // sum() and COUNT() come back in the fixed spelling, while count(*) and names that are not
    // known aggregates keep their own letters.
    const struct {
        std::u16string Text, Written;
    } cases[] = {
        {u"sum()", u"Sum()"},
        {u"COUNT()", u"Count()"},
        {u"count(*)", u"count(*)"},
        {u"myagg(distinct a)", u"myagg(Distinct a)"},
        {u"s.myagg(distinct a, b)", u"s.myagg(Distinct a, b)"},
        {u"myfunc(a)", u"myfunc(a)"},
        {u"myfunc()", u"myfunc()"},
    };
    for (const auto& c : cases) EXPECT_EQ(Written(TacParseEntry::Expression, c.Text), c.Written);
}

TEST_F(SQL89TreeShapeTest, UserAggregatesOfTheMetadataAreAggregates) {
    TacMetadataContainer container(nullptr, trees.Context);
    trees.Context.SetMetadataContainer(&container);
    const TastNodeHandle name = trees.Context.ParseQualifiedName(u"median");
    container.CustomAggregateFunctions().Add(NodeCast<TSQLQualifiedName>(*name));
    // The added name is matched without regard to case, and the call keeps the letters typed. mean
    // was not added and stays a function. Empty brackets leave an empty ExpressionsList here.
    Expect(TacParseEntry::Expression,
           {
               {u"median(a)", "ExpressionAggregate{QualifiedName{median}, ExpressionsList{" + Col("a") + "}}"},
               {u"MEDIAN()", "ExpressionAggregate{QualifiedName{MEDIAN}, ExpressionsList}"},
               {u"Median(DISTINCT a)",
                "ExpressionAggregate[DISTINCT]{QualifiedName{Median}, ExpressionsList{" + Col("a") + "}}"},
               {u"mean(a)", "ExpressionFunction{QualifiedName{mean}, ExpressionsList{" + Col("a") + "}}"},
           });
    // The container is a local, while the context belongs to the fixture and outlives it, so the
    // pointer is cleared before the container goes.
    trees.Context.SetMetadataContainer(nullptr);
}

// The primaries and the levels of the expression chains left out make the same trees as their records.
TEST_F(SQL89TreeShapeTest, FullRecordsMakeTheSameTrees) {
    std::vector<GrammarCase> cases(std::begin(kSQL89Statements), std::end(kSQL89Statements));
    cases.insert(cases.end(), std::begin(kSQL89Parts), std::end(kSQL89Parts));
    ExpectTheSameTreesFromFullRecords(trees, kSQL89Dialect, cases);
}

} // namespace
} // namespace velmar::test
