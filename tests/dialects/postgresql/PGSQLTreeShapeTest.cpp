/*
 * Parses expressions and statements with the PostgreSQL tree builders and compares each tree,
 * written out as one line of text, with the expected shape. What the shape leaves out, such as the
 * schema of an OPERATOR(...) form, is checked on the nodes themselves. A last test feeds the
 * grammar cases and the main SELECT forms to a helper that compares trees made from full records.
 * Each test keeps one PGSQLTrees and parses all its texts through it.
 */
#include "PGSQLCases.h"
#include "PGSQLTrees.h"

#include "dialects/FullRecordTrees.h"
#include "dialects/postgresql/PGSQLOperator.h"
#include "dialects/postgresql/PostgreSQLDialect.h"
#include "sql/tree/ExpressionOperation.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace velmar::test {
namespace {

// One text with the shape of its tree. Most texts are expressions, so the entry comes last and may
// be omitted; whole SELECT texts must name SelectStatement.
struct PgShapeCase {
    const char16_t* Text;
    // A node is written as its name, then flags in square brackets, then its children in braces. A
    // binary operator stands between its operands, while a prefix or postfix operator follows its
    // operand, so "@ ~ x" ends in "~}, @}" with the inner operator first. Names run from the last
    // part to the first: the type s.t gives QualifiedName{t, s}.
    const char* Shape;
    TacParseEntry Entry = TacParseEntry::Expression;
};

// The nodes the builders make, with the PostgreSQL nodes and the clauses held by the extenders.
const PgShapeCase kShapes[] = {
    {u"a <> 1 AND b IS NOT NULL OR NOT c",
     "ExpressionOr{ExpressionAnd{ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{a}}, <>, "
     "ExpressionConstant{TokenNumber 1}}, ExpressionIsNull[NOT]{ExpressionColumn{ObjectColumn{b}}}}, "
     "ExpressionNot{ExpressionColumn{ObjectColumn{c}}}}"},
    {u"- -a[1:2] + $3 * 2",
     "ExpressionOperatorBinary{ExpressionOperatorPrefix{ExpressionOperatorPrefix{TPGSQLExpressionArraySelection{"
     "ExpressionColumn{ObjectColumn{a}}, ExpressionConstant{TokenNumber 1}, ExpressionConstant{TokenNumber 2}}, -}, "
     "-}, +, ExpressionOperatorBinary{TPGSQLPositionalParam, *, ExpressionConstant{TokenNumber 2}}}"},
    {u"SELECT a INTO TEMP t FROM u LIMIT 2 OFFSET 3",
     "SelectStatement{TPgSQLSubSelectStatementExtender{Limit[rows 2], Offset}, "
     "SubQuerySelectExpression{TPgSQLSubQuerySelectExpressionExtender{TPgSQLSelectIntoClause{QualifiedName{t}}}, "
     "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{a}}}}, "
     "FromClause{FromObject{DatabaseObject{u}}}}}",
     TacParseEntry::SelectStatement},
    {u"a = b = c",
     "ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{a}}, =, "
     "ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{b}}, =, ExpressionColumn{ObjectColumn{c}}}}"},
    {u"a < b = c", "ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{a}}, <, "
                   "ExpressionColumn{ObjectColumn{b}}}, =, ExpressionColumn{ObjectColumn{c}}}"},
    {u"a = ANY (SELECT b FROM t) OR a + SOME (x) < ALL (y)",
     "ExpressionOr{ExpressionCompWithSubQuery[ANY]{ExpressionColumn{ObjectColumn{a}}, =, "
     "SubSelectStatement{TPgSQLSubSelectStatementExtender, "
     "SubQuerySelectExpression{TPgSQLSubQuerySelectExpressionExtender, "
     "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{b}}}}, "
     "FromClause{FromObject{DatabaseObject{t}}}}}}, "
     "ExpressionCompWithSetExpression[ALL]{"
     "ExpressionCompWithSetExpression[SOME]{ExpressionColumn{ObjectColumn{a}}, +, ExpressionColumn{ObjectColumn{x}}}, "
     "<, ExpressionColumn{ObjectColumn{y}}}}"},
    {u"a OPERATOR(s.===) b !",
     "ExpressionOperatorPostfix{ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{a}}, ===, "
     "ExpressionColumn{ObjectColumn{b}}}, !}"},
    {u"OPERATOR(pg_catalog.~) a + ~ b",
     "ExpressionOperatorPrefix{ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{a}}, +, "
     "ExpressionOperatorPrefix{ExpressionColumn{ObjectColumn{b}}, ~}}, ~}"},
    // A prefix operator binds tighter than comparisons, tests and predicates and looser than arithmetic.
    {u"@ x < 2", "ExpressionOperatorBinary{ExpressionOperatorPrefix{ExpressionColumn{ObjectColumn{x}}, @}, <, "
                 "ExpressionConstant{TokenNumber 2}}"},
    {u"@ x + 1", "ExpressionOperatorPrefix{ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{x}}, +, "
                 "ExpressionConstant{TokenNumber 1}}, @}"},
    {u"@ x <> 2 AND @ y IS NULL OR @ z BETWEEN 1 AND 2",
     "ExpressionOr{ExpressionAnd{ExpressionOperatorBinary{ExpressionOperatorPrefix{ExpressionColumn{ObjectColumn{x}"
     "}, @}, <>, ExpressionConstant{TokenNumber 2}}, ExpressionIsNull{ExpressionOperatorPrefix{ExpressionColumn{"
     "ObjectColumn{y}}, @}}}, ExpressionBetween{ExpressionOperatorPrefix{ExpressionColumn{ObjectColumn{z}}, @}, "
     "ExpressionConstant{TokenNumber 1}, ExpressionConstant{TokenNumber 2}}}"},
    {u"a * ~ ~ x", "ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{a}}, *, ExpressionOperatorPrefix{"
                   "ExpressionOperatorPrefix{ExpressionColumn{ObjectColumn{x}}, ~}, ~}}"},
    {u"@ ~ x", "ExpressionOperatorPrefix{ExpressionOperatorPrefix{ExpressionColumn{ObjectColumn{x}}, ~}, @}"},
    {u"a + ~ 5", "ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{a}}, +, "
                 "ExpressionOperatorPrefix{ExpressionConstant{TokenNumber 5}, ~}}"},
    {u"a ISNULL NOTNULL AND b NOTNULL",
     "ExpressionAnd{ExpressionNotNull{ExpressionIsNullOp{ExpressionColumn{ObjectColumn{a}}}}, "
     "ExpressionNotNull{ExpressionColumn{ObjectColumn{b}}}}"},
    {u"a IS NOT NULL IS TRUE OR b IS FALSE OR c IS NOT UNKNOWN",
     "ExpressionOr{ExpressionIsTrue{ExpressionIsNull[NOT]{ExpressionColumn{ObjectColumn{a}}}}, "
     "ExpressionIsFalse{ExpressionColumn{ObjectColumn{b}}}, "
     "ExpressionIsUnknown[NOT]{ExpressionColumn{ObjectColumn{c}}}}"},
    {u"(a, b) OVERLAPS (c, d)",
     "ExpressionOverlaps{ExpressionColumn{ObjectColumn{a}}, ExpressionColumn{ObjectColumn{b}}, "
     "ExpressionColumn{ObjectColumn{c}}, ExpressionColumn{ObjectColumn{d}}}"},
    {u"CAST(x AS numeric(10, 2)) || x::TIME(3) WITH TIME ZONE::s.t",
     "ExpressionOperatorBinary{ExpressionCast{ExpressionColumn{ObjectColumn{x}}, "
     "TypeStandard{TokenList{TokenKeyword Numeric, TokenSymbol (, TokenNumber 10, TokenSymbol ,, TokenNumber "
     "2, TokenSymbol )}}}, ||, "
     "ExpressionCastOperator{ExpressionCastOperator{ExpressionColumn{ObjectColumn{x}}, "
     "TypeStandard{TokenList{TokenKeyword Time, TokenSymbol (, TokenNumber 3, TokenSymbol ), Space2, "
     "TokenKeyword With, Space2, TokenKeyword Time, Space2, TokenKeyword Zone}}}, TypeUser{QualifiedName{t, "
     "s}}}}"},
    {u"EXTRACT(year FROM d) + char_length(s)",
     "ExpressionOperatorBinary{ExpressionNodesList{NodeWithList{TokenBuiltin Extract, TokenSymbol (, "
     "TokenKeyword Year, Space2, TokenKeyword From, Space2, ExpressionColumn{ObjectColumn{d}}, TokenSymbol "
     ")}}, +, ExpressionNodesList{NodeWithList{TokenBuiltin Char_Length, TokenSymbol (, "
     "ExpressionColumn{ObjectColumn{s}}, TokenSymbol )}}}"},
    {u"INTERVAL -'1' DAY TO SECOND(3) + INTERVAL '2' SECOND(1, 2) + INTERVAL '3'",
     "ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionConstant{TokenKeyword Interval, Space2, "
     "TokenSymbol -, TokenString '1', Space2, NodeWithList{TokenKeyword Day, Space2, TokenKeyword To, "
     "Space2, TokenKeyword Second, TokenSymbol (, TokenNumber 3, TokenSymbol )}}, +, "
     "ExpressionConstant{TokenKeyword Interval, Space2, TokenString '2', Space2, NodeWithList{TokenKeyword "
     "Second, TokenSymbol (, TokenNumber 1, TokenSymbol ,, TokenNumber 2, TokenSymbol )}}}, +, "
     "ExpressionConstant{TokenKeyword Interval, Space2, TokenString '3', Space2, NodeWithList}}"},
    // An arithmetic or punctuation symbol written as a prefix operator keeps its text.
    {u"a + * b - . c", "ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{a}}, +, ExpressionOperatorPrefix{"
                       "ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{b}}, -, ExpressionOperatorPrefix{"
                       "ExpressionColumn{ObjectColumn{c}}, .}}, *}}"},
    {u"? + ? 3 + :a + :1",
     "ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionParameter{TokenSymbol ?}, "
     "+, ExpressionParameter{TokenSymbol ?, TokenNumber 3}}, +, ExpressionParameter{TokenSymbol :, Token a}}, +, "
     "ExpressionParameter{TokenSymbol :, TokenNumber 1}}"},
    {u"$2 .f.g", "ExpressionFieldSelection{ExpressionFieldSelection{TPGSQLPositionalParam, f}, g}"},
    {u"$2.f.g", "ExpressionFieldSelection{ExpressionFieldSelection{TPGSQLPositionalParam, f}, g}"},
    {u"(a).b.c", "ExpressionFieldSelection{ExpressionFieldSelection{ExpressionBrackets{ExpressionColumn{"
                 "ObjectColumn{a}}}, b}, c}"},
    {u"SELECT 1 UNION (SELECT 2 INTERSECT SELECT 3)",
     "SelectStatement{TPgSQLSubSelectStatementExtender, "
     "SubQuerySelectExpression{TPgSQLSubQuerySelectExpressionExtender, "
     "SelectItems{SelectItemExpression{ExpressionConstant{TokenNumber 1}}}}, "
     "SubQueryExpressions{SubQuerySelectExpression{TPgSQLSubQuerySelectExpressionExtender, "
     "SelectItems{SelectItemExpression{ExpressionConstant{TokenNumber 2}}}}, "
     "SubQuerySelectExpression[Intersect]{TPgSQLSubQuerySelectExpressionExtender, "
     "SelectItems{SelectItemExpression{ExpressionConstant{TokenNumber 3}}}}}}",
     TacParseEntry::SelectStatement},
    {u"SELECT * FROM a JOIN b LEFT JOIN c ON x ON y",
     "SelectStatement{TPgSQLSubSelectStatementExtender, "
     "SubQuerySelectExpression{TPgSQLSubQuerySelectExpressionExtender, SelectItems{SelectItemAllColumns}, "
     "FromClause{FromObject{DatabaseObject{a}}, FromGroup{JoinKindInner[no INNER], ExpressionColumn{ObjectColumn{y}}, "
     "FromObject{DatabaseObject{b}}, FromObject{JoinKindLeft, ExpressionColumn{ObjectColumn{x}}, "
     "DatabaseObject{c}}}}}}",
     TacParseEntry::SelectStatement},
};

// The nesting is what proves precedence and associativity. "a = b = c" groups to the right, so the
// second "=" lies inside the right operand, while in "a < b = c" the "<" node is the left operand
// of "=". In "a JOIN b LEFT JOIN c ON x ON y" the inner ON belongs to the LEFT JOIN, so x sits
// beside c and y on the group that holds b and c. The spellings ISNULL and IS NULL make different
// nodes, ExpressionIsNullOp and ExpressionIsNull.
TEST(PGSQLTreeShapeTest, TheBuildersMakeTheseNodes) {
    PGSQLTrees trees;
    for (const PgShapeCase& c : kShapes) {
        // All cases share the assertions below, so the text is attached to tell which one failed.
        SCOPED_TRACE(Utf16ToUtf8(c.Text));
        const TastNodeHandle tree = trees.Parse(c.Entry, c.Text);
        // A null handle must not reach the dereference below. The assertion leaves the whole test,
        // so the cases after a text that fails to parse are not run.
        ASSERT_TRUE(tree);
        // The comparison is exact, down to spaces and empty nodes: INTERVAL '3' without fields
        // still ends in a bare NodeWithList, and a SELECT without LIMIT still carries its
        // extender. Some values do not appear in the shape: OFFSET 3 is written as Offset and $3
        // as TPGSQLPositionalParam, without their numbers.
        EXPECT_EQ(NodeShape(*tree), c.Shape);
    }
}

// The OPERATOR(...) form is a PostgreSQL operator node that keeps the schema it names; a plain operator token is
// the common node.
TEST(PGSQLTreeShapeTest, TheOperatorFormKeepsItsSchema) {
    PGSQLTrees trees;
    // Three spellings of the same operator between the same operands, so only the class of the
    // operator node and its schema can differ. A null Schema covers two situations: the form
    // without a schema, and the plain token, which has no place for one.
    const struct {
        const char16_t* Text;
        const char* Schema;
    } cases[] = {{u"a OPERATOR(s.===) b", "s"}, {u"a OPERATOR(===) b", nullptr}, {u"a === b", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.Text));
        const TastNodeHandle tree = trees.Parse(TacParseEntry::Expression, c.Text);
        ASSERT_TRUE(tree);
        // Each text must have the binary operator at its root for this cast to fit. The reference
        // points into the tree, so the handle has to live until the checks are done.
        const TSQLOperator& op = *NodeCast<TSQLExpressionOperatorBinary>(*tree).Operator;
        // The text is the bare symbol in all three cases; neither the word OPERATOR nor the "s."
        // prefix becomes part of it.
        EXPECT_EQ(op.Text, u"===");
        const auto* pgOperator = NodeAs<TPGSQLOperator>(op);
        // The expected class is derived from the text itself: "a === b" does not contain OPERATOR,
        // so NodeAs must give null there, and the other two must give a PostgreSQL node. A new
        // case therefore needs no extra field, but the word has to be in upper case.
        EXPECT_EQ(pgOperator != nullptr, std::u16string_view(c.Text).find(u"OPERATOR") != std::u16string_view::npos);
        if (c.Schema) {
            // Both pointers are tested before the next line follows them; either may be null when
            // the builder is wrong.
            ASSERT_TRUE(pgOperator && pgOperator->Schema);
            EXPECT_EQ(Utf16ToUtf8(pgOperator->Schema->Text()), c.Schema);
        } else if (pgOperator) {
            // Reached by OPERATOR(===) alone: the PostgreSQL node exists but names no schema. The
            // plain token skips both branches, its null node having been checked above.
            EXPECT_FALSE(pgOperator->Schema);
        }
    }
}

// Gathers the texts from three tables into one list, so that a case added to any of them is also
// compared here without further work.
TEST(PGSQLTreeShapeTest, FullRecordsMakeTheSameTrees) {
    std::vector<GrammarCase> cases;
    // These texts carry no expectations of their own, so they are only marked as accepted and the
    // remaining fields keep their defaults.
    for (const char16_t* text : kPGSQLMainRoadTexts) cases.push_back({text, true});
    // The two tables are arrays and may differ in length, which makes them different types;
    // viewing both as spans gives the list one element type. The spans own nothing and rely on the
    // tables outliving the loop.
    for (const std::span<const PGSQLCase> table :
         {std::span<const PGSQLCase>(kPGSQLStatements), std::span<const PGSQLCase>(kPGSQLConditions)})
        for (const PGSQLCase& c : table) cases.push_back(c.Case);
    PGSQLTrees trees;
    // The dialect is passed beside the trees, which are already bound to the PostgreSQL syntax
    // provider; the two must describe the same dialect for the comparison to mean anything.
    ExpectTheSameTreesFromFullRecords(trees, kPostgreSQLDialect, cases);
}

} // namespace
} // namespace velmar::test
