/*
 * Drives the query builder's diagram with real mouse, key, menu and drag events and checks the
 * result on the widgets and in the query text. The fixture loads a join of two tables, writes the
 * window bounds into the model and then attaches its views, through which the builder has a window
 * made for a datasource and a line for a link. Tests read the state back through the model, the
 * painted rows and QueryText(). Work that the builder posts waits until a test calls
 * ProcessPostedMessages(), because the views do nothing when told of it. The views have to be
 * detached before the area widget dies, since the controls are its children.
 */
#include "querybuilder/ui/QueryBuilderDataSourceControl.h"
#include "DragDrop.h"
#include "querybuilder/DatasourceFixture.h"
#include "querybuilder/DatasourceGroup.h"
#include "querybuilder/Link.h"
#include "querybuilder/SelectItem.h"
#include "querybuilder/ui/DisplaySettings.h"
#include "querybuilder/ui/LinkPropsDialog.h"
#include "querybuilder/ui/QueryBuilderForms.h"
#include "querybuilder/ui/QueryBuilderLinkControl.h"
#include "ui/ScriptedDialogs.h"
#include "ui/TestApplication.h"

#include <QCheckBox>
#include <QDrag>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

// ZIP is the one output column, so it starts as the one checked row. The expected texts in the
// tests spell keywords the builder's way, so SELECT comes back as Select.
constexpr const char16_t* kJoin = u"SELECT ORDERS.ZIP FROM ORDERS INNER JOIN sales.ITEMS ON ORDERS.ID = sales.ITEMS.ID";

// Views that put datasource windows and link lines on one plain widget and nothing else anywhere.
class DiagramViews : public IacQueryBuilderViews {
public:
    // Keeps a reference and makes the area the parent of the controls, so the area has to outlive
    // both the views and the controls.
    explicit DiagramViews(QWidget& area) : area_(area) {}
    // Picks the control by the dynamic type of the owner; an owner that is neither a datasource
    // nor a link gets null. The unique_ptr owns the control although the area is its Qt parent, so
    // the control must be destroyed first: a parent deletes the children it still has.
    std::unique_ptr<TControl> CreateControl(TacQueryBuilderControlOwner& object, int) override {
        if (auto* datasource = dynamic_cast<TacDatasource*>(&object))
            return std::make_unique<TacQueryBuilderDataSourceControl>(*datasource, &area_);
        if (auto* link = dynamic_cast<TacLink*>(&object))
            return std::make_unique<TacQueryBuilderLinkControl>(*link, &area_);
        return nullptr;
    }
    // Left empty, so posted messages run just when a test calls ProcessPostedMessages() itself.
    void MessagesPosted() override {}
    void ShowWarning(const std::u16string& text) override { Warnings.push_back(text); }

    // Collected instead of shown, so that a test can assert that no warning came up.
    std::vector<std::u16string> Warnings;

private:
    QWidget& area_;
};

// The join of ORDERS and sales.ITEMS on their ID fields, its windows placed where the test says before they
// are shown on a plain widget.
class DiagramTest : public DatasourceTestBase {
protected:
    // Large enough to hold the windows at the positions the tests use; the lowest, at 300 with a
    // height of 100, ends at 400.
    DiagramTest() { area.resize(900, 600); }
    // Runs before the members are destroyed. The builder comes from the base class and outlives
    // views and area, so without this it would keep a pointer to dead views, and the area would
    // delete controls that the builder's side still owns.
    ~DiagramTest() override { builder.SetViews(nullptr); }

    // Loads the query, writes the bounds into the model and attaches the views last, so the
    // windows are built from bounds that already stand. A width or height of 0 means that no size
    // is kept. Calling it again needs SetViews(nullptr) first, as the loop over the drop cases
    // does.
    void Show(QRect orders, QRect items) {
        Load(kJoin);
        for (const auto& [datasource, bounds] : {std::pair(&Datasource(0), orders), std::pair(&Datasource(1), items)}) {
            datasource->SetLeft(bounds.x());
            datasource->SetTop(bounds.y());
            datasource->SetWidth(bounds.width());
            datasource->SetHeight(bounds.height());
        }
        builder.SetViews(&views);
        builder.CreateControls();
        area.show();
        // Lets the pending show and layout events run, so that row rectangles and visibility are
        // settled when the test goes on.
        QApplication::processEvents();
    }

    // Moves and sizes the shown window the model's way.
    void Place(int index, QRect bounds) {
        // Needs windows made by Show. A window takes the default width when it is made, so a test
        // that depends on an exact width sets it again here, on the standing window.
        TacDatasource& datasource = Datasource(index);
        datasource.SetLeft(bounds.x());
        datasource.SetTop(bounds.y());
        datasource.SetWidth(bounds.width());
        datasource.SetHeight(bounds.height());
        QApplication::processEvents();
    }
    TacQueryBuilderDataSourceControl& Window(int index) {
        // Valid only while the views are attached and the datasource is in the query. A control of
        // another type throws std::bad_cast instead of returning a wrong reference.
        return dynamic_cast<TacQueryBuilderDataSourceControl&>(*Datasource(index).GetDatasourceControl());
    }
    // Index 0 is the join of the loaded query; a link made by a drop comes after it, at index 1.
    TacLink& Link() { return Block().DatasourceGroup().GetLink(0); }
    TacQueryBuilderLinkControl& Line() { return dynamic_cast<TacQueryBuilderLinkControl&>(*Link().GetControl(0)); }
    // The middle of the field's row, in the area's coordinates.
    QPoint RowMiddle(int window, const QString& field) {
        // Item rectangles are in viewport coordinates, so the mapping starts at the viewport and
        // not at the list, whose frame would shift it. The tests use just the y of the result; x
        // is the viewport's left edge.
        TacQueryBuilderDatasourceFieldsList& list = Window(window).FieldsList();
        // value(0) gives a null pointer when no row matches, where indexing an empty list would
        // not be allowed.
        const QListWidgetItem* row = list.findItems(field, Qt::MatchExactly).value(0);
        EXPECT_NE(row, nullptr);
        const QRect rect = list.visualItemRect(row);
        return list.viewport()->mapTo(&area, QPoint(0, rect.top() + rect.height() / 2));
    }
    // The line keeps its points in its own coordinates; this maps them to the area. Points 0 and 3
    // are the ends at the ORDERS and ITEMS windows, 1 and 2 the bends between them.
    QPoint LinePoint(int index) { return Line().mapToParent(Line().Points()[static_cast<std::size_t>(index)]); }
    // The middle of the check box of the field's row, in the list's viewport.
    QPoint CheckBox(int window, const QString& field) {
        // Asks the style where it draws the indicator, so the click lands on the box whatever
        // style or font is in use.
        TacQueryBuilderDatasourceFieldsList& list = Window(window).FieldsList();
        QListWidgetItem* row = list.findItems(field, Qt::MatchExactly).value(0);
        EXPECT_NE(row, nullptr) << field.toStdString();
        QStyleOptionViewItem option;
        option.initFrom(list.viewport());
        option.rect = list.visualItemRect(row);
        // The style reserves room for the indicator only when the option carries
        // HasCheckIndicator; without it the rectangle would not be that of the box.
        option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        return list.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &list).center();
    }
    void ClickCheck(int window, const QString& field) {
        // Item views receive their mouse events on the viewport, so the click goes there and not
        // to the list itself.
        QTest::mouseClick(Window(window).FieldsList().viewport(), Qt::LeftButton, Qt::NoModifier,
                          CheckBox(window, field));
    }
    // The columns of the field's row as the list paints them now.
    std::vector<TacPaintedFieldsListCell> Painted(int window, const QString& field) {
        TacQueryBuilderDatasourceFieldsList& list = Window(window).FieldsList();
        // grab() renders at once, so the cells read next belong to the current state and not to an
        // earlier paint.
        list.viewport()->grab();
        return list.PaintedCells(list.row(list.findItems(field, Qt::MatchExactly).value(0)));
    }
    static QStringList Texts(const std::vector<TacPaintedFieldsListCell>& cells) {
        QStringList texts;
        // A cell with an image becomes "<key>", so a row without the key mark shows an empty text
        // in that column.
        for (const TacPaintedFieldsListCell& cell : cells) texts << (cell.Image.isNull() ? cell.Text : "<key>");
        return texts;
    }
    // Returns the texts in list order, which is not the order of the columns in the query.
    static QStringList Rows(const TacQueryBuilderDataSourceControl& window, Qt::CheckState state) {
        QStringList rows;
        for (int row = 0; row < window.FieldsList().count(); ++row)
            if (window.FieldsList().item(row)->checkState() == state) rows << window.FieldsList().item(row)->text();
        return rows;
    }
    // Chooses the item of the popup menu that the action opens.
    void ChooseFromMenu(const QString& caption, const std::function<void()>& open) {
        // The menu runs its own event loop inside open(), which returns when the menu closes. The
        // timer is therefore started first and fires within that loop, while the locals it
        // captures by reference are still alive.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // ASSERT leaves just this lambda, not the test that called ChooseFromMenu.
            ASSERT_NE(menu, nullptr);
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                // Captions add up over several calls, so a test that opens a second menu clears
                // the list in between.
                if (!action->isSeparator()) menuCaptions << action->text();
                if (action->text() == caption) chosen = action;
            }
            EXPECT_NE(chosen, nullptr) << caption.toStdString();
            if (chosen == nullptr) {
                // Without a matching item the menu has to be closed here, or open() would go on
                // waiting for a choice.
                menu->close();
                return;
            }
            // Return triggers the active item, so the choice passes through the menu's own key
            // handling and closes it as a user's choice would.
            menu->setActiveAction(chosen);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        open();
    }

    // Declared before area because members are initialised in this order and a QWidget needs the
    // QApplication to exist.
    QApplication& application = TestApplication();
    QWidget area;
    DiagramViews views{area};
    QStringList menuCaptions;
};

TEST_F(DiagramTest, WindowsStandWhereTheModelKeepsThemAndListTheFields) {
    Show(QRect(20, 30, 0, 0), QRect(300, 80, 180, 150));
    TacQueryBuilderDataSourceControl& orders = Window(0);
    TacQueryBuilderDataSourceControl& items = Window(1);
    // Without a kept size the window takes the default width and the height of its rows.
    EXPECT_EQ(orders.geometry().topLeft(), QPoint(20, 30));
    EXPECT_EQ(orders.width(), builder.DefaultTableWidth);
    // The rows are "*", ID, CODE, ZIP and amount, so item 4 is the last one. Its bottom lying
    // within the viewport shows that the list needs no scrolling.
    EXPECT_GE(orders.FieldsList().viewport()->height(),
              orders.FieldsList().visualItemRect(orders.FieldsList().item(4)).bottom());
    // A kept size keeps the height; the width is the default width again.
    EXPECT_EQ(items.geometry(), QRect(300, 80, builder.DefaultTableWidth, 150));
    EXPECT_TRUE(orders.isVisible() && items.isVisible());
    EXPECT_EQ(orders.GetCaption(), u"ORDERS");
    EXPECT_EQ(items.GetCaption(), u"ITEMS (sales)");

    // Key fields first and bold, after the "*" row; the output column is checked.
    EXPECT_EQ(Rows(orders, Qt::Unchecked), (QStringList{"*", "ID", "CODE", "amount"}));
    EXPECT_EQ(Rows(orders, Qt::Checked), QStringList{"ZIP"});
    // Index 3 counts the "*" row as 0 and puts ID ahead of CODE and ZIP.
    EXPECT_EQ(orders.FieldsList().item(3)->text(), "ZIP");
    // Cell 0 is the key mark and cell 1 the name.
    EXPECT_TRUE(Painted(0, "ID").at(1).Font.bold());
    EXPECT_FALSE(Painted(0, "ZIP").at(1).Font.bold());

    // Moving and resizing the window is what the model reads back and keeps when the windows go.
    orders.move(44, 52);
    EXPECT_EQ(Datasource(0).GetLeft(), 44);
    // Destroys the windows, so orders and items must not be used after this. The top read next
    // therefore comes from the model itself.
    builder.SetViews(nullptr);
    EXPECT_EQ(Datasource(0).GetTop(), 52);
}

TEST_F(DiagramTest, CheckingFieldsMakesThemOutputColumns) {
    Show(QRect(20, 30, 160, 150), QRect(300, 30, 160, 100));
    ClickCheck(0, "amount");
    EXPECT_EQ(builder.QueryText(),
              u"Select ORDERS.ZIP, ORDERS.amount From ORDERS Inner Join sales.ITEMS On ORDERS.ID = sales.ITEMS.ID");
    // Checking appends to the end of the select list and unchecking removes: ZIP, amount becomes
    // ZIP, amount, ITEMS.* and then amount, ITEMS.*.
    ClickCheck(1, "*");
    ClickCheck(0, "ZIP");
    EXPECT_EQ(builder.QueryText(),
              u"Select ORDERS.amount, sales.ITEMS.* From ORDERS Inner Join sales.ITEMS On ORDERS.ID = sales.ITEMS.ID");
    EXPECT_EQ(Rows(Window(0), Qt::Checked), QStringList{"amount"});
    EXPECT_EQ(Rows(Window(1), Qt::Checked), QStringList{"*"});

    // A double click on a row adds the field again even when it is an output column already.
    TacQueryBuilderDatasourceFieldsList& list = Window(0).FieldsList();
    const QRect amount = list.visualItemRect(list.findItems("amount", Qt::MatchExactly).value(0));
    // The centre of the row lies on its text and not on the check box, so this adds a column
    // instead of toggling. The repeated field gets the alias amount1 to keep the output names
    // apart.
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, amount.center());
    EXPECT_EQ(builder.QueryText(), u"Select ORDERS.amount, sales.ITEMS.*, ORDERS.amount As amount1 From ORDERS "
                                   u"Inner Join sales.ITEMS On ORDERS.ID = sales.ITEMS.ID");
    EXPECT_TRUE(views.Warnings.empty());
}

// The host is asked before a field is checked, unchecked or double-clicked and told after; a refusal leaves the
// query and the check mark as they were.
TEST_F(DiagramTest, TheHostDecidesOnEveryFieldCheckedOrUnchecked) {
    Show(QRect(20, 30, 160, 150), QRect(300, 30, 160, 100));
    std::vector<std::u16string> told;
    // The handlers get a null field for the "*" row.
    const auto name = [](const TacMetadataField* field) {
        return field != nullptr ? field->GetNameStrNotQuoted() : std::u16string(u"*");
    };
    // Builds a handler that notes the question and refuses the one named field. The two texts are
    // captured by copy because they are parameters of this lambda and are gone once it returns.
    const auto ask = [&](const char16_t* what, const char16_t* refused) {
        return [&, what, refused](TacQueryBuilder&, TacUnionSubQuery& block, TacDatasource& datasource,
                                  TacMetadataField* field, bool& allow) {
            EXPECT_EQ(&block, &Block());
            EXPECT_EQ(&datasource, &Datasource(0));
            told.push_back(what + name(field));
            allow = name(field) != refused;
        };
    };
    builder.OnDatasourceFieldAdding = ask(u"adding ", u"CODE");
    builder.OnDatasourceFieldRemoving = ask(u"removing ", u"ZIP");
    builder.OnDatasourceFieldAdded = [&](TacQueryBuilder&, TacUnionSubQuery&, TacDatasource&, TacMetadataField* field,
                                         TacSelectItem& item) {
        // By the time the host is told, the new item is already an output column.
        EXPECT_TRUE(item.Output());
        told.push_back(u"added " + name(field));
    };
    builder.OnDatasourceFieldRemoved = [&](TacQueryBuilder&, TacUnionSubQuery&, TacDatasource&,
                                           TacMetadataField* field) { told.push_back(u"removed " + name(field)); };

    // Of these three clicks only the first takes effect: adding CODE and removing ZIP are both
    // refused, which leaves ZIP, amount.
    ClickCheck(0, "amount");
    ClickCheck(0, "CODE");
    ClickCheck(0, "ZIP");
    EXPECT_EQ(builder.QueryText(),
              u"Select ORDERS.ZIP, ORDERS.amount From ORDERS Inner Join sales.ITEMS On ORDERS.ID = sales.ITEMS.ID");
    EXPECT_EQ(Rows(Window(0), Qt::Checked), (QStringList{"ZIP", "amount"}));
    // Unchecks amount again, which is allowed since ZIP is the only field whose removal is
    // refused.
    ClickCheck(0, "amount");
    TacQueryBuilderDatasourceFieldsList& list = Window(0).FieldsList();
    // A double click asks the same question as the check box: CODE is refused again, while "*" is
    // added after ZIP.
    for (const char* field : {"CODE", "*"}) {
        const QRect row = list.visualItemRect(list.findItems(field, Qt::MatchExactly).value(0));
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    }
    EXPECT_EQ(builder.QueryText(),
              u"Select ORDERS.ZIP, ORDERS.* From ORDERS Inner Join sales.ITEMS On ORDERS.ID = sales.ITEMS.ID");
    // A refused request shows up as "adding" or "removing" with no "added" or "removed" after it.
    EXPECT_EQ(told, (std::vector<std::u16string>{u"adding amount", u"added amount", u"adding CODE", u"removing ZIP",
                                                 u"removing amount", u"removed amount", u"adding CODE", u"adding *",
                                                 u"added *"}));
}

TEST_F(DiagramTest, TheLineRunsBetweenTheRowsOfItsFieldsAndFollowsTheWindows) {
    Show(QRect(20, 30, 160, 150), QRect(300, 90, 160, 100));
    EXPECT_TRUE(Line().isVisible());
    // The right edge of ORDERS is 20 + 160 = 180. The line first runs 16 pixels straight out to
    // 196, and on the other side it reaches ITEMS at 300 from 300 - 16 = 284.
    EXPECT_EQ(LinePoint(0), QPoint(180, RowMiddle(0, "ID").y()));
    EXPECT_EQ(LinePoint(1), QPoint(196, RowMiddle(0, "ID").y()));
    EXPECT_EQ(LinePoint(2), QPoint(284, RowMiddle(1, "ID").y()));
    EXPECT_EQ(LinePoint(3), QPoint(300, RowMiddle(1, "ID").y()));
    // The box spans from the upper row's top minus 20 to the lower row's bottom plus 4.
    EXPECT_EQ(Line().geometry().left(), 176);
    EXPECT_EQ(Line().geometry().right(), 303);

    // Near the line the click reaches the link; 7 pixels off it falls through to the area.
    EXPECT_EQ(area.childAt((LinePoint(1) + LinePoint(2)) / 2), &Line());
    // Two pixels back from the bend, x is 194 and lies on the level piece from 180 to 196, so the
    // y offset is the distance from the line: 6 still hits, 7 misses on both sides.
    EXPECT_EQ(area.childAt(LinePoint(1) + QPoint(-2, 6)), &Line());
    EXPECT_EQ(area.childAt(LinePoint(1) + QPoint(-2, 7)), nullptr);
    EXPECT_EQ(area.childAt(LinePoint(1) + QPoint(-2, -7)), nullptr);

    // Moving the window the model's way moves the line with it.
    Datasource(1).SetTop(200);
    EXPECT_EQ(Window(1).y(), 200);
    EXPECT_EQ(LinePoint(3), QPoint(300, RowMiddle(1, "ID").y()));
}

TEST_F(DiagramTest, MovedWindowsSnapToTheGrid) {
    Show(QRect(20, 30, 160, 150), QRect(300, 90, 160, 100));
    builder.SetGridSize(2);
    // Positions go down to a multiple of the grid size, not to the nearest one: 13 with grid 2
    // gives 12, and 39 with grid 5 gives 35 although 40 is nearer.
    Datasource(0).SetLeft(13);
    EXPECT_EQ(Window(0).x(), 12);
    builder.SetGridSize(5);
    Datasource(0).SetTop(39);
    EXPECT_EQ(Window(0).y(), 35);
    builder.SnapToGrid = false;
    Datasource(0).SetLeft(13);
    EXPECT_EQ(Window(0).x(), 13);
}

struct LinePlacement {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* Name;
    QRect Orders;
    QRect Items;
    // Left and right in these names are the sides of the join, ORDERS and ITEMS. The value tells
    // whether that end leaves by the right edge of its window.
    bool LeftEndOnRight;
    bool RightEndOnRight;
};

class LinePlacementTest : public DiagramTest, public ::testing::WithParamInterface<LinePlacement> {};

TEST_P(LinePlacementTest, TheLineLeavesByTheNearerEdgesAndStaysWithinItsControl) {
    const LinePlacement& placement = GetParam();
    Show(placement.Orders, placement.Items);
    // Show leaves the windows at the default width, while the expected edges are counted from the
    // widths of the placement, such as 200 or 150.
    Place(0, placement.Orders);
    Place(1, placement.Items);
    EXPECT_EQ(Line().LeftEndOnRight(), placement.LeftEndOnRight);
    EXPECT_EQ(Line().RightEndOnRight(), placement.RightEndOnRight);
    const auto edge = [](const QRect& window, bool onRight) {
        // Uses x + width because QRect::right() is one pixel less than the edge where the line
        // starts.
        return onRight ? window.x() + window.width() : window.x();
    };
    EXPECT_EQ(LinePoint(0).x(), edge(placement.Orders, placement.LeftEndOnRight));
    EXPECT_EQ(LinePoint(3).x(), edge(placement.Items, placement.RightEndOnRight));
    // Qt clips painting to the widget's rectangle, so a point outside it would cut the line off.
    for (const QPoint point : Line().Points()) EXPECT_TRUE(Line().rect().contains(point)) << point.x();
}

// With stacked windows the smaller distance between like edges decides. For StackedSameLeft the
// left edges are 0 apart and the right ones 180 and 220, so left wins. For StackedNearerRight the
// left edges are 80 apart (20 and 100) and the right ones 70 (180 and 250), so right wins. In
// TenApart the gap of 10 is narrower than the two 16-pixel end pieces, yet the facing edges are
// kept.
INSTANTIATE_TEST_SUITE_P(
    Placements, LinePlacementTest,
    ::testing::Values(LinePlacement{"SideBySide", {20, 30, 160, 150}, {300, 90, 160, 100}, true, false},
                      LinePlacement{"Swapped", {400, 30, 160, 150}, {20, 30, 160, 100}, false, true},
                      LinePlacement{"TenApart", {20, 30, 160, 150}, {190, 30, 160, 100}, true, false},
                      LinePlacement{"StackedSameLeft", {20, 30, 160, 150}, {20, 300, 200, 100}, false, false},
                      LinePlacement{"StackedNearerRight", {20, 30, 160, 150}, {100, 300, 150, 100}, true, true}),
    [](const ::testing::TestParamInfo<LinePlacement>& placement) { return std::string(placement.param.Name); });

TEST_F(DiagramTest, DoubleClickOnTheLineEditsTheLinkInItsDialog) {
    ScriptedDialogs dialogs;
    RegisterQueryBuilderForms(dialogs);
    Show(QRect(20, 30, 160, 150), QRect(300, 90, 160, 100));
    const QPoint onLine = (LinePoint(1) + LinePoint(2)) / 2;
    // Set inside the timer's lambda; without this check the test could pass its dialog
    // expectations by never running them.
    bool shown = false;
    // The dialog is modal and blocks the double click below, so the timer is queued first and
    // works on the dialog from within its event loop.
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<TacLinkPropsDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shown = true;
        EXPECT_EQ(dialog->eLeftObj, u"ORDERS");
        EXPECT_EQ(dialog->eRightObj, u"ITEMS (sales)");
        dialog->findChild<QCheckBox*>("cbAllFromLeft")->click();
        // Accepting the dialog ends its loop and lets the mouseDClick call return.
        dialog->findChild<QPushButton*>("bOk")->click();
    });
    // The event goes straight to the line, so the point is turned from area coordinates back into
    // the line's own.
    QTest::mouseDClick(&Line(), Qt::LeftButton, Qt::NoModifier, Line().mapFromParent(onLine));
    UnregisterQueryBuilderForms();
    EXPECT_TRUE(shown);
    EXPECT_EQ(builder.QueryText(), u"Select ORDERS.ZIP From ORDERS Left Join sales.ITEMS On ORDERS.ID = "
                                   u"sales.ITEMS.ID");
    EXPECT_TRUE(Link().LeftOuter());
}

// A double click on a check box, as the window system delivers it (press, release, double click, release),
// toggles the box once and adds no second output column.
TEST_F(DiagramTest, ADoubleClickOnACheckBoxTogglesItOnce) {
    Show(QRect(20, 30, 160, 150), QRect(300, 30, 160, 100));
    QWidget* list = Window(0).FieldsList().viewport();
    const QPoint box = CheckBox(0, "amount");
    QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, box);
    QTest::mouseDClick(list, Qt::LeftButton, Qt::NoModifier, box);
    QTest::mouseRelease(list, Qt::LeftButton, Qt::NoModifier, box);
    EXPECT_EQ(builder.QueryText(),
              u"Select ORDERS.ZIP, ORDERS.amount From ORDERS Inner Join sales.ITEMS On ORDERS.ID = sales.ITEMS.ID");
    EXPECT_EQ(Rows(Window(0), Qt::Checked), (QStringList{"ZIP", "amount"}));
}

TEST_F(DiagramTest, TheLinkMenuTogglesOuterJoins) {
    Show(QRect(20, 30, 160, 150), QRect(300, 90, 160, 100));
    const QPoint onLine = Line().mapFromParent((LinePoint(1) + LinePoint(2)) / 2);
    ChooseFromMenu("Select all rows from ITEMS (sales)", [&] {
        // Built by hand with both the local and the global position. sendEvent delivers it at
        // once, so the call lasts as long as the menu is open.
        QContextMenuEvent click(QContextMenuEvent::Mouse, onLine, Line().mapToGlobal(onLine));
        QApplication::sendEvent(&Line(), &click);
    });
    EXPECT_EQ(menuCaptions, (QStringList{"Remove", "Select all rows from ORDERS", "Select all rows from ITEMS (sales)",
                                         "Properties..."}));
    // ITEMS stands on the right side of the join, so keeping its rows gives a Right Join.
    EXPECT_EQ(builder.QueryText(), u"Select ORDERS.ZIP From ORDERS Right Join sales.ITEMS On ORDERS.ID = "
                                   u"sales.ITEMS.ID");
}

TEST_F(DiagramTest, RemovingADatasourceFromItsWindowMenuTakesItsWindowAndLinkAway) {
    Show(QRect(20, 30, 160, 150), QRect(300, 90, 160, 100));
    // The point is 5 pixels below the window's top edge, above the rows of the list.
    ChooseFromMenu("Remove", [&] { QTest::mouseClick(&Window(1), Qt::RightButton, Qt::NoModifier, QPoint(20, 5)); });
    EXPECT_EQ(menuCaptions,
              (QStringList{"Check all", "Uncheck all", "Remove", "Properties...", "Autofit Object Height"}));
    // Nothing else runs posted messages in these tests, so the removal is brought to its end here
    // before the query and the widgets are checked.
    builder.ProcessPostedMessages();
    EXPECT_EQ(builder.QueryText(), u"Select ORDERS.ZIP From ORDERS");
    EXPECT_EQ(Block().DatasourceGroup().GetLinkCount(), 0);
    // Looks at direct children only, as the remaining window has child widgets of its own. One
    // child left means that both the other window and the line are gone.
    const QList<QWidget*> shown = area.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], &Window(0));
}

// A field row dragged onto a field row of the other window links the two fields; what may not be linked is
// refused and changes nothing.
TEST_F(DiagramTest, AFieldDroppedOnAFieldOfAnotherWindowLinksThem) {
    struct Case {
        const char* Name;
        int From;
        const char* FromField;
        int To;
        const char* ToField;
        TacLinkManipulations Manipulations;
        bool Linked;
    };
    using enum TacLinkManipulations;
    for (const Case& test : {
             Case{"a new pair", 0, "CODE", 1, "ID", lmAllow, true},
             Case{"the other way round", 1, "ID", 0, "amount", lmAllow, true},
             Case{"the pair linked already", 0, "ID", 1, "ID", lmAllow, false},
             Case{"that pair the other way round", 1, "ID", 0, "ID", lmAllow, false},
             Case{"within one window", 0, "ZIP", 0, "CODE", lmAllow, false},
             Case{"onto the all-columns row", 0, "CODE", 1, "*", lmAllow, false},
             Case{"from the all-columns row", 1, "*", 0, "CODE", lmAllow, false},
             Case{"links are denied", 0, "CODE", 1, "ID", lmDeny, false},
             Case{"no relation joins them", 0, "CODE", 1, "ID", lmAllowRelationsOnly, false},
         }) {
        // The setting belongs to the builder and outlasts a case, so each case sets its own, and
        // it is put back to lmAllow after the loop.
        builder.LinkOptions().SetLinkManipulations(test.Manipulations);
        Show(QRect(20, 30, 160, 150), QRect(300, 90, 160, 100));
        TacQueryBuilderDatasourceFieldsList& from = Window(test.From).FieldsList();
        // The mime data is made from the current index, so the dragged row has to be made current
        // first.
        from.setCurrentItem(from.findItems(test.FromField, Qt::MatchExactly).value(0));
        // mimeData() hands the object over to the caller, hence the unique_ptr.
        const std::unique_ptr<QMimeData> data(from.model()->mimeData({from.currentIndex()}));
        ASSERT_NE(data, nullptr) << test.Name;
        TacQueryBuilderDatasourceFieldsList& to = Window(test.To).FieldsList();
        const QPoint target = to.visualItemRect(to.findItems(test.ToField, Qt::MatchExactly).value(0)).center();

        // The drop must be accepted exactly when a link comes of it.
        EXPECT_EQ(SendDragAndDrop(*to.viewport(), *data, target), test.Linked) << test.Name;
        // The loaded join already counts as one link, so a new one makes 2 and a refused drop
        // leaves 1.
        EXPECT_EQ(Block().DatasourceGroup().GetLinkCount(), test.Linked ? 2 : 1) << test.Name;
        if (test.Linked) {
            // The new link has its line at once, without another call to CreateControls().
            EXPECT_NE(Block().DatasourceGroup().GetLink(1).GetControl(0), nullptr) << test.Name;
        }
        // Takes the windows away so that the next round loads the query anew and builds fresh
        // ones, untouched by the link of this case.
        builder.SetViews(nullptr);
    }
    builder.LinkOptions().SetLinkManipulations(TacLinkManipulations::lmAllow);
    // Belongs to the last case, whose drop was refused: the join is as it was loaded.
    EXPECT_EQ(builder.QueryText(),
              u"Select ORDERS.ZIP From ORDERS Inner Join sales.ITEMS On ORDERS.ID = sales.ITEMS.ID");
}

TEST_F(DiagramTest, TheLinkOfADroppedFieldJoinsTheTwoFieldsInTheQuery) {
    Show(QRect(20, 30, 160, 150), QRect(300, 90, 160, 100));
    bool asked = false;
    // Leaves the last argument alone, so the link is made. The relation is null because no
    // metadata relation stands behind this pair.
    builder.OnLinkCreating = [&](TacQueryBuilder&, TacUnionSubQuery&, TacDatasource& fromDatasource,
                                 TacMetadataField& fromField, TacDatasource& toDatasource, TacMetadataField& toField,
                                 const TacMetadataRelation* relation, bool&) {
        asked = &fromDatasource == &Datasource(0) && fromField.GetNameStrNotQuoted() == u"CODE" &&
                &toDatasource == &Datasource(1) && toField.GetNameStrNotQuoted() == u"ID" && relation == nullptr;
    };
    TacQueryBuilderDatasourceFieldsList& from = Window(0).FieldsList();
    from.setCurrentItem(from.findItems("CODE", Qt::MatchExactly).value(0));
    const std::unique_ptr<QMimeData> data(from.model()->mimeData({from.currentIndex()}));
    TacQueryBuilderDatasourceFieldsList& to = Window(1).FieldsList();
    EXPECT_TRUE(SendDragAndDrop(*to.viewport(), *data,
                                to.visualItemRect(to.findItems("ID", Qt::MatchExactly).value(0)).center()));
    EXPECT_TRUE(asked);
    // The second link between the same two datasources does not make a second join; its condition
    // is added to the first with And.
    EXPECT_EQ(builder.QueryText(), u"Select ORDERS.ZIP From ORDERS Inner Join sales.ITEMS On ORDERS.ID = "
                                   u"sales.ITEMS.ID And ORDERS.CODE = sales.ITEMS.ID");
}

// The builder's look of the tables and its link painter reach the windows and lines that stand.
TEST_F(DiagramTest, WindowsAndLinesFollowTheBuildersDisplaySettings) {
    Show(QRect(20, 30, 160, 150), QRect(300, 90, 160, 100));
    TacFont font;
    font.PointSize = 15;
    // Set after Show on purpose, so the change has to reach windows that already exist.
    builder.SetTableFont(font);
    builder.SetTableColor(0x00FF00);
    TacQueryBuilderDatasourceFieldsList& list = Window(0).FieldsList();
    EXPECT_EQ(list.font().pointSize(), 15);
    EXPECT_EQ(list.palette().color(QPalette::Base), QColor(Qt::green));
    // Key fields stay bold in the new font.
    const QFont key = Painted(0, "ID").at(1).Font;
    EXPECT_TRUE(key.bold());
    EXPECT_EQ(key.pointSize(), 15);

    EXPECT_EQ(Line().Painter().GetStyleName(), "Access Style");
    builder.SetLinkPainterClassName("TacQueryBuilderLinkPainterSimple");
    EXPECT_EQ(Line().Painter().GetStyleName(), "Simple");

    // The height a window gives itself stops at MaxTableHeight; 0 lifts the limit.
    builder.SetMaxTableHeight(-5);
    EXPECT_EQ(builder.MaxTableHeight(), 0);
    Window(0).AdjustHeight();
    const int full = Window(0).height();
    builder.SetMaxTableHeight(30);
    Window(0).AdjustHeight();
    // The limit holds for the rows and not for the whole window. The caption and frame take full -
    // ContentHeight(), and 30 is added for the capped list.
    EXPECT_EQ(Window(0).height(), full - list.ContentHeight() + 30);
    builder.SetMaxTableHeight(0);
    Window(0).AdjustHeight();
    EXPECT_EQ(Window(0).height(), full);
}

// Pressing on a field row and moving the mouse starts the field's drag, unless the host refuses it.
TEST_F(DiagramTest, MovingTheMouseFromAFieldRowDragsTheField) {
    Show(QRect(20, 30, 160, 150), QRect(300, 90, 160, 100));
    TacQueryBuilderDatasourceFieldsList& list = Window(0).FieldsList();
    const auto drag = [&] {
        // Stays as it is when MouseDrag never calls back, which is how a refused drag is
        // recognised.
        std::string offered = "no drag";
        MouseDrag(list, list.visualItemRect(list.findItems("CODE", Qt::MatchExactly).value(0)).center(),
                  [&](QDrag& started) {
                      offered = started.mimeData()->data(TacQueryBuilderDatasourceFieldsList::MimeType).toStdString();
                      // Wraps the drag's mime data in a drop event to check that the receiving
                      // side can find the list the field came from.
                      EXPECT_EQ(TacQueryBuilderDatasourceFieldsList::DraggedFrom(
                                    QDropEvent(QPointF(), Qt::CopyAction, started.mimeData(), {}, {})),
                                &list);
                  });
        return offered;
    };
    EXPECT_EQ(drag(), "CODE");
    TacMetadataField* asked = nullptr;
    builder.OnBeforeDatasourceFieldDrag = [&](TacQueryBuilder&, TacUnionSubQuery&, TacDatasource&,
                                              TacMetadataField* field, bool& allowDrag) {
        asked = field;
        allowDrag = false;
    };
    EXPECT_EQ(drag(), "no drag");
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->GetNameStrNotQuoted(), u"CODE");
}

// A default width too narrow for a caption widens the window until the caption shows whole, with or
// without a kept size; the default width stays the least a window takes (the test above).
TEST_F(DiagramTest, AWindowIsWideEnoughForItsWholeCaption) {
    // Set before Show because the windows take their width when they are made.
    builder.DefaultTableWidth = 70;
    Show(QRect(20, 30, 0, 0), QRect(300, 80, 70, 150));
    for (const int index : {0, 1}) {
        const TacQueryBuilderDataSourceControl& window = Window(index);
        const QString caption = QString::fromStdU16String(window.GetCaption());
        EXPECT_GT(window.width(), builder.DefaultTableWidth) << caption.toStdString();
        // elidedText returns the text unchanged only when it fits the given width, so equality
        // means that the caption is drawn without an ellipsis.
        EXPECT_EQ(window.fontMetrics().elidedText(caption, Qt::ElideRight, window.CaptionTextRect().width()), caption);
    }
}

// The list draws the columns the fields-list options give, and draws them again when the options change.
TEST_F(DiagramTest, TheFieldsListShowsTheColumnsOfTheOptions) {
    Show(QRect(20, 30, 300, 200), QRect(400, 90, 160, 100));
    builder.DefaultTableWidth = 300;
    // The window was made with the earlier default width; updating the control makes the new 300
    // reach it and gives the columns room.
    Window(0).UpdateControl(Datasource(0));
    TacQueryBuilderDatasourceFieldsList& list = Window(0).FieldsList();
    // RowField is null for the "*" row, which therefore gets no type and later paints just two
    // cells.
    for (int row = 0; row < list.count(); ++row)
        if (TacMetadataField* field = list.RowField(row)) {
            field->FieldTypeName = u"VARCHAR";
            field->Size = 5;
        }
    // The key mark, the name (bold for a key) and the type in grey, side by side.
    std::vector<TacPaintedFieldsListCell> id = Painted(0, "ID");
    EXPECT_EQ(Texts(id), (QStringList{"<key>", "ID", "Varchar(5)"}));
    EXPECT_TRUE(id[1].Font.bold());
    EXPECT_EQ(id[2].Color, QColor(QRgb(kGrayText)));
    EXPECT_EQ(Texts(Painted(0, "ZIP")), (QStringList{"", "ZIP", "Varchar(5)"}));
    EXPECT_EQ(Texts(Painted(0, "*")), (QStringList{"", "*"}));
    // Rect.right() is the last pixel inside a cell, so a greater left means that neighbouring
    // cells do not overlap.
    for (std::size_t i = 1; i < id.size(); ++i) EXPECT_GT(id[i].Rect.left(), id[i - 1].Rect.right());

    // The description first, no type, a wide name column in italics: the list paints again by itself.
    TacFieldsListOptions& options = builder.FieldsListOptions();
    options.WithinUpdate([&] {
        options.DescriptionColumnOptions().SetVisible(true);
        // Columns are drawn by ascending order number, and -1 puts the description ahead of the
        // key mark and the name.
        options.DescriptionColumnOptions().SetDrawOrder(-1);
        options.TypeColumnOptions().SetVisible(false);
        options.NameColumnOptions().SetWidth(100);
        options.NameColumnOptions().SetFontStyle(FontStyles(false, true));
        // Red sits in the high byte of the number, as the comparison with Qt::red below shows.
        options.NameColumnOptions().SetFontColor(0xFF0000);
    });
    QApplication::processEvents();
    // Reads the cells without Painted(), whose grab() would force a paint and so hide a list that
    // did not repaint by itself.
    const std::vector<TacPaintedFieldsListCell>& zip =
        list.PaintedCells(list.row(list.findItems("ZIP", Qt::MatchExactly).value(0)));
    EXPECT_EQ(Texts(zip), (QStringList{"a", "", "ZIP"}));
    ASSERT_EQ(zip.size(), 3U);
    // The set width counts without the margin, so the painted cell is wider by that much.
    EXPECT_EQ(zip[2].Rect.width(), 100 + options.NameColumnOptions().Margin());
    EXPECT_TRUE(zip[2].Font.italic());
    EXPECT_EQ(zip[2].Color, QColor(Qt::red));
    EXPECT_LT(zip[0].Rect.right(), zip[1].Rect.left());
    // A key field keeps its own style.
    id = Painted(0, "ID");
    // The name is now cell 2, after the description and the key mark. It is bold and not italic
    // although the column was just set to italic.
    EXPECT_TRUE(id.at(2).Font.bold());
    EXPECT_FALSE(id.at(2).Font.italic());
}

// Close in the menu of the caption's image, and the caption's close button, take the datasource out of the
// query as Remove does; the host may refuse. The menu's other item opens the datasource's properties.
TEST_F(DiagramTest, ClosingAWindowFromItsCaptionTakesItsDatasourceOutOfTheQuery) {
    Show(QRect(20, 30, 160, 150), QRect(300, 90, 160, 100));
    // Properties... asks for the datasource's dialog.
    std::vector<TacQueryBuilderControlOwner*> dialogsAsked;
    // Notes who was asked for and refuses, so no modal dialog opens that would hold up the test.
    builder.OnBeforePropertiesDialog = [&](TacQueryBuilder&, TacQueryBuilderControlOwner& owner, bool& allow) {
        dialogsAsked.push_back(&owner);
        allow = false;
    };
    ChooseFromMenu("Properties...", [&] {
        QTest::mouseClick(&Window(1), Qt::LeftButton, Qt::NoModifier, Window(1).MenuButtonRect().center());
    });
    EXPECT_EQ(dialogsAsked, std::vector<TacQueryBuilderControlOwner*>{&Datasource(1)});
    builder.OnBeforePropertiesDialog = nullptr;
    // ChooseFromMenu appends, so without this the captions of the first menu would still be there
    // in the check below.
    menuCaptions.clear();

    ChooseFromMenu("Close", [&] {
        QTest::mouseClick(&Window(1), Qt::LeftButton, Qt::NoModifier, Window(1).MenuButtonRect().center());
    });
    EXPECT_EQ(menuCaptions, (QStringList{"Properties...", "Close"}));
    builder.ProcessPostedMessages();
    EXPECT_EQ(builder.QueryText(), u"Select ORDERS.ZIP From ORDERS");
    EXPECT_EQ(Block().DatasourceGroup().GetLinkCount(), 0);

    int asked = 0;
    builder.OnBeforeDeleteDatasource = [&](TacQueryBuilder&, TacUnionSubQuery&, TacDatasource&, bool& allow) {
        ++asked;
        allow = false;
    };
    // Taken once and used for both clicks; the window stays in place after the refused one.
    const QPoint close = Window(0).CloseButtonRect().center();
    QTest::mouseClick(&Window(0), Qt::LeftButton, Qt::NoModifier, close);
    builder.ProcessPostedMessages();
    // One click asks the host once, also after the posted messages have run.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(builder.QueryText(), u"Select ORDERS.ZIP From ORDERS");
    EXPECT_TRUE(Window(0).isVisible());
    builder.OnBeforeDeleteDatasource = nullptr;
    // With the handler gone the same click succeeds. Window(0) must not be called after the
    // messages have run, as no datasource is left.
    QTest::mouseClick(&Window(0), Qt::LeftButton, Qt::NoModifier, close);
    builder.ProcessPostedMessages();
    EXPECT_TRUE(Datasources().empty());
    EXPECT_TRUE(area.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty());
}

// The key mark is the image the mark column's PKIcon names; without one the column keeps its room but shows no
// image.
TEST_F(DiagramTest, TheKeyMarkIsTheImageOfTheOptions) {
    Show(QRect(20, 30, 160, 150), QRect(300, 90, 160, 100));
    // QIcon has no comparison of its own, so the icons are drawn at the same size and compared
    // pixel by pixel.
    const auto image = [](const QIcon& icon) { return icon.pixmap(12).toImage(); };
    TacFieldsListMarkColumnOptions& mark = builder.FieldsListOptions().MarkColumnOptions();
    QIcon drawn = Painted(0, "ID").at(0).Image;
    EXPECT_EQ(image(drawn), image(QueryBuilderImage(TacFieldsListMarkColumnOptions::DefaultPKIcon, *area.style())));
    EXPECT_TRUE(Painted(0, "ZIP").at(0).Image.isNull());

    mark.SetPKIcon("table");
    drawn = Painted(0, "ID").at(0).Image;
    EXPECT_EQ(image(drawn), image(QueryBuilderImage("table", *area.style())));
    // Shows that the two images really differ, so the match above proves the new icon and not just
    // any icon.
    EXPECT_NE(image(drawn), image(QueryBuilderImage(TacFieldsListMarkColumnOptions::DefaultPKIcon, *area.style())));

    mark.SetPKIcon("");
    const std::vector<TacPaintedFieldsListCell> cells = Painted(0, "ID");
    EXPECT_EQ(Texts(cells).front(), "");
    EXPECT_TRUE(cells.front().Image.isNull());
    // The cell keeps the full column width, so the names do not shift when the mark is not drawn.
    EXPECT_EQ(cells.front().Rect.width(), mark.Width());
}

} // namespace
} // namespace velmar::test
