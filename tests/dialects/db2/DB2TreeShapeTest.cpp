/*
 * Checks the trees that DB2 SQL is read into by comparing each tree's printed shape with an
 * expected text. The helpers build that text from the inside out: table shapes go into a FROM
 * clause, the clause and the select items into a block, and blocks into a statement. They only
 * join strings, so the caller supplies the parts in the order the tree prints them, which often
 * differs from the order in the SQL. Whole statements come from one table of cases, while select
 * items and FROM sources are also read on their own through their own parse entries.
 */
#include "DB2Trees.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmar::test {
namespace {

// Shapes of the nodes every DB2 statement has, each with the extender the provider gives its class.
std::string Table(const std::string& name, const std::string& before = "") {
    // The text in before lands between the extender and the name, so it must bring its own
    // trailing comma and blank. Table("a", "AliasObjectAlias{CROSS}, ") gives
    // FromObject{TDB2SQLFromObjectExtender, AliasObjectAlias{CROSS}, DatabaseObject{a}}. The
    // extender is fixed and empty here, which is why the ONLY, OUTER and TABLESAMPLE cases spell
    // out their FromObject by hand.
    return "FromObject{TDB2SQLFromObjectExtender, " + before + "DatabaseObject{" + name + "}}";
}
// The extender prints first, so a row limit written at the end of the SELECT appears at the front
// of the block: pass "TDB2SubQuerySelectExpressionExtender{FetchFirst{TokenNumber 5}}" for FETCH
// FIRST 5 ROWS ONLY. The label has no operator in square brackets, which also fits a block after a
// plain UNION. Blocks after UNION ALL, EXCEPT or INTERSECT print one, such as [Except], and cannot
// use this helper.
std::string Block(const std::string& parts, const std::string& extender = "TDB2SubQuerySelectExpressionExtender") {
    return "SubQuerySelectExpression{" + extender + ", " + parts + "}";
}
// Several items are passed as one string, already joined with a comma and a blank in select list
// order.
std::string Items(const std::string& items) { return "SelectItems{" + items + "}"; }
// Needs at least one source. A FROM with nothing after it prints as FromClause without braces, so
// From("") would not match and that case writes the bare name.
std::string From(const std::string& sources) { return "FromClause{" + sources + "}"; }
// Fits a SELECT * with nothing but its sources: no select mode, condition, ordering or row limit.
// It also serves as the body of a SubSelectStatement, as in the LATERAL case.
std::string AllFrom(const std::string& sources) { return Block(Items("SelectItemAllColumns") + ", " + From(sources)); }
// WITH and a bare ORDER BY go into parts ahead of the first block, even though ORDER BY is written
// last. FOR UPDATE, OPTIMIZE FOR and the isolation level go into the extender argument instead.
// Sub-selects print as SubSelectStatement without an extender, so they do not go through this
// helper.
std::string Statement(const std::string& parts, const std::string& extender = "TDB2SQLSelectStatementExtender") {
    return "SelectStatement{" + extender + ", " + parts + "}";
}
// The shape of x = 1, used both for ON and for WHERE. An ON condition stands before the table's
// name and is passed through the before argument of Table, while a WHERE condition follows the
// FROM clause as a plain child. This constant must stay above the case table, which copies it
// while being initialized in order of definition.
const std::string kX1 = Bin(Col("x"), "=", Num("1"));

// Qualified names print last part first: x.b becomes ObjectColumn{b, x}. Numbers keep their
// written text, so 007 stays 007, and a FETCH FIRST without a count prints no number at all. In a
// JOIN b JOIN c ON x = 1 ON y = 1 the first ON closes the inner join, so c carries x = 1, and the
// group of b and c carries y = 1 as its join to a.
const std::vector<ShapeCase> kStatements = {
    // ALL or DISTINCT right after SELECT is the select mode, not a column with the next name as its alias.
    {u"SELECT DISTINCT c FROM t",
     Statement(Block("SubQuerySelectModeDistinct, " + Items(Item(Col("c"))) + ", " + From(Table("t"))))},
    {u"SELECT ALL c, d FROM t",
     Statement(
         Block("SubQuerySelectModeAll, " + Items(Item(Col("c")) + ", " + Item(Col("d"))) + ", " + From(Table("t"))))},
    {u"SELECT x = c, c AS y, c z, * FROM t",
     Statement(Block(Items("SelectItemExpression{AliasEqualsExpression{x}, " + Col("c") +
                           "}, SelectItemExpression{AliasExpressionAlias[AS]{y}, " + Col("c") +
                           "}, SelectItemExpression{AliasExpressionAlias{z}, " + Col("c") + "}, SelectItemAllColumns") +
                     ", " + From(Table("t"))))},
    // A bare ORDER BY is the statement's; before FETCH FIRST it is the block's.
    {u"SELECT c FROM t ORDER BY c", Statement("OrderByClause{OrderByItem{" + Col("c") + "}}, " +
                                              Block(Items(Item(Col("c"))) + ", " + From(Table("t"))))},
    {u"SELECT c FROM t ORDER BY c FETCH FIRST 5 ROWS ONLY",
     Statement(Block(Items(Item(Col("c"))) + ", " + From(Table("t")) + ", OrderByClause{OrderByItem{" + Col("c") + "}}",
                     "TDB2SubQuerySelectExpressionExtender{FetchFirst{TokenNumber 5}}"))},
    {u"SELECT a FROM t UNION SELECT d FROM u ORDER BY 1 FETCH FIRST 1 ROW ONLY",
     Statement(Block(Items(Item(Col("a"))) + ", " + From(Table("t"))) + ", " +
               Block(Items(Item(Col("d"))) + ", " + From(Table("u")) + ", OrderByClause{OrderByItem{" + Num("1") + "}}",
                     "TDB2SubQuerySelectExpressionExtender{FetchFirst{TokenNumber 1}}"))},
    {u"SELECT a FROM t FETCH FIRST ROW ONLY", Statement(Block(Items(Item(Col("a"))) + ", " + From(Table("t")),
                                                              "TDB2SubQuerySelectExpressionExtender{FetchFirst}"))},
    {u"SELECT a FROM t FETCH FIRST 007 ROWS ONLY",
     Statement(Block(Items(Item(Col("a"))) + ", " + From(Table("t")),
                     "TDB2SubQuerySelectExpressionExtender{FetchFirst{TokenNumber 007}}"))},
    // The statement clauses on the statement's extender; the level and the lock in their fixed spellings.
    {u"WITH x (a, b) AS (SELECT a, b FROM t) SELECT a FROM x FOR UPDATE OF a, x.b OPTIMIZE FOR 10 ROW "
     u"WITH rr USE AND KEEP UPDATE LOCKS;",
     Statement("WithClause{WithClauseItem{x, AliasExpressionsList{AliasExpression{a}, AliasExpression{b}}, "
               "SubSelectStatement{" +
                   Block(Items(Item(Col("a")) + ", " + Item(Col("b"))) + ", " + From(Table("t"))) + "}}}, " +
                   Block(Items(Item(Col("a"))) + ", " + From(Table("x"))),
               "TDB2SQLSelectStatementExtender{TDB2SQLForUpdateClause{ObjectColumn{a}, ObjectColumn{b, x}}, "
               "TDB2SQLOptimizeForClause{TokenNumber 10}, TDB2SQLIsolationClause{TokenKeyword RR, TokenKeyword "
               "Update}}")},
    {u"SELECT a FROM t FOR FETCH ONLY WITH ur",
     Statement(Block(Items(Item(Col("a"))) + ", " + From(Table("t"))),
               "TDB2SQLSelectStatementExtender{TDB2SQLForFetchOnlyClause, TDB2SQLIsolationClause{TokenKeyword UR}}")},
    {u"SELECT a FROM t FOR READ ONLY", Statement(Block(Items(Item(Col("a"))) + ", " + From(Table("t"))),
                                                 "TDB2SQLSelectStatementExtender{TDB2SQLForReadOnlyClause}")},
    // One chain; the operators as written, a bracketed chain one nested item.
    {u"SELECT a FROM t UNION ALL SELECT b FROM u except SELECT c FROM v",
     Statement(Block(Items(Item(Col("a"))) + ", " + From(Table("t"))) + ", " +
               "SubQuerySelectExpression[Union ALL]{TDB2SubQuerySelectExpressionExtender, " + Items(Item(Col("b"))) +
               ", " + From(Table("u")) + "}, SubQuerySelectExpression[Except]{TDB2SubQuerySelectExpressionExtender, " +
               Items(Item(Col("c"))) + ", " + From(Table("v")) + "}")},
    {u"(SELECT a FROM t UNION SELECT b FROM u) INTERSECT SELECT c FROM v",
     Statement("SubQueryExpressions{" + Block(Items(Item(Col("a"))) + ", " + From(Table("t"))) + ", " +
               Block(Items(Item(Col("b"))) + ", " + From(Table("u"))) +
               "}, SubQuerySelectExpression[Intersect]{TDB2SubQuerySelectExpressionExtender, " + Items(Item(Col("c"))) +
               ", " + From(Table("v")) + "}")},
    // The cross join dies at ON: a is aliased CROSS and joined to b.
    {u"SELECT * FROM a CROSS JOIN b ON x = 1",
     Statement(AllFrom(Table("a", "AliasObjectAlias{CROSS}, ") + ", " +
                       Table("b", "JoinKindInner[no INNER], " + kX1 + ", ")))},
    {u"SELECT * FROM a CROSS JOIN b, c LEFT OUTER JOIN d ON x = 1",
     Statement(AllFrom(Table("a") + ", " + Table("b", "JoinKindCross, ") + ", " + Table("c") + ", " +
                       Table("d", "JoinKindLeft[OUTER], " + kX1 + ", ")))},
    {u"SELECT * FROM a JOIN b JOIN c ON x = 1 ON y = 1",
     Statement(AllFrom(Table("a") + ", FromGroup{JoinKindInner[no INNER], " + Bin(Col("y"), "=", Num("1")) + ", " +
                       Table("b") + ", " + Table("c", "JoinKindInner[no INNER], " + kX1 + ", ") + "}"))},
    {u"SELECT * FROM (a)", Statement(AllFrom("FromGroup{" + Table("a") + "}"))},
    {u"SELECT * FROM WHERE x = 1", Statement(Block(Items("SelectItemAllColumns") + ", FromClause, " + kX1))},
    // A bracketed row is one expression of its row.
    {u"SELECT * FROM (VALUES (1), 2) AS v (p)",
     Statement(AllFrom("FromNodesList{AliasObjectAlias[AS]{v}, AliasExpressionsList{AliasExpression{p}}, "
                       "NodeWithList{TokenSymbol (, NodeWithList{TokenKeyword Values, Space2, "
                       "NodeWithList{ExpressionBrackets{" +
                       Num("1") + "}}, TokenSymbol ,, Space2, NodeWithList{" + Num("2") + "}}, TokenSymbol )}}"))},
    {u"SELECT * FROM TABLE (f()) AS r, TABLE (g(1, 2)) s",
     Statement(AllFrom("FromFunction{TDB2SQLFromFunctionExtender, AliasObjectAlias[AS]{r}, DatabaseObject{f}}, "
                       "FromFunction{TDB2SQLFromFunctionExtender, AliasObjectAlias{s}, DatabaseObject{g}, "
                       "ExpressionsList{" +
                       Num("1") + ", " + Num("2") + "}}"))},
    // ONLY and OUTER stay on the table's extender.
    {u"SELECT * FROM ONLY (t) x, OUTER (s.u)",
     Statement(AllFrom("FromObject{TDB2SQLFromObjectExtender{TokenKeyword Only}, AliasObjectAlias{x}, "
                       "DatabaseObject{t}}, FromObject{TDB2SQLFromObjectExtender{TokenKeyword Outer}, "
                       "DatabaseObject{u, s}}"))},
    {u"SELECT * FROM t TABLESAMPLE SYSTEM (10) REPEATABLE (5), u x TABLESAMPLE BERNOULLI (2)",
     Statement(AllFrom("FromObject{TDB2SQLFromObjectExtender{NodeWithList{TokenKeyword TableSample, Space2, "
                       "TokenKeyword System, TokenSymbol (, " +
                       Num("10") + ", TokenSymbol ), Space2, TokenKeyword Repeatable, TokenSymbol (, " + Num("5") +
                       ", TokenSymbol )}}, DatabaseObject{t}}, FromObject{TDB2SQLFromObjectExtender{NodeWithList{"
                       "TokenKeyword TableSample, Space2, TokenKeyword Bernoulli, Space2, TokenSymbol (, " +
                       Num("2") + ", TokenSymbol )}}, AliasObjectAlias{x}, DatabaseObject{u}}"))},
    {u"SELECT * FROM LATERAL (SELECT * FROM u) AS x (p)",
     Statement(AllFrom("FromQuery{TDB2SQLFromQueryExtender{TokenKeyword Lateral}, AliasObjectAlias[AS]{x}, "
                       "AliasExpressionsList{AliasExpression{p}}, SubSelectStatement{" +
                       AllFrom(Table("u")) + "}}"))},
    {u"SELECT * FROM TABLE RETURN DATA UNTIL FEDERATED SQLSTATE VALUE '01000' SQLCODE 100, 200, "
     u"FEDERATED SQLSTATE N'x' WITHIN (SELECT * FROM u) z",
     Statement(AllFrom("FromQuery{TDB2SQLFromQueryExtender{TokenKeyword Table, NodeWithList{TokenKeyword Return, "
                       "Space2, TokenKeyword Data, Space2, TokenKeyword Until, Space2, NodeWithList{TokenKeyword "
                       "Federated, Space2, TokenKeyword SQLState, Space2, TokenKeyword Value, Space2, TokenString "
                       "'01000', Space2, TokenKeyword SQLCode, Space2, TokenNumber 100, TokenSymbol ,, Space2, "
                       "TokenNumber 200}, TokenSymbol ,, Space2, NodeWithList{TokenKeyword Federated, Space2, "
                       "TokenKeyword SQLState, Space2, TokenString N'x'}, Space2, TokenKeyword WITHIN}}, "
                       "AliasObjectAlias{z}, SubSelectStatement{" +
                       AllFrom(Table("u")) + "}}"))},
};

// One temporary DB2Trees reads the whole table; it lives until the call returns.
TEST(DB2TreeShapeTest, Statements) { DB2Trees().ExpectShapes(TacParseEntry::SelectStatement, kStatements); }

// The other entry pairs of the statement's productions build the node of their own production.
TEST(DB2TreeShapeTest, SelectItemAndFromObjectEntries) {
    // The same context reads both lists, so the second entry is used after the first has already
    // parsed its texts.
    DB2Trees trees;
    // The texts are bare items, so the expected shapes have no SelectItems around them. In tab.*
    // the scanner delivers the dot and star as one token, and the tree keeps only the table's
    // name. The alias prints before its expression, though it is written after it.
    trees.ExpectShapes(TacParseEntry::SelectItem,
                       {{u"*", "SelectItemAllColumns"},
                        {u"tab.*", "SelectItemAllTableColumns{DatabaseObject{tab}}"},
                        {u"c AS x", "SelectItemExpression{AliasExpressionAlias[AS]{x}, " + Col("c") + "}"}});
    // This entry can return more than a FromObject: brackets around a list of sources give a
    // FromGroup. The brackets after ONLY belong to that keyword and make no group, so ONLY (t)
    // stays a single table. No FromClause surrounds either result.
    trees.ExpectShapes(TacParseEntry::FromObject,
                       {{u"ONLY (t)", "FromObject{TDB2SQLFromObjectExtender{TokenKeyword Only}, DatabaseObject{t}}"},
                        {u"(a, b)", "FromGroup{" + Table("a") + ", " + Table("b") + "}"}});
}

} // namespace
} // namespace velmar::test
