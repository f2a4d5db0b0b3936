/*
 * Checks the TOP and INTO clauses that the Access extender adds to a SELECT block, without the
 * Access grammar. Each statement is read from plain text by the SQL-92 provider, whose
 * registration puts an extender on its SELECT blocks. The helpers then fill the extender's fields,
 * and a builder turns the tree back into text that is compared with the expected one. The tests
 * cover the place of each clause, keyword case and line breaks, and what Clone and Assign do with
 * the clauses. A clause has to be set after parsing and before writing, since the parsed text
 * holds neither.
 */
#include "dialects/DialectTrees.h"
#include "dialects/ExtendedCommonTrees.h"

#include "dialects/access/AccessExtenders.h"
#include "dialects/sql92/SQL92SyntaxProvider.h"
#include "rtl/Exception.h"
#include "sql/SQLBuilder.h"
#include "sql/SQLBuilderSelectFormat.h"
#include "sql/tree/QualifiedName.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubQuerySelectMode.h"
#include "sql/tree/SubQueryTopPart.h"
#include "sql/tree/SubSelectStatement.h"

#include <gtest/gtest.h>

#include <string>

namespace velmar::test {
namespace {

using access::TAccessSubQuerySelectExpressionExtender;

// SQL-92's reading with the Access extender on its SELECT blocks, whose TOP and INTO the tests set by hand.
class AccessExtendedSQL92Provider : public TacSQL92SyntaxProvider {
public:
    AccessExtendedSQL92Provider() {
        // Registered in the constructor, so the extender is known before the first text is parsed;
        // Parts below relies on finding one on the block.
        RegisterExtender(TSQLSubQuerySelectExpression::StaticClass(),
                         TAccessSubQuerySelectExpressionExtender::StaticClass());
    }
};

struct AccessHandTrees : DialectTrees<AccessExtendedSQL92Provider> {
    TastPtr<TSQLSelectStatement> Statement(const std::u16string& text) {
        return NodeCast<TSQLSelectStatement>(Parse(TacParseEntry::SelectStatement, text));
    }
    // The index counts the queries of a union from 0, and the item there must be a plain SELECT
    // block. The reference points into the statement's own tree, so it is valid only as long as
    // that tree.
    static TSQLSubQuerySelectExpression& Block(const TSQLSubSelectStatement& statement, int index = 0) {
        return NodeCast<TSQLSubQuerySelectExpression>(*statement.GetItem(index));
    }
    // Dereferences the block's extender without a check, so the statement must come from a
    // provider that registers one. A const statement still gives changeable parts, which the
    // setters and the clone test use.
    static TAccessSubQuerySelectExpressionExtender& Parts(const TSQLSubSelectStatement& statement, int index = 0) {
        return NodeCast<TAccessSubQuerySelectExpressionExtender>(*Block(statement, index).Extender);
    }
    // TOP count, or TOP count PERCENT; the count read as an expression.
    void SetTop(const TSQLSubSelectStatement& statement, int block, const char16_t* count, bool percent = false) {
        // PERCENT is told by the node's class alone: both kinds fit the same pointer and carry the
        // count in the same RowCount.
        TastPtr<TSQLSubQueryTopRows> top =
            percent ? NewNode<TSQLSubQueryTopPercent>(Context) : NewNode<TSQLSubQueryTopRows>(Context);
        // The count goes through the expression entry, so "10" gives a constant and "(2 + 3)"
        // keeps its brackets when written.
        top->RowCount.Reset(NodeCast<TSQLExpressionItem>(Parse(TacParseEntry::Expression, count)));
        Parts(statement, block).Top.Reset(std::move(top));
    }
    // INTO and the name's parts, the outermost first.
    void SetInto(const TSQLSubSelectStatement& statement, int block, std::initializer_list<const char16_t*> parts) {
        auto name = NewNode<TSQLQualifiedName>(Context);
        // The parts are written in the order they are added: Archive, then Orders, gives
        // Archive.Orders.
        for (const char16_t* part : parts) name->AddPart(NewToken<TastTokenIdentifier>(Context, part));
        Parts(statement, block).IntoTarget.Reset(std::move(name));
    }
    // The select mode is a field of the block itself, not of its extender, so this setter goes
    // through Block and not Parts.
    void SetDistinctRow(const TSQLSubSelectStatement& statement, int block) {
        Block(statement, block).SelectMode.Reset(NewNode<TSQLSubQuerySelectModeDistinctRow>(Context));
    }
};

class AccessExtendersTest : public ::testing::Test {
public:
    // A new builder for each call, so a format set in one test cannot reach this text.
    static std::string Written(TastNode& node) {
        TSQLBuilderFast builder;
        return Utf16ToUtf8(node.GetSQLText(builder));
    }

    // Both clauses on both blocks of a union, one of them holding a sub-query with its own TOP.
    TastPtr<TSQLSelectStatement> EveryPart() {
        // The sub-query in the IN list gets no clause of its own, which shows that those of the
        // outer block do not spill into it.
        TastPtr<TSQLSelectStatement> statement =
            trees.Statement(u"select distinct a, b from t where a in (select c from u) Union All select d, e from v "
                            u"order by 1");
        trees.SetTop(*statement, 0, u"10", true);
        trees.SetInto(*statement, 0, {u"NewTable"});
        trees.SetTop(*statement, 1, u"3");
        trees.SetInto(*statement, 1, {u"Other"});
        return statement;
    }
    static constexpr const char* kEveryPart = "Select Distinct Top 10 Percent a, b Into NewTable From t Where a In "
                                              "(Select c From u) Union All Select Top 3 d, e Into Other From v "
                                              "Order By 1";

    AccessHandTrees trees;
};

TEST_F(AccessExtendersTest, WithoutTopOrIntoAStatementIsWrittenAsTheCommonWriterWritesIt) {
    // No setter runs before this, so both fields of each extender are empty and must add nothing
    // to the text.
    ExpectWrittenAsTheCommonWriterWritesThem(trees);
}

TEST_F(AccessExtendersTest, EachClauseIsWrittenInItsPlace) {
    // Each case gives a name, the text to parse, the step that sets the clauses, then the text on
    // one line and the text with a line for each part. In the latter TOP stays on the line of
    // Select, while INTO starts its own.
    const WrittenCase<AccessExtendersTest> cases[] = {
        {"the select mode, TOP PERCENT, the list, INTO, then FROM", u"select distinct a, b from T",
         [](AccessExtendersTest& test, TSQLSelectStatement& statement) {
             test.trees.SetTop(statement, 0, u"10", true);
             test.trees.SetInto(statement, 0, {u"NewTable"});
         },
         "Select Distinct Top 10 Percent a, b Into NewTable From T",
         "Select Distinct Top 10 Percent a, b\r\nInto NewTable\r\nFrom T"},
        {"DISTINCTROW before TOP", u"select a from t",
         [](AccessExtendersTest& test, TSQLSelectStatement& statement) {
             test.trees.SetDistinctRow(statement, 0);
             test.trees.SetTop(statement, 0, u"5");
         },
         "Select DistinctRow Top 5 a From t", "Select DistinctRow Top 5 a\r\nFrom t"},
        {"TOP alone, before every later part", u"select a from t where a > 1 group by a having a < 9 order by a",
         [](AccessExtendersTest& test, TSQLSelectStatement& statement) { test.trees.SetTop(statement, 0, u"1"); },
         "Select Top 1 a From t Where a > 1 Group By a Having a < 9 Order By a",
         "Select Top 1 a\r\nFrom t\r\nWhere a > 1\r\nGroup By a\r\nHaving a < 9\r\nOrder By a"},
        {"INTO alone, a qualified name, with a star", u"select * from t where b = 2",
         [](AccessExtendersTest& test, TSQLSelectStatement& statement) {
             test.trees.SetInto(statement, 0, {u"Archive", u"Orders"});
         },
         "Select * Into Archive.Orders From t Where b = 2", "Select *\r\nInto Archive.Orders\r\nFrom t\r\nWhere b = 2"},
        {"a row count that is an expression", u"select a from t",
         [](AccessExtendersTest& test, TSQLSelectStatement& statement) {
             test.trees.SetTop(statement, 0, u"(2 + 3)", true);
         },
         "Select Top (2 + 3) Percent a From t", "Select Top (2 + 3) Percent a\r\nFrom t"},
        {"each block of a union its own clauses", u"select a from t Union select b from u",
         [](AccessExtendersTest& test, TSQLSelectStatement& statement) {
             // A different clause on each block, so that a mix-up of the two extenders would show
             // in the text.
             test.trees.SetInto(statement, 0, {u"x"});
             test.trees.SetTop(statement, 1, u"2");
         },
         "Select a Into x From t Union Select Top 2 b From u",
         "Select a\r\nInto x\r\nFrom t\r\nUnion\r\nSelect Top 2 b\r\nFrom u"},
        {"the block of a sub-query writes its own TOP", u"select a from t where a in (select b from u order by b)",
         [](AccessExtendersTest& test, TSQLSelectStatement& statement) {
             const TSQLSubSelectStatement* inner = nullptr;
             // The search starts at the condition, below the outer statement, so only the
             // statement in the brackets can be found.
             AccessHandTrees::Block(statement).Where->ForEachDescendant([&](TastNodeBase& node) {
                 if (const auto* found = NodeAs<TSQLSubSelectStatement>(node)) inner = found;
             });
             // A failed ASSERT returns from this lambda only, which is enough to keep the null
             // pointer from being dereferenced.
             ASSERT_NE(inner, nullptr);
             test.trees.SetTop(*inner, 0, u"4");
         },
         "Select a From t Where a In (Select Top 4 b From u Order By b)",
         "Select a\r\nFrom t\r\nWhere a In (Select Top 4 b From u Order By b)"},
    };
    ExpectWrittenCases<AccessExtendersTest>(*this, cases);
}

// Keyword case reaches TOP, PERCENT and INTO; a new line after the part keywords comes after TOP, and the INTO
// target is indented in its part as the FROM list is.
TEST_F(AccessExtendersTest, TheLayoutsPlaceTopAndInto) {
    const TastPtr<TSQLSelectStatement> statement = EveryPart();
    EXPECT_EQ(Written(*statement), kEveryPart);

    TSQLBuilderFast upper;
    upper.SetKeywordFormat(TacKeywordFormat::akfUpperCase);
    // Only keywords change case; names such as NewTable and Other stay as they were read.
    EXPECT_EQ(Utf16ToUtf8(statement->GetSQLText(upper)),
              "SELECT DISTINCT TOP 10 PERCENT a, b INTO NewTable FROM t WHERE a IN (SELECT c FROM u) UNION ALL "
              "SELECT TOP 3 d, e INTO Other FROM v ORDER BY 1");

    TSQLBuilderPiped piped;
    // The margin is wider than the whole statement on one line, under 150 characters, so the
    // breaks checked below do not depend on wrapping.
    piped.SetRightMargin(200);
    piped.MainQueryFormat().SetNewLineAfterPartKeywords(true);
    const std::string written = Utf16ToUtf8(statement->GetSQLText(piped));
    EXPECT_TRUE(written.starts_with("Select Distinct Top 10 Percent\r\n")) << written;
    // The names NewTable and t occur in the first block only, so this finds the INTO part of that
    // block.
    EXPECT_NE(written.find("\r\nInto\r\n  NewTable\r\nFrom\r\n  t\r\n"), std::string::npos) << written;
}

TEST_F(AccessExtendersTest, EveryLayoutWritesEveryPart) {
    const TastPtr<TSQLSelectStatement> statement = EveryPart();
    ExpectEveryLayoutWritesEveryPart(*statement, kEveryPart);
}

// A clone is written as the original and owns copies of TOP and INTO, none shared.
TEST_F(AccessExtendersTest, ClonesCarryTopAndInto) {
    const TastPtr<TSQLSelectStatement> statement = EveryPart();
    const TastPtr<TastNode> clone = statement->Clone(trees.Context);
    EXPECT_EQ(Written(*clone), kEveryPart);

    const auto& copy = NodeCast<TSQLSelectStatement>(*clone);
    EXPECT_NE(AccessHandTrees::Parts(copy).Top.Get(), AccessHandTrees::Parts(*statement).Top.Get());
    EXPECT_NE(AccessHandTrees::Parts(copy).IntoTarget.Get(), AccessHandTrees::Parts(*statement).IntoTarget.Get());
    // A copy made as the base class would keep the count 10 but lose PERCENT.
    EXPECT_TRUE(NodeAs<TSQLSubQueryTopPercent>(*AccessHandTrees::Parts(copy).Top));
    // With the original's clauses emptied, the clone can write them only from its own nodes.
    AccessHandTrees::Parts(*statement).Top.Reset();
    AccessHandTrees::Parts(*statement).IntoTarget.Reset();
    EXPECT_EQ(Written(*clone), kEveryPart);
}

// Assign pairs both clauses: a source without them takes the target's away.
TEST_F(AccessExtendersTest, AssignCarriesTopAndInto) {
    const TastPtr<TSQLSelectStatement> target = trees.Statement(u"select 1 from w");
    // The source is a temporary, freed at the end of this line, so the text written next cannot
    // lean on its nodes.
    target->Assign(*EveryPart());
    EXPECT_EQ(Written(*target), kEveryPart);
    // This needs the assignment above, which gave the target clauses to lose; the second block of
    // the union and the ORDER BY must go too.
    target->Assign(*trees.Statement(u"select c from w"));
    EXPECT_EQ(Written(*target), "Select c From w");
}

TEST_F(AccessExtendersTest, TheExtenderRefusesANodeOfAnotherClass) {
    const TastPtr<TSQLExpressionItem> expression =
        NodeCast<TSQLExpressionItem>(trees.Parse(TacParseEntry::Expression, u"a"));
    // The extender stands alone here, attached to no block, so the node passed to it is the only
    // one it can work on.
    auto extender = NewNode<TAccessSubQuerySelectExpressionExtender>(trees.Context);
    TSQLBuilderFast builder;
    EXPECT_THROW(extender->BuildSQLForNode(*expression, builder, builder.MainQueryFormat()), EInvalidCast);
}

} // namespace
} // namespace velmar::test
