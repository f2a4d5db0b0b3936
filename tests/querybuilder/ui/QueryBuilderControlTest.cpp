/*
 * Tests the builder's main window with real widgets shown offscreen: its panes, sub-query tabs,
 * union bar, diagram, grid and menus. The fixture puts the window over the builder of its base
 * class, and Show loads a query and lets the pending events run. From there a test acts on the
 * model and checks the widgets, or acts on the widgets and checks the model. Helpers such as
 * Panel, Button and Glyph lead from a model object to the control that stands for it.
 */
#include "querybuilder/ui/QueryBuilderControl.h"
#include "SplitterDrag.h"
#include "querybuilder/DatasourceFixture.h"
#include "querybuilder/ExpressionBuilderParams.h"
#include "querybuilder/Query.h"
#include "querybuilder/SelectList.h"
#include "querybuilder/UnionGroup.h"
#include "querybuilder/ui/Bracket.h"
#include "querybuilder/ui/Panel.h"
#include "querybuilder/ui/QueryBuilderControlViews.h"
#include "querybuilder/ui/QueryBuilderDataSourceControl.h"
#include "querybuilder/ui/QueryBuilderLinkControl.h"
#include "querybuilder/ui/QueryBuilderPageControl.h"
#include "querybuilder/ui/QueryBuilderSelectListControl.h"
#include "querybuilder/ui/QueryBuilderSelectListInplaceEdit.h"
#include "querybuilder/ui/QueryBuilderWorkArea.h"
#include "querybuilder/ui/QueryTabSheet.h"
#include "querybuilder/ui/Splitter.h"
#include "querybuilder/ui/TreeViewMetadata.h"
#include "querybuilder/ui/TreeViewQueryStructure.h"
#include "querybuilder/ui/UnionButton.h"
#include "querybuilder/ui/UnionNavBar.h"
#include "querybuilder/ui/UnionOperator.h"
#include "querybuilder/ui/UnionSubQueryTabSheet.h"
#include "ui/ScriptedDialogs.h"
#include "ui/TestApplication.h"
#include "ui/TestLanguage.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMenu>
#include <QStyle>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace velmar::test {
namespace {

// Two tables and one join condition, so the diagram is expected to hold two table windows and one
// link line.
constexpr const char16_t* kJoin = u"SELECT ORDERS.ZIP, sales.ITEMS.ID FROM ORDERS INNER JOIN sales.ITEMS ON "
                                  u"ORDERS.ID = sales.ITEMS.ID";
// A UNION (B EXCEPT C), the members told apart by the field they select.
constexpr const char16_t* kUnions = u"SELECT ORDERS.ZIP FROM ORDERS UNION (SELECT ORDERS.ID FROM ORDERS EXCEPT "
                                    u"SELECT ORDERS.CODE FROM ORDERS)";

// The builder's window over OrdersMetadata, shown offscreen at 1000 by 700.
class QueryBuilderControlTest : public DatasourceTestBase {
protected:
    // TestApplication comes first because no widget can be made without a QApplication. The window
    // must also be shown, since one that was never shown makes no controls and the helpers below
    // would have nothing to find.
    QueryBuilderControlTest() {
        TestApplication();
        window = std::make_unique<TacQueryBuilderControl>(builder, dialogs);
        window->resize(1000, 700);
        window->show();
        QApplication::processEvents();
    }
    // Frees the window while the builder in the base class and the dialogs, both of which it was
    // given by reference, still exist.
    ~QueryBuilderControlTest() override { window.reset(); }

    // Processing events also frees the controls that the former query released. A test that wants
    // to see the state before that has to call SetQueryText itself.
    void Show(const std::u16string& text) {
        builder.SetQueryText(text);
        QApplication::processEvents();
    }
    TacQueryBuilderPageControl& Pages() const { return *window->PageControl(); }
    TacQueryTabSheet& Page(int index = 0) const { return *Pages().Sheet(index); }
    // A select block has two controls: number 0 is its panel on the page, number 1 its button in
    // the union bar. The cast to a reference throws if the control has another type.
    TacUnionSubQueryTabSheet& Panel(TacUnionSubQueryBase& block) const {
        return dynamic_cast<TacUnionSubQueryTabSheet&>(*block.GetControl(0));
    }
    TacUnionButton& Button(TacUnionSubQueryBase& block) const {
        return dynamic_cast<TacUnionButton&>(*block.GetControl(1));
    }
    // The glyph belongs to the item on its right: in A UNION (B EXCEPT C) the glyph of C is the
    // one for EXCEPT.
    TacUnionOperator& Glyph(TacQueryBase& item) const {
        return dynamic_cast<TacUnionOperator&>(*item.GetUnionOperatorControl());
    }
    // The shown controls of the bar, left to right: "Q" for a button, a glyph's caption, a bracket's text.
    std::string BarText() const {
        std::string text;
        // Starts below 0 so that a control at x = 0 passes; after that each shown control must
        // begin strictly to the right of the one before.
        int left = -1;
        for (QWidget* control : Page().UnionNavBar().ControlsInOrder()) {
            if (control->isHidden()) continue;
            EXPECT_GT(control->x(), left);
            left = control->x();
            if (auto* glyph = dynamic_cast<TacUnionOperator*>(control))
                text += glyph->Caption().toStdString();
            else if (auto* button = dynamic_cast<TacUnionButton*>(control))
                text += button->text().toStdString();
            else if (auto* bracket = dynamic_cast<TacBracket*>(control))
                text += bracket->text().toStdString();
            // Every shown control is followed by a blank, so expected texts end with one too.
            text += ' ';
        }
        return text;
    }
    // Searches the printed SQL of each block, brackets included, and returns the first that
    // contains the text. The field must therefore occur in just one member. Without a match it
    // throws, which fails the test instead of handing back a wrong block.
    TacUnionSubQuery& MemberSelecting(const std::u16string& field) {
        for (int i = 0; i < builder.Query().GetUnionSubQueryCount(); ++i) {
            auto& block = dynamic_cast<TacUnionSubQuery&>(builder.Query().GetUnionSubQuery(i));
            if (block.GetSQL(builder.SQLContext().DefaultPrinter()).find(field) != std::u16string::npos) return block;
        }
        throw std::runtime_error("no member");
    }
    // Chooses the action of the next popup menu whose text is given (none for an empty text); the texts it
    // offered are kept.
    void ChooseInNextMenu(const QString& text) {
        // A popup menu runs its own event loop, so this has to be called before the menu is
        // opened; the callback then runs while the menu is up.
        QTimer::singleShot(0, [this, text] {
            auto* menu = dynamic_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                if (action->isSeparator()) continue;
                offered.push_back(action->text());
                if (action->text() == text) chosen = action;
            }
            // The menu is closed even when nothing matches, because the call that opened it would
            // otherwise not return.
            if (chosen == nullptr) {
                menu->close();
                return;
            }
            // The action is triggered through the keyboard, so the menu closes and reports its
            // choice as it does for a user.
            menu->setActiveAction(chosen);
            QTest::keyClick(menu, Qt::Key_Return);
        });
    }

    // Declared before the window, which refers to it, and so destroyed after it.
    ScriptedDialogs dialogs;
    std::unique_ptr<TacQueryBuilderControl> window;
    // Grows with every menu; a test that opens a second one clears it in between.
    QStringList offered;
};

TEST_F(QueryBuilderControlTest, TwoTableJoinShowsPanesTabWindowsLinkAndGrid) {
    Show(kJoin);
    EXPECT_TRUE(window->StructurePane()->isVisible());
    EXPECT_TRUE(window->MetadataPane()->isVisible());
    EXPECT_EQ(window->MetadataPane()->width(), 150);
    // From left to right stand the structure pane, the pages and the metadata pane, with no
    // overlap between neighbours.
    EXPECT_LT(window->StructurePane()->geometry().right(), Pages().geometry().left());
    EXPECT_LT(Pages().geometry().right(), window->MetadataPane()->geometry().left());
    ASSERT_EQ(Pages().count(), 1);
    EXPECT_EQ(Pages().tabText(0), QStringLiteral("Main"));

    TacUnionSubQueryTabSheet& panel = Panel(Block());
    EXPECT_TRUE(panel.isVisible());
    std::vector<TacQueryBuilderDataSourceControl*> windows;
    std::vector<TacQueryBuilderLinkControl*> lines;
    // The canvas holds table windows and link lines side by side as children, so they are told
    // apart by type.
    for (QObject* child : panel.Canvas().children()) {
        if (auto* table = dynamic_cast<TacQueryBuilderDataSourceControl*>(child)) windows.push_back(table);
        if (auto* line = dynamic_cast<TacQueryBuilderLinkControl*>(child)) lines.push_back(line);
    }
    ASSERT_EQ(windows.size(), 2U);
    EXPECT_TRUE(windows[0]->isVisible());
    // The query gives no positions, so the builder has placed the two windows itself and must keep
    // them apart.
    EXPECT_FALSE(windows[0]->geometry().intersects(windows[1]->geometry()));
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_TRUE(lines[0]->isVisible());

    auto& grid = dynamic_cast<TacQueryBuilderSelectListControl&>(*Block().SelectList().GetControl(0));
    EXPECT_EQ(grid.parentWidget(), &panel.ColumnsPane());
    EXPECT_TRUE(grid.isVisible());
    // Only a lower bound: the grid may have more rows than the select list has items.
    EXPECT_GE(grid.model()->rowCount(), Block().SelectList().GetCount());
    EXPECT_GT(grid.height(), 100);
}

TEST_F(QueryBuilderControlTest, SubQueryTabsFollowTheBuilderBothWays) {
    Show(u"SELECT q.ID FROM (SELECT ORDERS.ID FROM ORDERS) q");
    ASSERT_EQ(Pages().count(), 2);
    EXPECT_EQ(Pages().tabText(1), QStringLiteral("q"));
    // First the tab drives the builder, then the builder drives the tab. The check against the
    // main query shows that the active sub-query really changed in between.
    Pages().setCurrentIndex(1);
    EXPECT_EQ(builder.ActiveSubQuery(), &Page(1).SubQuery());
    EXPECT_NE(builder.ActiveSubQuery(), &builder.Query());
    builder.SetActiveSubQuery(&builder.Query());
    EXPECT_EQ(Pages().currentIndex(), 0);
    // A change of the derived table's alias reaches its tab.
    Show(u"SELECT r.ID FROM (SELECT ORDERS.ID FROM ORDERS) r");
    ASSERT_EQ(Pages().count(), 2);
    EXPECT_EQ(Pages().tabText(1), QStringLiteral("r"));
}

TEST_F(QueryBuilderControlTest, ASubQuerysPageLeavesWithItAndTheActivePageStays) {
    ReadSQL2003();
    Show(u"WITH a AS (SELECT ORDERS.ID FROM ORDERS), b AS (SELECT ORDERS.ZIP FROM ORDERS) SELECT a.ID FROM a");
    ASSERT_EQ(Pages().count(), 3);
    // The tab is looked up by its caption, so the test does not depend on the order in which the
    // common table expressions get their pages.
    int shown = -1;
    for (int i = 0; i < Pages().count(); ++i)
        if (Pages().tabText(i) == QStringLiteral("a")) shown = i;
    ASSERT_GE(shown, 0);
    Pages().setCurrentIndex(shown);
    for (int i = 0; i < Pages().count(); ++i)
        if (Pages().tabText(i) == QStringLiteral("b")) Page(i).SubQuery().DeleteCTE();
    QApplication::processEvents();
    ASSERT_EQ(Pages().count(), 2);
    // Removing the page of b may shift the index of a, so the current page is recognised by its
    // caption and not by its number.
    EXPECT_EQ(Pages().tabText(Pages().currentIndex()), QStringLiteral("a"));
    EXPECT_EQ(builder.ActiveSubQuery(), &Page(Pages().currentIndex()).SubQuery());
}

TEST_F(QueryBuilderControlTest, UnionBarShowsTheChainInOrder) {
    Show(kUnions);
    // Reads as ZIP, union, then in brackets ID, except, CODE: u stands for Union and e for Except.
    EXPECT_EQ(BarText(), "Q u ( Q e Q ) ");
    // After loading, the first member is the active one and its button alone of these two is down.
    EXPECT_TRUE(Button(MemberSelecting(u"ZIP")).isChecked());
    EXPECT_FALSE(Button(MemberSelecting(u"CODE")).isChecked());
    TacUnionNavBar& bar = Page().UnionNavBar();
    EXPECT_EQ(bar.width(), bar.NeededWidth());
    // Top right of the work area, whose rectangle leaves room for a vertical scroll bar.
    const QRect area = Panel(Block()).GetWorkAreaRect(Page());
    EXPECT_EQ(bar.geometry().topRight(), area.topRight());
}

TEST_F(QueryBuilderControlTest, UnionBarAtTheBottomLeftStandsAboveTheScrollBarsPlace) {
    builder.SetUnionNavBarPos(TacUnionNavBarPosition::unbBottomLeft);
    Show(kUnions);
    TacUnionSubQueryTabSheet& panel = Panel(Block());
    const QWidget& client = *panel.WorkArea().viewport();
    // The viewport's rectangle is moved into the page's coordinates, so that it can be compared
    // with the bar's geometry.
    const QRect work(client.mapTo(&Page(), QPoint(0, 0)), client.size());
    const int scrollBar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The space of a horizontal scroll bar stays free below the bar. With a work area ending at
    // 599 and a scroll bar 16 pixels high, the bar would end at 583.
    EXPECT_EQ(Page().UnionNavBar().geometry().bottomLeft(), QPoint(work.left(), work.bottom() - scrollBar));
}

TEST_F(QueryBuilderControlTest, ClickingAUnionButtonShowsItsSelectBlock) {
    Show(kUnions);
    TacUnionSubQuery& first = MemberSelecting(u"ZIP");
    TacUnionSubQuery& last = MemberSelecting(u"CODE");
    QTest::mouseClick(&Button(last), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(builder.Query().ActiveUnionSubQuery(), &last);
    EXPECT_TRUE(Button(last).isChecked());
    EXPECT_FALSE(Button(first).isChecked());
    EXPECT_TRUE(Panel(last).isVisible());
    // The panels of one query share the page, so showing the clicked member's panel must hide that
    // of the former one.
    EXPECT_FALSE(Panel(first).isVisible());
}

TEST_F(QueryBuilderControlTest, DoubleClickingAUnionButtonAsksForThePropertiesOfItsBlock) {
    Show(kUnions);
    TacUnionSubQuery& last = MemberSelecting(u"CODE");
    std::vector<TacQueryBuilderControlOwner*> asked;
    builder.OnBeforePropertiesDialog = [&asked](TacQueryBuilder&, TacQueryBuilderControlOwner& owner, bool& allow) {
        asked.push_back(&owner);
        // Refusing the dialog keeps a modal window from opening and blocking the test; the request
        // itself has been recorded by then.
        allow = false;
    };
    // A user's double click arrives as press, release, double click, release. The click before and
    // the release after complete that series, and the whole of it must ask for the properties just
    // once.
    QTest::mouseClick(&Button(last), Qt::LeftButton);
    QTest::mouseDClick(&Button(last), Qt::LeftButton);
    QTest::mouseRelease(&Button(last), Qt::LeftButton);
    EXPECT_EQ(asked, std::vector<TacQueryBuilderControlOwner*>{&last});
    EXPECT_EQ(builder.Query().ActiveUnionSubQuery(), &last);
}

// The bar's handlers of the drag events that reach a button or bracket. The events are not sent through the
// application, which would keep the target as the drag's current one after the test has freed it.
bool DragOnto(TacUnionNavBar& bar, const TacUnionBarControl& source, const TacUnionBarControl& target) {
    // The drag carries the place of its source, and the target's place is passed to the handler,
    // so the bar judges the move by these two and not by the widgets.
    TacUnionBarMimeData dragged(source.Place());
    QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    // An enter event is also a move event in Qt, so the handler for moves takes it.
    bar.DragMove(enter, target.Place());
    return enter.isAccepted();
}

// Drops without asking whether the bar would accept it; a test that needs that answer calls
// DragOnto first.
void DropOnto(TacUnionNavBar& bar, const TacUnionBarControl& source, const TacUnionBarControl& target) {
    TacUnionBarMimeData dragged(source.Place());
    QDropEvent drop(QPointF(5, 5), Qt::MoveAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    bar.DropEvent(drop, target.Place());
}

TEST_F(QueryBuilderControlTest, DroppingAButtonOnAnotherMovesTheMember) {
    Show(kUnions);
    TacUnionButton& first = Button(MemberSelecting(u"ZIP"));
    TacUnionButton& last = Button(MemberSelecting(u"CODE"));
    EXPECT_TRUE(DragOnto(Page().UnionNavBar(), first, last));
    DropOnto(Page().UnionNavBar(), first, last);
    QApplication::processEvents();
    // The dragged member lands behind its target and inside the target's brackets: ZIP leaves the
    // front and follows CODE, so the brackets now enclose the whole query.
    EXPECT_EQ(builder.QueryText(),
              u"(Select ORDERS.ID From ORDERS EXCEPT Select ORDERS.CODE From ORDERS Union Select ORDERS.ZIP From "
              u"ORDERS)");
    EXPECT_EQ(BarText(), "( Q e Q u Q ) ");
}

TEST_F(QueryBuilderControlTest, ABracketRefusesADropTheRulesForbid) {
    Show(u"SELECT ORDERS.ZIP FROM ORDERS UNION (SELECT ORDERS.ID FROM ORDERS) UNION SELECT ORDERS.CODE FROM ORDERS");
    // Item 0 is the block selecting ZIP and item 1 the bracketed group, as items count a group as
    // one.
    auto& group = dynamic_cast<TacUnionGroup&>(builder.Query().GetItem(1));
    auto& left = dynamic_cast<TacBracket&>(*group.GetLeftBracket());
    TacUnionNavBar& bar = Page().UnionNavBar();
    // The order is ZIP ( ID ) CODE. On CODE the left bracket would come after its right one, so
    // that drop is refused; on ZIP it only widens the group.
    EXPECT_FALSE(DragOnto(bar, left, Button(MemberSelecting(u"CODE"))));
    EXPECT_TRUE(DragOnto(bar, left, Button(MemberSelecting(u"ZIP"))));
}

TEST_F(QueryBuilderControlTest, UnionBarControlsShowTheirModelObjectsMenus) {
    Show(kUnions);
    TacUnionButton& button = Button(MemberSelecting(u"ID"));
    // An empty text chooses nothing: the menu's entries are recorded and it closes without
    // changing the query.
    ChooseInNextMenu(QString());
    QContextMenuEvent onButton(QContextMenuEvent::Mouse, QPoint(5, 5), button.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&button, &onButton);
    EXPECT_TRUE(offered.contains(QStringLiteral("Move Left")));
    EXPECT_TRUE(offered.contains(QStringLiteral("Enclose In Brackets")));

    offered.clear();
    auto& group = dynamic_cast<TacUnionGroup&>(builder.Query().GetItem(1));
    auto& right = dynamic_cast<TacBracket&>(*group.GetRightBracket());
    ChooseInNextMenu(QStringLiteral("Remove Brackets"));
    QContextMenuEvent onBracket(QContextMenuEvent::Mouse, QPoint(5, 5), right.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&right, &onBracket);
    QApplication::processEvents();
    EXPECT_TRUE(offered.contains(QStringLiteral("Move Right")));
    // Without the brackets the three members form one flat chain with the same operators in the
    // same order.
    EXPECT_EQ(BarText(), "Q u Q e Q ");
}

TEST_F(QueryBuilderControlTest, ARightClickOnATabShowsItsSubQuerysMenu) {
    ReadSQL2003();
    Show(u"WITH a AS (SELECT ORDERS.ID FROM ORDERS) SELECT a.ID FROM a");
    ASSERT_EQ(Pages().count(), 2);
    const int cte = Pages().tabText(0) == QStringLiteral("a") ? 0 : 1;
    EXPECT_EQ(Pages().tabText(cte), QStringLiteral("a"));
    ChooseInNextMenu(QString());
    const QRect tab = Pages().tabBar()->tabRect(cte);
    // ShowTabMenu takes a point of the page control, while tabRect answers in coordinates of the
    // tab bar.
    const QPoint point = Pages().tabBar()->mapTo(&Pages(), tab.center());
    QTest::mousePress(Pages().tabBar(), Qt::RightButton, Qt::NoModifier, tab.center());
    // The press alone already makes the tab current, before the menu opens, so the menu belongs to
    // the page being shown.
    EXPECT_EQ(Pages().currentIndex(), cte);
    Pages().ShowTabMenu(point);
    // Compares the whole list, so an added, missing or reordered entry fails.
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Delete CTE"), QStringLiteral("Rename CTE...")}));
}

TEST_F(QueryBuilderControlTest, OperatorGlyphMenuSetsTheOperator) {
    Show(kUnions);
    TacUnionOperator& glyph = Glyph(MemberSelecting(u"CODE"));
    EXPECT_EQ(glyph.Caption(), QStringLiteral("e"));
    EXPECT_EQ(glyph.Hint(), QStringLiteral("except"));
    ChooseInNextMenu(QStringLiteral("Union All"));
    // Returns once the queued callback has chosen an entry.
    glyph.ShowMenu(glyph.mapToGlobal(QPoint(8, 8)));
    QApplication::processEvents();
    EXPECT_TRUE(offered.contains(QStringLiteral("Union All")));
    EXPECT_EQ(MemberSelecting(u"CODE").GetOperatorText(), u"UNION All");
    // The same glyph object is read again, so the change must update it in place and not replace
    // it.
    EXPECT_EQ(glyph.Caption(), QStringLiteral("ua"));
    EXPECT_EQ(glyph.Hint(), QStringLiteral("union all"));
}

TEST_F(QueryBuilderControlTest, ReleasedControlsAreFreedOnALaterTurn) {
    Show(kJoin);
    // Calls the builder directly because Show would process events, and the released controls
    // would be gone before they could be counted.
    builder.SetQueryText(u"SELECT ORDERS.ID FROM ORDERS");
    EXPECT_GT(builder.ReleasedControlCount(), 1);
    QApplication::processEvents();
    EXPECT_EQ(builder.ReleasedControlCount(), 0);
}

// A press on the diagram, in a table's window or on the grid enters the builder's window first when that window
// takes the focus; the pressed control has the focus in the end.
TEST_F(QueryBuilderControlTest, APressInTheDiagramOrTheGridGivesTheFocusToTheBuilderFirst) {
    Show(kJoin);
    QWidget& canvas = *Panel(Block()).WorkArea().Canvas();
    auto& table = dynamic_cast<TacQueryBuilderDataSourceControl&>(*Datasources()[0]->GetControl(0));
    QListWidget& list = table.FieldsList();
    auto& grid = dynamic_cast<TacQueryBuilderSelectListControl&>(*Block().SelectList().GetControl(0));
    std::vector<QWidget*> focused;
    // Records each widget that receives the focus, in order; a loss of focus to no widget is
    // recorded as null.
    const QMetaObject::Connection watch = QObject::connect(
        qApp, &QApplication::focusChanged, [&focused](QWidget*, QWidget* now) { focused.push_back(now); });
    const auto press = [&focused](QWidget& target, QPoint point) {
        focused.clear();
        QTest::mouseClick(&target, Qt::LeftButton, Qt::NoModifier, point);
        return focused;
    };
    // A point near the lower left corner, away from the table windows, so that the press meets the
    // empty diagram.
    const QPoint empty(5, Panel(Block()).WorkArea().viewport()->height() - 5);
    const QPoint row = list.visualItemRect(list.item(1)).center();

    // With the window's initial focus policy the pressed control gets the focus directly; these
    // two presses are the baseline for the ones after the policy changes.
    EXPECT_EQ(press(canvas, empty), std::vector<QWidget*>{&Panel(Block()).WorkArea()});
    EXPECT_EQ(press(*list.viewport(), row), std::vector<QWidget*>{&list});
    // From here the window takes the focus on a click, so it must appear in the list before the
    // control that was pressed.
    window->setFocusPolicy(Qt::ClickFocus);
    EXPECT_EQ(press(canvas, empty), (std::vector<QWidget*>{window.get(), &Panel(Block()).WorkArea()}));
    EXPECT_EQ(press(*list.viewport(), row), (std::vector<QWidget*>{window.get(), &list}));
    const QRect indicator = grid.visualRect(grid.model()->index(1, 0));
    const std::vector<QWidget*> onGrid = press(*grid.viewport(), indicator.center());
    // A press on the grid may move the focus on within it, so only the first receiver and the
    // final place are checked, not the full list.
    ASSERT_FALSE(onGrid.empty());
    EXPECT_EQ(onGrid.front(), window.get());
    EXPECT_TRUE(grid.isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == &grid);
    // The handler refers to the local list, while the application outlives this test; focus
    // changes during the teardown would otherwise write to a destroyed vector.
    QObject::disconnect(watch);
}

TEST_F(QueryBuilderControlTest, SettingsAndTreeOptionsReachThePanes) {
    builder.SetBorderWidth(5);
    builder.SetTreeSplitterWidth(3);
    EXPECT_EQ(window->StructureSplitter()->Thickness(), 5);
    EXPECT_EQ(window->MetadataSplitter()->Thickness(), 5);
    EXPECT_EQ(window->StructurePane()->BorderWidth(), 9);

    builder.TreeOptions().SetTreeWidth(120);
    EXPECT_EQ(window->StructureSplitter()->PanelSize(), 120);
    // Hiding the tree takes its splitter along but keeps the width, so showing it again brings
    // back 120.
    builder.TreeOptions().SetTreeVisible(false);
    EXPECT_TRUE(window->StructurePane()->isHidden());
    EXPECT_TRUE(window->StructureSplitter()->isHidden());
    builder.TreeOptions().SetTreeVisible(true);
    EXPECT_FALSE(window->StructurePane()->isHidden());
    EXPECT_EQ(window->StructureSplitter()->PanelSize(), 120);

    // A width of 0 is taken as it is, and a later width opens the pane again.
    builder.TreeOptions().SetTreeWidth(0);
    EXPECT_EQ(window->StructureSplitter()->PanelSize(), 0);
    builder.TreeOptions().SetTreeWidth(90);
    EXPECT_EQ(window->StructureSplitter()->PanelSize(), 90);

    Show(kJoin);
    builder.SetColumnsPaneVisible(false);
    EXPECT_TRUE(Panel(Block()).ColumnsPane().isHidden());
    EXPECT_TRUE(Panel(Block()).Splitter().isHidden());

    // A preset pane height below 60 is none; one above 6/8 of the window's height is cut to it.
    builder.SetDefColumnsPaneHeight(59);
    EXPECT_EQ(builder.DefColumnsPaneHeight(), 0);
    builder.SetDefColumnsPaneHeight(1000);
    Show(u"SELECT ORDERS.ID FROM ORDERS");
    // At the fixture's height of 700 the cut gives 700 * 6 / 8 = 525 instead of the preset 1000.
    EXPECT_EQ(Panel(Block()).Splitter().PanelSize(), window->height() * 6 / 8);
}

TEST_F(QueryBuilderControlTest, ALanguageChangeReachesFontsReadingOrderAndCaptions) {
    Show(kJoin);
    const NoLanguageAfterwards noLanguage;
    const int language =
        AddTestLanguage(u"Query Builder", {{u"acQBUnionButtonCaption", u"З"}, {u"acQBGCSortOrder", u"Порядок"}}, true);
    TacQBLanguageSourceBase& source = GetLanguageManager().Source(language);
    source.WriteWideString(u"General Settings", u"CharSet", u"RUSSIAN_CHARSET");
    // The character set was written after the language had been added, so the general settings are
    // read again before the language is chosen.
    source.LoadGeneralSettings();
    auto& grid = dynamic_cast<TacQueryBuilderSelectListControl&>(*Block().SelectList().GetControl(0));
    // Both lambdas read the current state at each call, so they serve before and after the switch
    // back.
    const auto headers = [&grid] {
        QStringList texts;
        for (int column = 0; column < grid.model()->columnCount(); ++column)
            texts << grid.model()->headerData(column, Qt::Horizontal).toString();
        return texts;
    };
    const auto charsets = [this] {
        return std::vector<int>{builder.TreeFont().Charset, builder.TableFont().Charset, builder.GridFont().Charset};
    };
    QWidget& table = *dynamic_cast<TacQueryBuilderDataSourceControl*>(Datasources()[0]->GetControl(0));

    GetLanguageManager().SetCurrentIndex(language);
    EXPECT_EQ(Button(Block()).text(), QStringLiteral("З"));
    EXPECT_TRUE(headers().contains(QStringLiteral("Порядок")));
    EXPECT_EQ(charsets(), std::vector<int>(3, RUSSIAN_CHARSET));
    EXPECT_EQ(window->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(table.layoutDirection(), Qt::RightToLeft);

    // Index -1 selects no language, and captions, character sets and reading order must all return
    // to their defaults.
    GetLanguageManager().SetCurrentIndex(-1);
    EXPECT_EQ(Button(Block()).text(), QStringLiteral("Q"));
    EXPECT_TRUE(headers().contains(QStringLiteral("Sort Order")));
    EXPECT_EQ(charsets(), std::vector<int>(3, DEFAULT_CHARSET));
    // The window must drop its own direction, not merely set it to left to right; only then does
    // it follow the application again.
    EXPECT_FALSE(window->testAttribute(Qt::WA_SetLayoutDirection));
    EXPECT_EQ(table.layoutDirection(), QApplication::layoutDirection());
}

// Each of the four events has its own handler and fires around the making and the freeing of the child
// controls: before them nothing stands, after them everything does, the model's controls included.
TEST_F(QueryBuilderControlTest, TheControlsEventsFireAroundMakingAndFreeingTheControls) {
    // The fixture's window already has its controls, so it goes first and a new one is made under
    // the handlers.
    window.reset();
    Show(kJoin);
    std::vector<std::string> seen;
    // Makes a handler that notes its name, then " model" if the builder reports its controls as
    // created and " windows" if the first table has its control.
    const auto record = [&](const char* name) {
        return [this, &seen, name](TacQueryBuilder& sender) {
            const bool modelControls = Datasources()[0]->GetControl(0) != nullptr;
            seen.push_back(std::string(name) + (sender.ControlsCreated() ? " model" : "") +
                           (modelControls ? " windows" : ""));
        };
    };
    builder.OnBeforeCreateControls = record("before create");
    builder.OnAfterCreateControls = record("after create");
    builder.OnBeforeDestroyControls = record("before destroy");
    builder.OnAfterDestroyControls = record("after destroy");
    window = std::make_unique<TacQueryBuilderControl>(builder, dialogs);
    window->show();
    QApplication::processEvents();
    // The first entry has no additions, so nothing stood yet at that point; the second has both,
    // so the tables' windows exist before the event fires.
    EXPECT_EQ(seen, (std::vector<std::string>{"before create", "after create model windows"}));
    ASSERT_NE(window->PageControl(), nullptr);
    seen.clear();
    window->DestroyControls();
    EXPECT_EQ(seen, (std::vector<std::string>{"before destroy model windows", "after destroy"}));
    EXPECT_EQ(window->PageControl(), nullptr);
    // These handlers refer to the local list, which is gone when the fixture destroys the window.
    builder.OnBeforeDestroyControls = nullptr;
    builder.OnAfterDestroyControls = nullptr;
}

TEST_F(QueryBuilderControlTest, ASplitterDragKeepsThePaneWidthInItsOptions) {
    TacSplitter& splitter = *window->StructureSplitter();
    const int width = splitter.PanelSize();
    // Dragging by 20 pixels must change the option by the same amount, so the width is kept in the
    // builder and not just in the widget.
    DragSplitter(splitter, 20);
    EXPECT_EQ(builder.TreeOptions().TreeWidth(), width + 20);
}

TEST_F(QueryBuilderControlTest, AWindowNeverShownMakesNoControls) {
    TacQueryBuilderControl hidden(builder, dialogs);
    Show(kJoin);
    EXPECT_FALSE(hidden.ControlsCreated());
    EXPECT_EQ(hidden.PageControl(), nullptr);
    // The query is still parsed into the model: its two datasources exist whether or not a window
    // shows them.
    EXPECT_EQ(Datasources().size(), 2U);
}

// The trees' nodes and the windows' captions show the images that their option groups name at their indexes.
TEST_F(QueryBuilderControlTest, TreesAndWindowsShowTheImagesTheirOptionsName) {
    TacTreeOptions& structure = builder.TreeOptions();
    structure.SetImageList({"query", "from", "table"});
    structure.SetFromImageIndex(1);
    structure.SetFromObjImageIndex(2);
    // The list ends at index 2, so 3 names no image and the FIELDS node is expected to have none.
    structure.SetFieldsImageIndex(3);
    structure.SetTreeColor(0xFFFFE0);
    TacMetadataTreeOptions& metadataTree = builder.TreeOptionsMetadata();
    metadataTree.SetImageList({"schema", "table"});
    metadataTree.SetSchemaImageIndex(0);
    metadataTree.SetUserTablesImageIndex(1);
    builder.AddObjectFormOptions().SetImageListSmall({"view", "table"});
    builder.AddObjectFormOptions().SetImageIndexTables(1);
    Show(kJoin);

    const auto image = [](const QTreeWidget& tree, const char* text) {
        // value(0) gives null when no node matches, which is reported before the node is read.
        const QTreeWidgetItem* node = tree.findItems(text, Qt::MatchExactly | Qt::MatchRecursive).value(0);
        EXPECT_NE(node, nullptr) << text;
        if (node == nullptr) return std::string("(no node)");
        // The stored name and the icon must agree: a node has an icon exactly when it has an image
        // name.
        EXPECT_EQ(node->icon(0).isNull(), node->data(0, TacTreeView::ImageRole).toString().isEmpty()) << text;
        return node->data(0, TacTreeView::ImageRole).toString().toStdString();
    };
    EXPECT_EQ(image(*window->StructureTree(), "FROM"), "from");
    EXPECT_EQ(image(*window->StructureTree(), "ORDERS"), "table");
    EXPECT_EQ(image(*window->StructureTree(), "FIELDS"), "");
    // The colour is read as red, green, blue from the highest byte down: 0xFFFFE0 gives 255, 255,
    // 224.
    EXPECT_EQ(window->StructureTree()->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xE0));
    EXPECT_EQ(image(*window->MetadataTree(), "sales"), "schema");
    EXPECT_EQ(image(*window->MetadataTree(), "ORDERS"), "table");
    auto& table = dynamic_cast<TacQueryBuilderDataSourceControl&>(*Datasources()[0]->GetControl(0));
    EXPECT_EQ(table.Image(), "table");

    // Emptying the list must reach the nodes already shown, without loading the query again.
    metadataTree.SetImageList({});
    EXPECT_EQ(image(*window->MetadataTree(), "ORDERS"), "");
}

// The host's expression builder is told where the cell lies in the builder's window, also when that window
// sits inside another.
TEST_F(QueryBuilderControlTest, TheHostsExpressionBuilderGetsTheCellInTheBuildersCoordinates) {
    QWidget host;
    // The host becomes the owner through setParent, so the fixture has to give up its pointer or
    // the window would be deleted twice.
    TacQueryBuilderControl* control = window.release();
    control->setParent(&host);
    // The offset of 30, 40 makes a position measured from the host differ from one measured in the
    // builder's window.
    control->setGeometry(30, 40, 1000, 700);
    host.resize(1100, 800);
    host.show();
    Show(kJoin);
    builder.UseCustomExpressionBuilder = true;
    QRect told;
    builder.OnCustomExpressionBuilder = [&](TacQueryBuilder&,
                                            const std::shared_ptr<IacExpressionBuilderParams>& params) {
        told = QRect(params->GetLeft(), params->GetTop(), params->GetWidth(), params->GetHeight());
    };
    auto& grid = dynamic_cast<TacQueryBuilderSelectListControl&>(*Block().SelectList().GetControl(0));
    const QPoint cell = grid.visualRect(grid.model()->index(0, grid.ColumnIndex(slcExpression))).center();
    // The click on the expression cell opens the editor in place; the button belongs to that
    // editor, so it can be pressed only afterwards.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell);
    TacQueryBuilderSelectListInplaceEdit* editor = grid.Editor();
    ASSERT_NE(editor, nullptr);
    QTest::mouseClick(&editor->EditButton(), Qt::LeftButton);
    // Position and size are those of the whole editor, not of its button, measured from the
    // builder's window.
    EXPECT_EQ(told, QRect(editor->mapTo(control, QPoint(0, 0)), editor->size()));
}

} // namespace
} // namespace velmar::test
