/*
 * Tests the scrolling area that holds the datasource windows of a SELECT block: the size of its
 * canvas, wheel scrolling, drops, double clicks, the background and focus changes. The fixture
 * loads a statement, builds a work area over its first block and has the builder create the
 * windows through WorkAreaViews, which puts them on the canvas. The views must know the area
 * before the builder asks them for controls. Moves and drops are then checked by window positions,
 * scroll bar values, the query text and the collected warnings.
 */
#include "querybuilder/ui/QueryBuilderWorkArea.h"
#include "DragDrop.h"
#include "querybuilder/DatasourceFixture.h"
#include "querybuilder/Link.h"
#include "querybuilder/ui/QueryBuilderDataSourceControl.h"
#include "querybuilder/ui/QueryBuilderLinkControl.h"
#include "querybuilder/ui/TreeViewMetadata.h"
#include "rtl/Exception.h"
#include "ui/ScriptedDialogs.h"
#include "ui/TestApplication.h"

#include <QApplication>
#include <QBuffer>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace velmar::test {
namespace {

// Views that put the datasource windows and link lines of the shown SELECT block on its work area.
class WorkAreaViews : public IacQueryBuilderViews {
public:
    // The type of the object decides which control it gets, and any other object gets none. Area
    // must be set by now, since both controls are made on its canvas. The caller receives
    // ownership.
    std::unique_ptr<TControl> CreateControl(TacQueryBuilderControlOwner& object, int) override {
        if (auto* datasource = dynamic_cast<TacDatasource*>(&object))
            return std::make_unique<TacQueryBuilderDataSourceControl>(*datasource, Area->Canvas());
        if (auto* link = dynamic_cast<TacLink*>(&object))
            return std::make_unique<TacQueryBuilderLinkControl>(*link, Area->Canvas());
        return nullptr;
    }
    void MessagesPosted() override {}
    // Warnings are collected instead of shown, so a test can count them and nothing waits for an
    // answer.
    void ShowWarning(const std::u16string& text) override { Warnings.push_back(text); }

    // Not owned. Show points it at the current area each time it builds one.
    TacQueryBuilderWorkArea* Area = nullptr;
    std::vector<std::u16string> Warnings;
};

// A window with the metadata tree beside a work area of 400 by 300 pixels over the first SELECT block of the
// text loaded.
class WorkAreaTest : public DatasourceTestBase {
protected:
    // The area starts at 300, 10 and measures 400 by 300, so it ends at 700, 310 and fits into the
    // window.
    WorkAreaTest() { window.resize(700, 320); }
    ~WorkAreaTest() override {
        // The builder belongs to the base class and outlives the views declared here, so it has to
        // let go of them first.
        builder.SetViews(nullptr);
        area.reset();
    }

    void Show(const std::u16string& text) {
        // Show may run several times in a test. Without views the builder cannot ask for controls
        // on the previous area while the new text loads; they are attached again once the new area
        // is in place.
        builder.SetViews(nullptr);
        Load(text);
        area = std::make_unique<TacQueryBuilderWorkArea>(builder, Block(), &window);
        area->setGeometry(300, 10, 400, 300);
        views.Area = area.get();
        builder.SetViews(&views);
        builder.CreateControls();
        area->show();
        window.show();
        // Showing and laying out take effect through events, so these are handled before a test
        // measures anything.
        QApplication::processEvents();
    }
    TacQueryBuilderDataSourceControl& Window(int index) {
        // The cast is to a reference, so a control of another type throws instead of giving a null
        // pointer.
        return dynamic_cast<TacQueryBuilderDataSourceControl&>(*Datasource(index).GetDatasourceControl());
    }
    // The events go to the viewport, so the point counts from the visible corner, not from that of
    // the canvas.
    bool DragAndDrop(const QMimeData& data, QPoint point) { return SendDragAndDrop(*area->viewport(), data, point); }

public:
    // The tree's own drag data for the object node of that text, made current as a drag from it makes it.
    std::unique_ptr<QMimeData> TreeDrag(const char* text) {
        const QList<QTreeWidgetItem*> found = tree.findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        EXPECT_FALSE(found.isEmpty()) << text;
        tree.setCurrentItem(found.front());
        // The model creates the data and leaves it to the caller to delete, hence the unique
        // pointer.
        return std::unique_ptr<QMimeData>(tree.model()->mimeData({tree.currentIndex()}));
    }
    static std::unique_ptr<QMimeData> TextDrag(const QString& text) {
        auto data = std::make_unique<QMimeData>();
        data->setText(text);
        return data;
    }

protected:
    // Members are initialised in the order they are declared, and a QWidget needs the application
    // to exist. This one must stay before the window.
    QApplication& application = TestApplication();
    QWidget window;
    ScriptedDialogs dialogs;
    // The tree is both a member and a child of the window. Declared after the window, it is
    // destroyed first and leaves the window's children, so the window does not try to delete it.
    TacTreeViewMetadata tree{builder, dialogs, &window};
    WorkAreaViews views;
    std::unique_ptr<TacQueryBuilderWorkArea> area;
};

TEST_F(WorkAreaTest, CanvasReachesTheFarEdgesOfTheWindowsAndShrinksBack) {
    Show(u"SELECT ORDERS.ZIP FROM ORDERS");
    TacQueryBuilderDataSourceControl& table = Window(0);
    EXPECT_EQ(table.parentWidget(), area->Canvas());
    // Within the visible area the canvas is just as big and nothing scrolls.
    EXPECT_EQ(area->Canvas()->size(), area->viewport()->size());
    EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);

    table.move(600, 500);
    QApplication::processEvents();
    // In Qt, right() is the last column inside the rectangle, left + width - 1. A window 200 wide
    // at 600 gives 799, so the canvas has to be 800 wide.
    EXPECT_EQ(area->Canvas()->width(), table.geometry().right() + 1);
    EXPECT_EQ(area->Canvas()->height(), table.geometry().bottom() + 1);
    EXPECT_GT(area->horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);

    table.move(10, 10);
    QApplication::processEvents();
    EXPECT_EQ(area->Canvas()->size(), area->viewport()->size());
    EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);

    // A window stops at the diagram's top-left corner.
    Datasource(0).SetLeft(-30);
    Datasource(0).SetTop(-7);
    EXPECT_EQ(table.pos(), QPoint(0, 0));
}

TEST_F(WorkAreaTest, WheelScrollsDownWithoutModifiersAndAcrossWithShiftOnly) {
    struct Case {
        Qt::KeyboardModifiers Modifiers;
        QPoint Scrolled;
    };
    // Each case loads the statement again, so both scroll bars start at 0 and the values read
    // afterwards are the distances scrolled.
    for (const Case& test :
         {Case{Qt::NoModifier, QPoint(0, 120)}, Case{Qt::ShiftModifier, QPoint(120, 0)},
          Case{Qt::ControlModifier, QPoint(0, 0)}, Case{Qt::ShiftModifier | Qt::ControlModifier, QPoint(0, 0)}}) {
        Show(u"SELECT ORDERS.ZIP FROM ORDERS");
        // Far enough out that both directions have more than 120 pixels to scroll.
        Window(0).move(900, 900);
        QApplication::processEvents();
        const QPoint at(5, 5);
        // An angle of -120 is one notch of an ordinary wheel towards the user. The pixel distance
        // is left at zero, so only the angle can cause the scrolling.
        QWheelEvent wheel(at, area->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          test.Modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(area->viewport(), &wheel);
        EXPECT_EQ(QPoint(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value()), test.Scrolled)
            << test.Modifiers.toInt();
    }
}

TEST_F(WorkAreaTest, TableDroppedFromTheMetadataTreeStandsAtTheDropPoint) {
    Show(u"SELECT ORDERS.ZIP FROM ORDERS");
    // A window's position is measured on the canvas and the drop point in the viewport. The two
    // agree only while nothing is scrolled.
    area->horizontalScrollBar()->setValue(0);
    const std::unique_ptr<QMimeData> data = TreeDrag("ITEMS");
    ASSERT_TRUE(data->hasFormat(TacTreeViewMetadata::MimeType));
    EXPECT_TRUE(DragAndDrop(*data, QPoint(220, 120)));
    ASSERT_EQ(Datasources().size(), 2U);
    EXPECT_EQ(Window(1).pos(), QPoint(220, 120));
    // The node is called just ITEMS, but the statement gets the table with its schema.
    EXPECT_EQ(builder.QueryText(), u"Select ORDERS.ZIP From ORDERS, sales.ITEMS");
    EXPECT_TRUE(views.Warnings.empty());
}

TEST_F(WorkAreaTest, TextFromAnotherProgramIsAddedOnlyWhenTheBuilderTakesIt) {
    for (const bool taken : {false, true}) {
        Show(u"SELECT ORDERS.ZIP FROM ORDERS");
        builder.OLEDragDrop = taken;
        // The same drop is tried with the option off and on: first it is refused and adds nothing,
        // then it is accepted.
        EXPECT_EQ(DragAndDrop(*TextDrag("sales.ITEMS"), QPoint(40, 200)), taken);
        ASSERT_EQ(Datasources().size(), taken ? 2U : 1U);
        if (taken) {
            EXPECT_EQ(Window(1).pos(), QPoint(40, 200));
        }
    }
}

TEST_F(WorkAreaTest, AFieldDraggedBesideTheWindowsIsRefused) {
    Show(u"SELECT ORDERS.ZIP FROM ORDERS");
    builder.OLEDragDrop = true;
    const std::unique_ptr<QMimeData> data = TextDrag("ORDERS");
    // The text alone names a table and the builder accepts text here, so it is the field format
    // that has to get the drop refused.
    data->setData(TacQueryBuilderDatasourceFieldsList::MimeType, "ZIP");
    EXPECT_FALSE(DragAndDrop(*data, QPoint(200, 200)));
    EXPECT_EQ(Datasources().size(), 1U);
}

// A drop whose handling fails shows the error and leaves the query as it was, also when the datasource was
// already added when the error came.
TEST_F(WorkAreaTest, ADropThatFailsShowsItsErrorAndChangesNothing) {
    struct Case {
        const char* Name;
        bool FailAfterAdding;
        // The fixture is passed in because the cases are written without a captured this. Calls
        // through a WorkAreaTest reference from the derived test class need public members, which
        // is why the drag helpers are public.
        std::function<std::unique_ptr<QMimeData>(WorkAreaTest&)> Drag;
    };
    for (const Case& test : {
             Case{"text that names no object", false, [](WorkAreaTest&) { return TextDrag("ORDERS ORDERS ORDERS"); }},
             Case{"text, refused after adding", true, [](WorkAreaTest&) { return TextDrag("sales.ITEMS"); }},
             Case{"tree, refused after adding", true, [](WorkAreaTest& self) { return self.TreeDrag("ITEMS"); }},
         }) {
        Show(u"SELECT ORDERS.ZIP FROM ORDERS");
        builder.OLEDragDrop = true;
        views.Warnings.clear();
        builder.OnAfterAddDatasource = [&](TacQueryBuilder&, TacUnionSubQuery&, TacDatasource&) {
            // Thrown once the datasource is already in the query, so the drop has to take it out
            // again.
            if (test.FailAfterAdding) throw Exception("no more tables");
        };
        const std::unique_ptr<QMimeData> data = test.Drag(*this);
        DragAndDrop(*data, QPoint(200, 150));
        ASSERT_EQ(views.Warnings.size(), 1U) << test.Name;
        if (test.FailAfterAdding) {
            // Only the handler's own message is compared; for the text that names no object, one
            // warning of whatever wording is enough.
            EXPECT_EQ(views.Warnings[0], u"no more tables");
        }
        EXPECT_EQ(Datasources().size(), 1U) << test.Name;
        EXPECT_EQ(builder.QueryText(), u"Select ORDERS.ZIP From ORDERS") << test.Name;
        // Queued work is done first, so that windows are counted in the state the diagram settles
        // in.
        builder.ProcessPostedMessages();
        QApplication::processEvents();
        const QList<QWidget*> shown = area->Canvas()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                                [](QWidget* widget) {
                                    // The canvas may have other children, such as link controls,
                                    // so only datasource windows are counted.
                                    return dynamic_cast<TacQueryBuilderDataSourceControl*>(widget) != nullptr;
                                }),
                  1)
            << test.Name;
    }
    // The handler refers to the loop's variable, which is gone from here on, while the builder
    // lives on.
    builder.OnAfterAddDatasource = nullptr;
}

TEST_F(WorkAreaTest, DoubleClickAsksForThePropertiesOfTheBlock) {
    Show(u"SELECT ORDERS.ZIP FROM ORDERS");
    TacQueryBuilderControlOwner* asked = nullptr;
    builder.OnBeforePropertiesDialog = [&](TacQueryBuilder&, TacQueryBuilderControlOwner& owner, bool& allow) {
        asked = &owner;
        // Refusing keeps the dialog from opening; the test only needs to know which object was
        // asked about. The point clicked is bare canvas, so that is the block and not a
        // datasource.
        allow = false;
    };
    QTest::mouseClick(area->Canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(250, 250));
    QTest::mouseDClick(area->Canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(250, 250));
    EXPECT_EQ(asked, &Block());
    EXPECT_TRUE(area->hasFocus());
}

TEST_F(WorkAreaTest, BackgroundFollowsTheBuilderAndScrollsWithTheDiagram) {
    Show(u"SELECT ORDERS.ZIP FROM ORDERS");
    Window(0).move(900, 900);
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray bytes;
    // The builder takes the picture as the bytes of an image file, so it is encoded as PNG in
    // memory.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    builder.SetBkColor(0x0000FF);
    builder.SetBkImage(bytes.toStdString());
    ASSERT_FALSE(area->BackgroundPicture().isNull());
    // Grabs the whole canvas, not the visible part, so points out of sight can be read and
    // scrolling does not shift them.
    const auto pixel = [&](QPoint point) { return area->Canvas()->grab().toImage().pixelColor(point); };
    EXPECT_EQ(pixel(QPoint(1, 1)), QColor(Qt::red));
    // The picture is 4 by 4 pixels and stands once in the corner, so this point lies outside it
    // and shows the background colour.
    EXPECT_EQ(pixel(QPoint(6, 6)), QColor(Qt::blue));
    builder.SetBkImagePos(TacBkImagePos::bkipTile);
    EXPECT_EQ(pixel(QPoint(6, 6)), QColor(Qt::red));
    // Far beyond the 400 by 300 visible pixels, so the tiles have to cover the whole canvas.
    EXPECT_EQ(pixel(QPoint(801, 801)), QColor(Qt::red));
    // The picture belongs to the canvas, which moves as a whole when the area scrolls.
    area->verticalScrollBar()->setValue(50);
    EXPECT_EQ(area->Canvas()->pos(), QPoint(0, -50));
    builder.SetBkImage({});
    EXPECT_EQ(pixel(QPoint(1, 1)), QColor(Qt::blue));
}

TEST_F(WorkAreaTest, TabbingToAWindowOutOfSightDoesNotScroll) {
    Show(u"SELECT ORDERS.ZIP FROM ORDERS, sales.ITEMS");
    Window(1).move(900, 900);
    QApplication::processEvents();
    Window(0).FieldsList().setFocus();
    // By default a QScrollArea brings a child that gets the focus by Tab into view. Here the focus
    // must move to the second window while both bars stay at 0.
    QTest::keyClick(&Window(0).FieldsList(), Qt::Key_Tab);
    EXPECT_TRUE(Window(1).FieldsList().hasFocus());
    EXPECT_EQ(QPoint(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value()), QPoint(0, 0));
}

} // namespace
} // namespace velmar::test
