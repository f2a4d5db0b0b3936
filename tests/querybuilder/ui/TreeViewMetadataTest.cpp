/*
 * Tests the tree of metadata objects beside a query builder: how its nodes are grouped, filtered
 * and expanded, when it rebuilds, and what a double click or a drag on a node does. The fixture
 * puts a real tree window on screen over the builder it inherits. Tests change the builder's tree
 * options or its metadata container and compare the whole tree as text through TreeDump, or send
 * mouse events to the tree's viewport and read the resulting query text. The tree is never told to
 * refresh; it has to follow the builder by itself.
 */
#include "querybuilder/ui/TreeViewMetadata.h"

#include "DragDrop.h"
#include "TreeDump.h"
#include "querybuilder/DatasourceFixture.h"
#include "querybuilder/ProcedureParams.h"
#include "rtl/Finally.h"
#include "sql/tree/QualifiedName.h"
#include "ui/ScriptedDialogs.h"
#include "ui/TestApplication.h"

#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

// Searches every level and returns null when no node has exactly this text. With duplicates it
// returns the first match, so it suits names that occur once; ORDERS occurs twice in the fixture's
// tree. Look a node up again after a rebuild, as the old pointer may no longer be valid.
QTreeWidgetItem* FindNode(const QTreeWidget& tree, const char* text) {
    const QList<QTreeWidgetItem*> found = tree.findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
}

class TreeViewMetadataTest : public DatasourceTestBase {
protected:
    // The mouse tests compute their points from item rectangles, so the tree needs a fixed size
    // and must be on screen before a test starts.
    TreeViewMetadataTest() {
        tree.resize(300, 400);
        tree.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&tree));
    }

    // Starts from the defaults each time; the tree rebuilds once for the whole change.
    void SetOptions(const std::function<void(TacMetadataTreeOptions&)>& change) {
        TacMetadataTreeOptions& options = builder.TreeOptionsMetadata();
        const TacMetadataTreeOptions defaults;
        options.WithinUpdate([&] {
            options.Assign(defaults);
            // These two are set again after Assign, so the reset to defaults does not depend on
            // Assign covering them.
            options.SetHideSingleDatabaseNode(defaults.HideSingleDatabaseNode());
            options.SetDefaultExpandLevel(defaults.DefaultExpandLevel());
            // The caller's change comes last, so that it wins over the defaults just restored.
            change(options);
        });
    }
    // A point just inside the item's rectangle, which begins after the indent, so a click there
    // lands on the node and not on the branch area. The node's ancestors must be expanded, as a
    // node out of view has an empty rectangle.
    QPoint TextPoint(const QTreeWidgetItem& node) { return tree.visualItemRect(&node).topLeft() + QPoint(6, 4); }

    // Members are built in this order: a widget needs the application to exist, and the tree is
    // given the dialogs.
    QApplication& application = TestApplication();
    ScriptedDialogs dialogs;
    TacTreeViewMetadata tree{builder, dialogs};
};

// The metadata holds two objects named ORDERS, a table and a view; grouping by type tells them
// apart. No expected text has a "-", so the default expand level must leave the folders open.
TEST_F(TreeViewMetadataTest, ShowsTheContainerGroupedAsTheOptionsSay) {
    struct Case {
        TacQBObjectsGroupingType Grouping;
        TacQBObjectsSortingType Sorting;
        std::string Tree;
    };
    using enum TacQBObjectsGroupingType;
    using enum TacQBObjectsSortingType;
    for (const Case& test : {
             // One database, hidden; objects without a schema sit directly where the schema level would be.
             // Folders come in the order the sorted objects first ask for them.
             Case{ogtDatabaseSchema, ostName, "ORDER_TOTALS\nORDERS\nORDERS\nsales\n  ITEMS\n"},
             Case{ogtNone, ostNone, "ORDERS\nORDERS\nORDER_TOTALS\nsales.ITEMS\n"},
             Case{ogtType, ostTypeName, "Tables\n  ORDERS\n  sales.ITEMS\nViews\n  ORDER_TOTALS\n  ORDERS\n"},
             Case{ogtTypeDatabaseSchema, ostName,
                  "Views\n  ORDER_TOTALS\n  ORDERS\nTables\n  ORDERS\n  sales\n    ITEMS\n"},
             Case{ogtDatabaseSchemaType, ostSchemaTypeName,
                  "Tables\n  ORDERS\nViews\n  ORDER_TOTALS\n  ORDERS\nsales\n  Tables\n    ITEMS\n"},
         }) {
        SetOptions([&](TacMetadataTreeOptions& options) {
            options.SetGroupingType(test.Grouping);
            options.SetSortingType(test.Sorting);
        });
        // The grouping's number is printed on failure, as the dump alone does not tell which case
        // it was.
        EXPECT_EQ(TreeDump(tree), test.Tree) << static_cast<int>(test.Grouping);
    }
}

TEST_F(TreeViewMetadataTest, ShowOptionsAndExpandLevelShapeTheTree) {
    SetOptions([](TacMetadataTreeOptions& options) {
        options.SetGroupingType(TacQBObjectsGroupingType::ogtType);
        options.SetShowUserViews(false);
        options.SetHideSingleDatabaseNode(false);
        options.SetDefaultExpandLevel(1);
    });
    // Grouping by type alone has no database level, so turning off the hiding of a single database
    // adds no node here. Level 1 leaves the top folder open.
    EXPECT_EQ(TreeDump(tree), "Tables\n  ORDERS\n  sales.ITEMS\n");
    SetOptions([](TacMetadataTreeOptions& options) {
        options.SetGroupingType(TacQBObjectsGroupingType::ogtDatabaseType);
        options.SetHideSingleDatabaseNode(false);
        options.SetDefaultExpandLevel(1);
    });
    // Level 1 now opens just the database node; the folders one step deeper stay collapsed, hence
    // "-Views" and "-Tables".
    EXPECT_EQ(TreeDump(tree),
              "(current database)\n  -Views\n    ORDER_TOTALS\n    ORDERS\n  -Tables\n    ORDERS\n    sales.ITEMS\n");
    SetOptions([](TacMetadataTreeOptions& options) {
        options.SetShowUserTables(false);
        options.SetShowUserViews(false);
    });
    // With neither tables nor views to show, no empty schema folder such as sales is left behind.
    EXPECT_EQ(TreeDump(tree), "");
}

TEST_F(TreeViewMetadataTest, AHiddenObjectInAnotherDatabaseStillShowsTheDatabaseFolders) {
    TacBaseSQLContext& context = builder.SQLContext();
    auto log = std::make_unique<TacMetadataTable>(&builder.MetadataContainer(), context);
    log->SetName(TastTokenIdentifier::CreateWithCase(context, u"LOG", false).get());
    TastPtr<TSQLQualifiedName> archive = NewNode<TSQLQualifiedName>(context);
    archive->AddName(u"archive", false);
    log->SetDatabase(archive.get());
    // Being a system object keeps LOG out of the expected tree, yet its database still counts:
    // with archive beside the current database there is no single database to hide, so the
    // "(current database)" node appears.
    log->System = true;
    builder.MetadataContainer().AddObject(std::move(log));
    EXPECT_EQ(TreeDump(tree), "(current database)\n  ORDER_TOTALS\n  ORDERS\n  ORDERS\n  sales\n    ITEMS\n");
}

TEST_F(TreeViewMetadataTest, FollowsAReloadButNotAChangeThatAddsOrRemovesNothing) {
    QTreeWidgetItem* sales = FindNode(tree, "sales");
    ASSERT_NE(sales, nullptr);
    // The collapsed node is the marker: it has to be still collapsed after a Changed() that brings
    // the same objects.
    sales->setExpanded(false);
    builder.MetadataContainer().Changed();
    // Looked up anew, because a rebuild would have deleted the item that the earlier pointer
    // refers to.
    EXPECT_FALSE(FindNode(tree, "sales")->isExpanded());

    metadata.OrdersAltName = u"Sold";
    builder.SetUseAltNames(true);
    builder.ReloadMetadata();
    // Just one of the two ORDERS objects has the alternate name, so one line turns into Sold and
    // the other stays.
    EXPECT_EQ(TreeDump(tree), "ORDER_TOTALS\nORDERS\nSold\nsales\n  ITEMS\n");
    builder.MetadataContainer().Clear();
    EXPECT_EQ(TreeDump(tree), "");
}

TEST_F(TreeViewMetadataTest, FollowsTheBuildersUseOfAlternateNames) {
    metadata.OrdersAltName = u"Sold";
    builder.ReloadMetadata();
    // No reload follows either switch, so the tree has to swap the names from metadata that is
    // already loaded.
    builder.SetUseAltNames(false);
    EXPECT_EQ(FindNode(tree, "Sold"), nullptr);
    builder.SetUseAltNames(true);
    EXPECT_EQ(TreeDump(tree), "ORDER_TOTALS\nORDERS\nSold\nsales\n  ITEMS\n");
}

TEST_F(TreeViewMetadataTest, DoubleClickAddsTheObjectUnderTheCursorOnly) {
    QTreeWidgetItem* sales = FindNode(tree, "sales");
    QTreeWidgetItem* items = FindNode(tree, "ITEMS");
    ASSERT_TRUE(sales && items);
    // A folder is no object, so a double click on it adds nothing.
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, TextPoint(*sales));
    // The same height as ITEMS but only 2 pixels from the left edge, in the indent before the
    // node: being on the right row is not enough.
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, {2, TextPoint(*items).y()});
    EXPECT_TRUE(Datasources().empty());

    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, TextPoint(*items));
    EXPECT_EQ(builder.QueryText(), u"Select * From sales.ITEMS");
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, TextPoint(*FindNode(tree, "ORDER_TOTALS")));
    EXPECT_EQ(builder.QueryText(), u"Select * From sales.ITEMS, ORDER_TOTALS");
    EXPECT_TRUE(dialogs.Messages.empty());
}

TEST_F(TreeViewMetadataTest, WithSelectAllFieldsByDefaultAnAddedObjectOutputsEveryField) {
    builder.FieldsListOptions().SetSelectAllFieldsByDefault(true);
    // Calls the tree's method directly, without the mouse. The default would give "Select *"; with
    // the option on, the output lists the object's field by name.
    tree.AddNodeToQuery(FindNode(tree, "ITEMS"));
    EXPECT_EQ(builder.QueryText(), u"Select sales.ITEMS.ID From sales.ITEMS");
}

// The user confirms a procedure's parameter box as it opens.
class ConfirmedParams : public TacProcedureParams {
protected:
    TModalResult ShowModal() override { return TModalResult::mrOk; }
};

// Hands the builder a parameter box that confirms itself, so adding a procedure does not wait for
// a user.
class ProcedureViews : public DatasourceViews {
public:
    std::unique_ptr<TacProcedureParams> CreateProcedureParams() override { return std::make_unique<ConfirmedParams>(); }
};

TEST_F(TreeViewMetadataTest, ADoubleClickedProcedureIsCalledUnderItsNameAndAnUnderscore) {
    ProcedureViews views;
    builder.SetViews(&views);
    // The views object is local, so the builder must let go of it before the test returns. A
    // failing ASSERT leaves only the first lambda, and the second one still detaches the views.
    Finally(
        [&] {
            builder.SetWorkOffline(true);
            auto procedure = std::make_unique<TacMetadataProcedure>(&builder.MetadataContainer(), builder.SQLContext());
            procedure->SetName(TastTokenIdentifier::CreateWithCase(builder.SQLContext(), u"GetOrders", false).get());
            builder.MetadataContainer().AddObject(std::move(procedure));
            QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, TextPoint(*FindNode(tree, "GetOrders")));
            EXPECT_TRUE(dialogs.Messages.empty());
            ASSERT_EQ(Datasources().size(), 1u);
            EXPECT_EQ(Datasource(0).GetAlias(), u"GetOrders_");
        },
        [&] { builder.SetViews(nullptr); });
}

TEST_F(TreeViewMetadataTest, DraggingAnObjectNodeOffersTheObjectAndAFolderOffersNothing) {
    const auto drag = [&](const char* text) {
        // Keeps this value when the callback never runs, which is how a node that starts no drag
        // is recognised.
        std::string offered = "no drag";
        MouseDrag(tree, TextPoint(*FindNode(tree, text)), [&](QDrag& started) {
            // The list of offered formats, a blank, then the data: for ITEMS the data is the
            // schema-qualified name sales.ITEMS.
            offered = started.mimeData()->formats().join(",").toStdString() + " " +
                      started.mimeData()->data(TacTreeViewMetadata::MimeType).toStdString();
            EXPECT_EQ(started.source(), &tree);
            EXPECT_TRUE(started.pixmap().isNull());
        });
        return offered;
    };
    EXPECT_EQ(drag("ITEMS"), "application/x-velmar-metadata-object sales.ITEMS");
    EXPECT_EQ(drag("sales"), "no drag");
    // Starting a drag must not by itself add anything to the query.
    EXPECT_TRUE(Datasources().empty());
}

} // namespace
} // namespace velmar::test
