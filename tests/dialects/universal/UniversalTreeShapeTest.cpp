/*
 * Parses short SQL texts with the universal dialect and compares each tree, printed as a string of
 * nested node names, with the string expected. Most tests hand pairs of text and shape to Expect,
 * which parses through the fixture's trees; the functions at the top build the parts of the
 * expected strings that recur. The aggregate test also checks the SQL written back, on another
 * server setting and with a metadata container that it lends to the context and takes back at the
 * end. The last test compares against trees made from the full records.
 */
#include "UniversalCases.h"
#include "UniversalTrees.h"

#include "dialects/FullRecordTrees.h"
#include "dialects/universal/UniversalDialect.h"
#include "sql/SQLBuilder.h"
#include "sql/metadata/MetadataContainer.h"
#include "sql/metadata/MetadataObject.h"
#include "sql/metadata/MetadataQualifiedNamesList.h"
#include "sql/tree/NodeWithCollection.h"
#include "sql/tree/QualifiedName.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubSelectStatement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmar::test {
namespace {

// Shapes print a qualified name with its last part first, so the column v.w.x.y.z is expected as
// Col("z, y, x, w, v").
std::string Col(const std::string& name) { return "ExpressionColumn{ObjectColumn{" + name + "}}"; }
std::string Num(const std::string& text) { return "ExpressionConstant{TokenNumber " + text + "}"; }
// The operator prints as a child between its operands. Nested calls spell out the grouping: a - b
// - c is a Bin whose left operand is the Bin of a - b.
std::string Bin(const std::string& left, const std::string& op, const std::string& right) {
    return "ExpressionOperatorBinary{" + left + ", " + op + ", " + right + "}";
}
std::string Item(const std::string& expression) { return "SelectItemExpression{" + expression + "}"; }
// The header lands directly behind the node name, where shapes show attributes in square brackets:
// "[union ALL]" gives SubQuerySelectExpression[union ALL]{...}.
std::string Block(const std::string& items, const std::string& table, const std::string& header = "") {
    return "SubQuerySelectExpression" + header + "{SelectItems{" + items + "}, FromClause{FromObject{DatabaseObject{" +
           table + "}}}}";
}

struct ShapeCase {
    std::u16string Text;
    std::string Shape;
};

class UniversalTreeShapeTest : public ::testing::Test {
protected:
    // A text that gives no tree ends this call at ASSERT_TRUE, as there is no node to print, but
    // the calling test goes on with its next Expect. A wrong shape is recorded and the loop
    // continues. The criteria flag holds for the whole call, so texts that need it stand in a call
    // of their own.
    void Expect(TacParseEntry entry, const std::vector<ShapeCase>& cases, bool criteria = false) {
        for (const ShapeCase& c : cases) {
            SCOPED_TRACE(Utf16ToUtf8(c.Text));
            const TastNodeHandle node = trees.Parse(entry, c.Text, criteria);
            ASSERT_TRUE(node);
            EXPECT_EQ(NodeShape(*node), c.Shape);
        }
    }

    // Parses the text afresh and returns the SQL written from that tree. ASSERT macros need a void
    // function, so a failed parse is reported with EXPECT_TRUE, and the early return keeps the
    // null handle from being dereferenced.
    std::u16string Written(TacParseEntry entry, const std::u16string& text) {
        const TastNodeHandle node = trees.Parse(entry, text);
        EXPECT_TRUE(node) << Utf16ToUtf8(text);
        if (!node) return {};
        TSQLBuilderFast builder;
        return NodeCast<TastNode>(*node).GetSQLText(builder);
    }

    // googletest builds a new fixture for each test, so a server or container set on these trees
    // in one test does not reach the next.
    UniversalTrees trees;
};

TEST_F(UniversalTreeShapeTest, StatementsAndSetOperators) {
    const std::string a = Block(Item(Col("a")), "t");
    // Unfinished texts still give trees: SELECT alone has an empty SelectItems and no FromClause,
    // while SELECT a FROM keeps a FromClause without children. A set operator is shown on the
    // block that follows it, or on the SubQueryExpressions that brackets put around that block.
    // ORDER BY belongs to the statement and prints ahead of the blocks although it is written
    // last.
    Expect(TacParseEntry::SelectStatement,
           {
               {u"SELECT a FROM t;", "SelectStatement{" + a + "}"},
               {u"SELECT", "SelectStatement{SubQuerySelectExpression{SelectItems}}"},
               {u"SELECT FROM t", "SelectStatement{SubQuerySelectExpression{SelectItems, "
                                  "FromClause{FromObject{DatabaseObject{t}}}}}"},
               {u"SELECT a FROM",
                "SelectStatement{SubQuerySelectExpression{SelectItems{" + Item(Col("a")) + "}, FromClause}}"},
               {u"SELECT a FROM t union all SELECT b FROM u",
                "SelectStatement{" + a + ", " + Block(Item(Col("b")), "u", "[union ALL]") + "}"},
               {u"SELECT a FROM t EXCEPT (SELECT b FROM u) ORDER BY 1 DESC",
                "SelectStatement{OrderByClause{OrderByItem[DESC]{" + Num("1") + "}}, " + a +
                    ", SubQueryExpressions[EXCEPT]{" + Block(Item(Col("b")), "u") + "}}"},
           });
}

TEST_F(UniversalTreeShapeTest, SelectItemsAndNames) {
    // An alias prints before its expression, wherever the text has it. As a select item, x = a
    // gives the column a the alias x and is not a comparison.
    Expect(TacParseEntry::SelectItem,
           {
               {u"*", "SelectItemAllColumns"},
               {u"s.t.*", "SelectItemAllTableColumns{DatabaseObject{t, s}}"},
               {u"x = a", "SelectItemExpression{AliasEqualsExpression{x}, " + Col("a") + "}"},
               {u"'x' = a", "SelectItemExpression{AliasEqualsExpression{TokenString 'x'}, " + Col("a") + "}"},
               {u"a AS b", "SelectItemExpression{AliasExpressionAlias[AS]{b}, " + Col("a") + "}"},
               {u"a [b c]", "SelectItemExpression{AliasExpressionAlias{\"b c\"}, " + Col("a") + "}"},
               {u"v.w.x.y.z", Item(Col("z, y, x, w, v"))},
           });
    // Brackets, double quotes and backticks all print as double quotes. A doubled closing quote is
    // reduced to one and not doubled again, so [a]]b] prints as "a]b".
    Expect(TacParseEntry::Identifier, {
                                          {u"[a]]b]", "\"a]b\""},
                                          {u"\"a\"\"b\"", "\"a\"b\""},
                                          {u"`a``b`", "\"a`b\""},
                                          {u"Sum", "Sum"},
                                          {u"#tmp", "#tmp"},
                                      });
}

TEST_F(UniversalTreeShapeTest, FromSourcesAndJoins) {
    const std::string inner = "JoinKindInner";
    // A plain JOIN is an inner join too, but its node records that the word INNER was left out, so
    // the two spellings have different shapes.
    const std::string bare = inner + "[no INNER]";
    // The join kind and the ON condition are children of the right-hand object. In a JOIN b JOIN c
    // ON x = 1 ON y = 2 the first ON closes the inner pair, so b and c form a FromGroup that is
    // joined to a on y = 2. Among function arguments a = 2 is a comparison, unlike in a select
    // item.
    Expect(TacParseEntry::FromObject,
           {
               {u"f()", "FromFunction{DatabaseObject{f}, ExpressionsList}"},
               {u"s.f(a = 2, 1) AS x", "FromFunction{AliasObjectAlias[AS]{x}, DatabaseObject{f, s}, ExpressionsList{" +
                                           Bin(Col("a"), "=", Num("2")) + ", " + Num("1") + "}}"},
               {u"(SELECT a FROM t) q",
                "FromQuery{AliasObjectAlias{q}, SubSelectStatement{" + Block(Item(Col("a")), "t") + "}}"},
               {u"(a JOIN b ON p = 1)", "FromGroup{FromObject{DatabaseObject{a}}, FromObject{" + bare + ", " +
                                            Bin(Col("p"), "=", Num("1")) + ", DatabaseObject{b}}}"},
               {u"(a INNER JOIN b ON p = 1)", "FromGroup{FromObject{DatabaseObject{a}}, FromObject{" + inner + ", " +
                                                  Bin(Col("p"), "=", Num("1")) + ", DatabaseObject{b}}}"},
               {u"(a JOIN b JOIN c ON x = 1 ON y = 2)",
                "FromGroup{FromObject{DatabaseObject{a}}, FromGroup{" + bare + ", " + Bin(Col("y"), "=", Num("2")) +
                    ", FromObject{DatabaseObject{b}}, FromObject{" + bare + ", " + Bin(Col("x"), "=", Num("1")) +
                    ", DatabaseObject{c}}}}"},
               {u"(a LEFT OUTER JOIN b ON p = 1, c CROSS JOIN d)",
                "FromGroup{FromObject{DatabaseObject{a}}, FromObject{JoinKindLeft[OUTER], " +
                    Bin(Col("p"), "=", Num("1")) +
                    ", DatabaseObject{b}}, FromObject{DatabaseObject{c}}, FromObject{JoinKindCross, "
                    "DatabaseObject{d}}}"},
           });
}

TEST_F(UniversalTreeShapeTest, ConditionsAndPrecedence) {
    const std::string a1 = Bin(Col("a"), "=", Num("1"));
    const std::string b2 = Bin(Col("b"), "=", Num("2"));
    const std::string c3 = Bin(Col("c"), "=", Num("3"));
    // AND binds tighter than OR, so the AND pair becomes the second child of ExpressionOr. In x IN
    // ((SELECT ...)) the outer brackets belong to IN and the inner pair adds a SubQueryExpressions
    // level. TRUE after a left operand is read as a column name here.
    Expect(
        TacParseEntry::SearchCondition,
        {
            {u"a = 1 OR b = 2 AND c = 3", "ExpressionOr{" + a1 + ", ExpressionAnd{" + b2 + ", " + c3 + "}}"},
            {u"NOT NOT a = 1", "ExpressionNot{ExpressionNot{" + a1 + "}}"},
            {u"x NOT BETWEEN 1 AND 5", "ExpressionBetween[NOT]{" + Col("x") + ", " + Num("1") + ", " + Num("5") + "}"},
            {u"x NOT LIKE 'a%' ESCAPE '!'", "ExpressionLikeTemplate[NOT Like]{" + Col("x") +
                                                ", ExpressionConstant{TokenString 'a%'}, "
                                                "ExpressionConstant{TokenString '!'}}"},
            {u"x IN ((SELECT a FROM t))", "ExpressionInSubQuery{" + Col("x") +
                                              ", SubSelectStatement{SubQueryExpressions{" + Block(Item(Col("a")), "t") +
                                              "}}}"},
            {u"x = TRUE", Bin(Col("x"), "=", Col("TRUE"))},
            {u"x <> ANY (SELECT a FROM t)", "ExpressionCompWithSubQuery[ANY]{" + Col("x") +
                                                ", <>, SubSelectStatement{" + Block(Item(Col("a")), "t") + "}}"},
            {u"x >= SOME (SELECT a FROM t)", "ExpressionCompWithSubQuery[SOME]{" + Col("x") +
                                                 ", >=, SubSelectStatement{" + Block(Item(Col("a")), "t") + "}}"},
            {u"x < ALL (SELECT a FROM t)", "ExpressionCompWithSubQuery[ALL]{" + Col("x") + ", <, SubSelectStatement{" +
                                               Block(Item(Col("a")), "t") + "}}"},
        });
    // With criteria set, a condition may start without its left operand, and the nodes hold just
    // what was written: IS NOT NULL has no children at all. TRUE is a keyword constant in these
    // texts.
    Expect(TacParseEntry::SearchCondition,
           {
               {u"= TRUE", "ExpressionOperatorBinary{=, ExpressionConstant{TokenKeyword True}}"},
               {u"= FALSE", "ExpressionOperatorBinary{=, ExpressionConstant{TokenKeyword False}}"},
               {u"NOT LIKE 'a%'", "ExpressionLikeTemplate[NOT Like]{ExpressionConstant{TokenString 'a%'}}"},
               {u"IS NOT NULL", "ExpressionIsNull[NOT]"},
           },
           true);
    // A prefix operator prints after its operand and binds tighter than *, so -x * 2 is (-x) * 2.
    // Likewise % binds tighter than ||, which makes b % c the right operand in a || b % c.
    Expect(TacParseEntry::Expression,
           {
               {u"-x * 2", Bin("ExpressionOperatorPrefix{" + Col("x") + ", -}", "*", Num("2"))},
               {u"a - b - c", Bin(Bin(Col("a"), "-", Col("b")), "-", Col("c"))},
               {u"a || b % c", Bin(Col("a"), "||", Bin(Col("b"), "%", Col("c")))},
               {u"~ - a", "ExpressionOperatorPrefix{ExpressionOperatorPrefix{" + Col("a") + ", -}, ~}"},
               {u"((SELECT a FROM t))",
                "ExpressionBrackets{ExpressionSelect{SubSelectStatement{" + Block(Item(Col("a")), "t") + "}}}"},
           });
}

TEST_F(UniversalTreeShapeTest, ConstantsParametersAndFunctions) {
    // Brackets decide what current_timestamp is: a keyword constant without them, a function with
    // an empty argument list with them. SUBSTRING with FROM and FOR has its own node type, while
    // the comma form is an ordinary call. The ELSE value of a CASE prints before its WHEN item.
    Expect(TacParseEntry::Expression,
           {
               {u"0x1F", Num("0x1F")},
               {u"{d '2001-01-01'}", "ExpressionConstant{TokenString {d '2001-01-01'}}"},
               {u"current_timestamp", "ExpressionConstant{TokenKeyword Current_TimeStamp}"},
               {u"current_timestamp()",
                "ExpressionFunction{QualifiedName{TokenBuiltin Current_Timestamp}, ExpressionsList}"},
               {u"system_user", "ExpressionConstant{TokenKeyword System_User}"},
               {u"?", "ExpressionParameter{TokenSymbol ?}"},
               {u"? 1", "ExpressionParameter{TokenSymbol ?, TokenNumber 1}"},
               {u":name", "ExpressionParameter{TokenSymbol :, Token name}"},
               {u":3", "ExpressionParameter{TokenSymbol :, TokenNumber 3}"},
               {u"@name", "ExpressionParameter{TokenSymbol @, Token name}"},
               {u"@3", "ExpressionParameter{TokenSymbol @, TokenNumber 3}"},
               {u"@[odd name]", "ExpressionParameter{TokenSymbol @, Token [odd name]}"},
               {u"left(a, 2)", "ExpressionFunction{QualifiedName{TokenBuiltin Left}, ExpressionsList{" + Col("a") +
                                   ", " + Num("2") + "}}"},
               {u"SUBSTRING(s FROM 1 FOR 2)",
                "ExpressionFunctionSubString{ExpressionsList{" + Col("s") + ", " + Num("1") + ", " + Num("2") + "}}"},
               {u"SUBSTRING(s, 1)", "ExpressionFunction{QualifiedName{TokenBuiltin SubString}, ExpressionsList{" +
                                        Col("s") + ", " + Num("1") + "}}"},
               {u"CAST(x AS DOUBLE PRECISION)", "ExpressionCast{" + Col("x") +
                                                    ", TypeStandard{TokenList{TokenKeyword Double, Space2, "
                                                    "TokenKeyword Precision}}}"},
               {u"CAST(x AS my.type)", "ExpressionCast{" + Col("x") + ", TypeUser{QualifiedName{type, my}}}"},
               {u"CASE a WHEN 1 THEN 2 ELSE 3 END", "ExpressionCaseFunction{" + Col("a") + ", " + Num("3") +
                                                        ", CaseFunctionItem{" + Num("1") + ", " + Num("2") + "}}"},
           });
}

// Aggregates are written back as written: an empty argument list stays empty rather than becoming '*', and
// DISTINCT stays in every call where it was written, also of aggregates the dialect does not list.
TEST_F(UniversalTreeShapeTest, AggregateCallsWriteBackAsWritten) {
    // A server with schemas, so that a name is also completed with the default schemas.
    trees.Provider.SetPreferredServer(TacUniversalSyntaxServerType::ustMSSQL);
    trees.Provider.UpdateActiveDescriptor(trees.Context);
    TacMetadataContainer container(nullptr, trees.Context);
    for (const char16_t* aggregate : {u"median", u"stats.mode"})
        container.CustomAggregateFunctions().Add(
            NodeCast<TSQLQualifiedName>(*trees.Context.ParseQualifiedName(aggregate)));
    // A name written without a schema is also tried with these: mode(x) is found as stats.mode and
    // becomes an aggregate, while dbo.mode(x) names its schema and stays a function.
    container.DefaultSchemas().AddText(u"dbo");
    container.DefaultSchemas().AddText(u"stats");
    trees.Context.SetMetadataContainer(&container);
    // DISTINCT alone makes an aggregate of an unlisted name, as in s.stats(DISTINCT x), while
    // f(ALL x) stays a function. ALL leaves no mark in the shape and is not written back. COUNT(*)
    // has no ExpressionsList, which tells it apart from count() with its empty one.
    const struct {
        const char16_t* Text;
        const char16_t* Written;
        const char* Shape;
    } cases[] = {
        {u"COUNT(*)", u"COUNT(*)", "ExpressionAggregate{QualifiedName{COUNT}}"},
        {u"sum()", u"Sum()", "ExpressionAggregate{QualifiedName{Sum}, ExpressionsList}"},
        {u"count()", u"Count()", "ExpressionAggregate{QualifiedName{Count}, ExpressionsList}"},
        {u"SUM(DISTINCT x)", u"Sum(Distinct x)",
         "ExpressionAggregate[DISTINCT]{QualifiedName{Sum}, ExpressionsList{ExpressionColumn{ObjectColumn{x}}}}"},
        {u"max(ALL x)", u"Max(x)",
         "ExpressionAggregate{QualifiedName{Max}, ExpressionsList{ExpressionColumn{"
         "ObjectColumn{x}}}}"},
        {u"median(x)", u"median(x)",
         "ExpressionAggregate{QualifiedName{median}, ExpressionsList{ExpressionColumn{ObjectColumn{x}}}}"},
        // A user-defined aggregate also in the default schemas' names, and not in another schema's.
        {u"mode(x)", u"mode(x)",
         "ExpressionAggregate{QualifiedName{mode}, ExpressionsList{ExpressionColumn{ObjectColumn{x}}}}"},
        {u"Stats.Mode(x)", u"Stats.Mode(x)",
         "ExpressionAggregate{QualifiedName{Mode, Stats}, ExpressionsList{ExpressionColumn{ObjectColumn{x}}}}"},
        {u"dbo.mode(x)", u"dbo.mode(x)",
         "ExpressionFunction{QualifiedName{mode, dbo}, ExpressionsList{ExpressionColumn{ObjectColumn{x}}}}"},
        {u"median(DISTINCT x)", u"median(Distinct x)",
         "ExpressionAggregate[DISTINCT]{QualifiedName{median}, ExpressionsList{ExpressionColumn{ObjectColumn{x}}}}"},
        {u"s.stats(DISTINCT x)", u"s.stats(Distinct x)",
         "ExpressionAggregate[DISTINCT]{QualifiedName{stats, s}, ExpressionsList{ExpressionColumn{ObjectColumn{x}}}}"},
        {u"f(ALL x)", u"f(x)",
         "ExpressionFunction{QualifiedName{f}, ExpressionsList{ExpressionColumn{ObjectColumn{x}}}}"},
        {u"f()", u"f()", "ExpressionFunction{QualifiedName{f}, ExpressionsList}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.Text));
        const TastNodeHandle node = trees.Parse(TacParseEntry::Expression, c.Text);
        ASSERT_TRUE(node);
        EXPECT_EQ(NodeShape(*node), c.Shape);
        EXPECT_EQ(Written(TacParseEntry::Expression, c.Text), c.Written);
    }
    // The container is a local of this test and is destroyed when the body ends, whereas the
    // context lives on in the fixture, so its pointer has to be cleared first.
    trees.Context.SetMetadataContainer(nullptr);
}

// The primaries and the levels of the expression chains left out make the same trees as their records.
TEST_F(UniversalTreeShapeTest, FullRecordsMakeTheSameTrees) {
    std::vector<GrammarCase> cases(std::begin(kUniversalStatements), std::end(kUniversalStatements));
    cases.insert(cases.end(), std::begin(kUniversalParts), std::end(kUniversalParts));
    ExpectTheSameTreesFromFullRecords(trees, kUniversalDialect, cases);
}

} // namespace
} // namespace velmar::test
