#include "PGSQLTrees.h"

#include "dialects/RoundTrip.h"
#include "sql/tree/ExpressionItem.h"
#include "sql/tree/NodeVisitor.h"

#include <gtest/gtest.h>

#include <string>

namespace velmar::test {
namespace {

// Conditions typed into a criteria cell, where the column of the cell is left out: every place where the
// grammar lets the left operand be missing.
const char16_t* const kCriteria[] = {
    u"> 5",
    u"= 5",
    u"< 1 AND > 0",
    u"= = 5",
    u">= 5 OR <> 'b' OR ~ 'x'",
    u"OPERATOR(s.=~) 5",
    u"= ANY (SELECT b FROM t)",
    u"= ALL (x) AND >= SOME (SELECT 1) AND < ANY (y)",
    u"ISNULL",
    u"NOTNULL",
    u"ISNULL NOTNULL",
    u"IS NOT TRUE",
    u"IS NULL OR IS UNKNOWN OR IS FALSE IS NULL",
    u"LIKE 'a%' ESCAPE '!'",
    u"NOT LIKE 'a%'",
    u"NOT ILIKE 'a%' AND SIMILAR TO 'x'",
    u"BETWEEN 1 AND 5",
    u"NOT BETWEEN 1 AND 2 BETWEEN FALSE AND TRUE",
    u"IN (1, 2)",
    u"NOT IN (SELECT a FROM t) IN (TRUE)",
};

// Visits every node and counts them.
class CountingVisitor : public TastNodeVisitor {
public:
    int Count = 0;
    std::unique_ptr<TastVisitParam> Enter(TastNodeBase& /*node*/, TastNodeBase* /*parent*/,
                                          TastVisitParam* /*param*/) override {
        ++Count;
        return nullptr;
    }
};

// A missing operand is a null field of the node that lacks it: the tree is written, visited, cloned, assigned
// and freed with it, in every layout, and the text it writes reads back to the same tree.
TEST(PGSQLCriteriaTest, MissingOperandsAreNullAndEveryTreeOperationAcceptsThem) {
    PGSQLTrees trees;
    for (const char16_t* text : kCriteria) {
        SCOPED_TRACE(Utf16ToUtf8(text));
        TastNodeHandle tree = trees.Parse(TacParseEntry::SearchCondition, text, true);
        ASSERT_TRUE(tree);
        TastNodeList descendants;
        tree->GetDescendants(descendants);
        CountingVisitor visitor;
        visitor.Visit(*tree, nullptr);
        EXPECT_EQ(visitor.Count, static_cast<int>(descendants.size()) + 1);
        tree->ResetStatisticsTree();
        tree->UpdateStatistics();

        const TastPtr<TastNodeBase> clone = tree->Clone(trees.Context);
        EXPECT_EQ(NodeShape(*clone), NodeShape(*tree));
        TastPtr<TastNodeBase> assigned = tree->ClassType().Create(trees.Context);
        assigned->Assign(*tree);
        EXPECT_EQ(NodeShape(*assigned), NodeShape(*tree));
        for (const Layout& layout : kLayouts) {
            SCOPED_TRACE(layout.Name);
            const std::u16string written = WriteInLayout(layout, *tree);
            EXPECT_EQ(WriteInLayout(layout, *clone), written);
            const TastNodeHandle again = trees.Parse(TacParseEntry::SearchCondition, written, true);
            ASSERT_TRUE(again) << Utf16ToUtf8(written);
            if (layout.Trees == Compare::Exact) {
                EXPECT_EQ(NodeShape(*again), NodeShape(*tree)) << Utf16ToUtf8(written);
            }
        }
    }
}

// The criteria grid puts the cell's column where the operand is missing.
TEST(PGSQLCriteriaTest, TheCellsColumnFillsTheMissingLeftOperand) {
    PGSQLTrees trees;
    const struct {
        const char16_t* Text;
        const char16_t* Filled;
    } cases[] = {
        {u"> 5", u"c > 5"},
        {u">= 5", u"c >= 5"},
        {u"= ANY (SELECT b FROM t)", u"c = Any(Select b From t)"},
        {u"ISNULL", u"c IsNull"},
        {u"NOTNULL", u"c NotNull"},
        {u"IS NOT TRUE", u"c Is Not True"},
        {u"NOT LIKE 'a%'", u"c Not Like 'a%'"},
        {u"BETWEEN 1 AND 2", u"c Between 1 And 2"},
        {u"NOT IN (1, 2)", u"c Not In (1, 2)"},
        {u"= 1 OR = 2", u"c = 1 Or c = 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.Text));
        TastNodeHandle tree = trees.Parse(TacParseEntry::SearchCondition, c.Text, true);
        ASSERT_TRUE(tree);
        const TastNodeHandle column = trees.Parse(TacParseEntry::Expression, u"c");
        NodeCast<TSQLExpressionItem>(*tree).FillMissingOperand(&NodeCast<TSQLExpressionItem>(*column));
        TSQLBuilderFast builder;
        EXPECT_EQ(Utf16ToUtf8(NodeCast<TastNode>(*tree).GetSQLText(builder)), Utf16ToUtf8(c.Filled));
    }
}

} // namespace
} // namespace velmar::test
