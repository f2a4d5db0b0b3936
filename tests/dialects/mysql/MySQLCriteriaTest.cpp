#include "MySQLTrees.h"

#include "dialects/RoundTrip.h"
#include "sql/tree/ExpressionItem.h"
#include "sql/tree/NodeVisitor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace velmar::test {
namespace {

// Conditions typed into a criteria cell, where the column of the cell is left out: every predicate whose left
// operand the grammar lets go missing.
const char16_t* const kCriteria[] = {
    u"> 5",
    u"= 5 OR <> 'b' OR != 'c' OR <=> NULL OR !> 1",
    u"= True",
    u"= false AND = TRUE",
    u"IS NULL OR IS NOT NULL",
    u"LIKE 'a%' ESCAPE '!'",
    u"NOT LIKE 'a%'",
    u"NOT REGEXP 'x' OR RLIKE 'y'",
    u"BETWEEN 1 AND 10 AND NOT BETWEEN 3 AND 4",
    u"IN (1, 2)",
    u"NOT IN (SELECT a FROM t)",
    u"> ANY (SELECT a FROM t) OR = ALL (SELECT 1)",
    u"< 1 && > 0 || = 9",
    u"NOT x = 1 AND NOT NOT LIKE 'b'",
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
TEST(MySQLCriteriaTest, MissingOperandsAreNullAndEveryTreeOperationAcceptsThem) {
    MySQLTrees trees;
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
TEST(MySQLCriteriaTest, TheCellsColumnFillsTheMissingLeftOperand) {
    MySQLTrees trees;
    const struct {
        const char16_t* Text;
        const char16_t* Filled;
    } cases[] = {
        {u"> 5", u"c > 5"},
        {u"= TRUE", u"c = True"},
        {u"IS NOT NULL", u"c Is Not Null"},
        {u"NOT LIKE 'a%'", u"c Not Like 'a%'"},
        {u"regexp 'a'", u"c RegExp 'a'"},
        {u"BETWEEN 1 AND 2", u"c Between 1 And 2"},
        {u"NOT IN (1, 2)", u"c Not In (1, 2)"},
        {u"= 1 OR = 2", u"c = 1 Or c = 2"},
        {u"> ALL (SELECT 1)", u"c > All(Select 1)"},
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
