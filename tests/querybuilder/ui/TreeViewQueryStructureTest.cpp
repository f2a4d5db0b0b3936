/*
 * Tests the tree that shows a query's structure: its unions, sub-queries, common table
 * expressions, fields and data sources. Tests change the query through the builder and compare the
 * tree as text through TreeDump, which checks the path from model to tree. The other direction is
 * checked by clicking nodes and asking the builder which sub-query and SELECT block became active.
 * The fixture shows the tree in a real window, since the clicks go to item positions in its
 * viewport.
 */
#include "querybuilder/ui/TreeViewQueryStructure.h"

#include "TreeDump.h"
#include "querybuilder/DatasourceFixture.h"
#include "querybuilder/SubQuery.h"
#include "ui/ScriptedDialogs.h"
#include "ui/TestApplication.h"

#include <QTest>

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

class TreeViewQueryStructureTest : public DatasourceTestBase {
protected:
    TreeViewQueryStructureTest() {
        ReadSQL2003();
        tree.resize(400, 600);
        tree.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&tree));
    }

    // The n-th node (0-based, in list order) with the text.
    QTreeWidgetItem* Node(const char* text, int n = 0) {
        // An n past the last match gives null, which Click reports as a test failure.
        const QList<QTreeWidgetItem*> found = tree.findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return n < found.size() ? found[n] : nullptr;
    }
    // Scrolls first, as a node outside the viewport has no place there to click. ASSERT_NE leaves
    // only this helper, so the calling test runs on after a failed lookup.
    void Click(QTreeWidgetItem* node) {
        ASSERT_NE(node, nullptr);
        tree.scrollToItem(node);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(node).topLeft() + QPoint(6, 4));
    }

    // Declared before the tree because members are built in order and a widget needs the
    // application to exist.
    QApplication& application = TestApplication();
    ScriptedDialogs dialogs;
    TacTreeViewQueryStructure tree{builder, dialogs};
};

TEST_F(TreeViewQueryStructureTest, FollowsTheQueryThroughUnionsSubQueriesAndCommonTableExpressions) {
    // An empty query already has its main node with both branches, though nothing is in them.
    EXPECT_EQ(TreeDump(tree), "Main\n  FIELDS\n  FROM\n");
    builder.SetQueryText(u"SELECT o.ID, o.ZIP FROM ORDERS o");
    EXPECT_EQ(TreeDump(tree), "Main\n  FIELDS\n    o.ID\n    o.ZIP\n  FROM\n    o ORDERS\n");

    builder.SetQueryText(u"WITH t AS (SELECT ID FROM ORDER_TOTALS) "
                         u"SELECT t.ID FROM t UNION (SELECT d.ID FROM (SELECT ID FROM sales.ITEMS) d "
                         u"UNION SELECT ID FROM ORDERS)");
    // A union adds a UNIONS level with one node per SELECT, and a bracketed union nests as "()".
    // The common table expression t and the derived table d each get a branch directly under Main,
    // even though d is used deep inside the second union. Having a single SELECT, they show FIELDS
    // and FROM without a UNIONS level.
    EXPECT_EQ(TreeDump(tree), "Main\n"
                              "  UNIONS\n"
                              "    Select t.ID From t\n"
                              "      FIELDS\n"
                              "        t.ID\n"
                              "      FROM\n"
                              "        t\n"
                              "    ()\n"
                              "      Select d.ID From (Select sales.ITEMS.ID From sales.ITEMS) d\n"
                              "        FIELDS\n"
                              "          d.ID\n"
                              "        FROM\n"
                              "          d (Select sales.ITEMS.ID From sales.ITEMS)\n"
                              "      Select ORDERS.ID From ORDERS\n"
                              "        FIELDS\n"
                              "          ORDERS.ID\n"
                              "        FROM\n"
                              "          ORDERS\n"
                              "  t\n"
                              "    FIELDS\n"
                              "      ORDER_TOTALS.ID\n"
                              "    FROM\n"
                              "      ORDER_TOTALS\n"
                              "  d\n"
                              "    FIELDS\n"
                              "      sales.ITEMS.ID\n"
                              "    FROM\n"
                              "      sales.ITEMS\n");
}

TEST_F(TreeViewQueryStructureTest, RebuildsWhenTheBuildersTreeOptionsChange) {
    builder.SetQueryText(u"SELECT o.ID FROM ORDERS o");
    TacTreeOptions& options = builder.TreeOptions();
    // Both options change within one update, and the tree has to pick them up without any call to
    // it.
    options.WithinUpdate([&] {
        options.SetFieldsNodeText(u"Columns");
        options.SetShowFrom(false);
    });
    EXPECT_EQ(TreeDump(tree), "Main\n  Columns\n    o.ID\n");

    // A hidden tree is not rebuilt; showing it again brings it up to date.
    options.SetTreeVisible(false);
    builder.SetQueryText(u"SELECT o.ZIP FROM ORDERS o");
    EXPECT_EQ(TreeDump(tree), "Main\n  Columns\n    o.ID\n");
    options.SetTreeVisible(true);
    EXPECT_EQ(TreeDump(tree), "Main\n  Columns\n    o.ZIP\n");
}

TEST_F(TreeViewQueryStructureTest, KeepsCollapsedNodesAndSelectionAcrossChangesOfTheModel) {
    builder.SetQueryText(u"SELECT ID FROM ORDERS UNION SELECT ID FROM ORDER_TOTALS");
    // Index 1 is the FROM of the second SELECT. The first one stays open, so the test also shows
    // that the state belongs to a node and not to every node with that text.
    Node("FROM", 1)->setExpanded(false);
    Click(Node("FIELDS", 1));
    EXPECT_EQ(builder.Query().ActiveUnionSubQuery(), &Block(1));
    // Adding the object also changes the caption of the SELECT node above, from "... From
    // ORDER_TOTALS" to "... From ORDER_TOTALS, sales.ITEMS". The collapsed FROM and the selected
    // FIELDS below it must survive although their parent's text differs.
    Block(1).AddObjectByText(u"sales.ITEMS");
    EXPECT_EQ(TreeDump(tree), "Main\n"
                              "  UNIONS\n"
                              "    Select ORDERS.ID From ORDERS\n"
                              "      FIELDS\n"
                              "        ORDERS.ID\n"
                              "      FROM\n"
                              "        ORDERS\n"
                              "    Select ORDER_TOTALS.ID From ORDER_TOTALS, sales.ITEMS\n"
                              "      FIELDS\n"
                              "        ORDER_TOTALS.ID\n"
                              "      -FROM\n"
                              "        ORDER_TOTALS\n"
                              "        sales.ITEMS\n");
    // The node is found again by its text, as the change may have replaced the items.
    EXPECT_EQ(tree.currentItem(), Node("FIELDS", 1));
}

TEST_F(TreeViewQueryStructureTest, ClickingANodeActivatesItsSubQueryAndSelectBlock) {
    builder.SetQueryText(u"SELECT d.ID FROM (SELECT ID FROM ORDERS UNION SELECT ID FROM ORDER_TOTALS) d");
    TacSubQuery& top = builder.Query();
    ASSERT_EQ(top.GetChildSubQueryCount(), 1);
    TacSubQuery& inner = top.GetChildSubQuery(0);

    // The match is exact, so this is the sub-query's own node and not the data source under FROM,
    // whose text goes on after the alias.
    Click(Node("d"));
    EXPECT_EQ(builder.ActiveSubQuery(), &inner);
    Click(Node("ORDER_TOTALS", 0));
    EXPECT_EQ(builder.ActiveSubQuery(), &inner);
    // A node inside a union selects its SELECT as well: ORDER_TOTALS stands in the second block,
    // index 1.
    EXPECT_EQ(inner.ActiveUnionSubQuery(), &inner.GetUnionSubQuery(1));

    // The FROM node and the top query's own fields: the FROM node activates nothing.
    Click(Node("FROM", 0));
    // The inner sub-query was active before this click, so finding it unchanged shows that the
    // click had no effect.
    EXPECT_EQ(builder.ActiveSubQuery(), &inner);
    Click(Node("d.ID"));
    EXPECT_EQ(builder.ActiveSubQuery(), &top);
    EXPECT_EQ(tree.currentItem(), Node("d.ID"));
    EXPECT_TRUE(dialogs.Messages.empty());
}

TEST_F(TreeViewQueryStructureTest, ShowsTheSubQueryMadeActiveElsewhere) {
    builder.SetQueryText(u"SELECT d.ID FROM (SELECT ID FROM ORDERS) d");
    // The host's own handler does not take the tree's place.
    int told = 0;
    builder.OnActiveSubQueryChanged = [&](TacQueryBuilder&) { ++told; };
    builder.SetActiveSubQuery(&builder.Query().GetChildSubQuery(0));
    EXPECT_EQ(tree.currentItem(), Node("d"));
    builder.SetActiveSubQuery(&builder.Query());
    EXPECT_EQ(tree.currentItem(), Node("Main"));
    // One call for each of the two changes above.
    EXPECT_EQ(told, 2);

    // A hidden tree is not asked.
    builder.TreeOptions().SetTreeVisible(false);
    builder.SetActiveSubQuery(&builder.Query().GetChildSubQuery(0));
    // The inner sub-query is active now, but the current node is still the one chosen before the
    // tree was hidden.
    EXPECT_EQ(tree.currentItem(), Node("Main"));
}

} // namespace
} // namespace velmar::test
