#include "DragDrop.h"
#include "SelectListGridFixture.h"
#include "querybuilder/ui/QueryBuilderDataSourceControl.h"
#include "querybuilder/ui/TreeViewQueryStructure.h"
#include "ui/ScriptedDialogs.h"

#include <QColor>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

using CaptionList = std::vector<QString>;

// A window of a datasource whose fields list starts drags of its fields.
class FieldDrags {
public:
    FieldDrags(TacDatasource& datasource, TacBaseSQLContext& context) : window_(datasource, nullptr) {
        window_.SetFields(context, *datasource.GetFields());
    }
    std::unique_ptr<QMimeData> Drag(const char* field) {
        TacQueryBuilderDatasourceFieldsList& list = window_.FieldsList();
        list.setCurrentItem(list.findItems(field, Qt::MatchExactly).value(0));
        return std::unique_ptr<QMimeData>(list.model()->mimeData({list.currentIndex()}));
    }

private:
    TacQueryBuilderDataSourceControl window_;
};

TEST_F(SelectListGridTest, ColumnsFollowTheGroupingStyleAndTheCriteriaInUse) {
    Show(u"SELECT ORDERS.ZIP, ORDERS.amount FROM ORDERS");
    const CaptionList plain{"Output",   "Expression", "Aggregate", "Alias", "Sort Type", "Sort Order",
                            "Grouping", "Criteria",   "Or...",     "Or...", "Or..."};
    EXPECT_EQ(Captions(), plain);

    Click(Column(slcGrouping), 0);
    EXPECT_TRUE(Row(0).Grouping());
    CaptionList grouped = plain;
    grouped.insert(grouped.begin() + 7, "Criteria for");
    EXPECT_EQ(Captions(), grouped);

    builder.SelectListOptions().SetUseMSStyleGrouping(true);
    EXPECT_EQ(Captions(), (CaptionList{"Output", "Expression", "Alias", "Sort Type", "Sort Order", "Group By",
                                       "Criteria", "Or...", "Or...", "Or..."}));
    builder.SelectListOptions().SetUseMSStyleGrouping(false);
    EXPECT_EQ(Captions(), grouped);
    // The query loaded anew has no grouped row.
    Show(u"SELECT ORDERS.ZIP, ORDERS.amount FROM ORDERS");
    EXPECT_EQ(Captions(), plain);

    // One empty criteria column stays to the right of the last one used, and the grid shrinks back.
    for (int criteria = 0; criteria < 4; ++criteria) Enter(Column(slcConditions, criteria), 1, "> 1");
    EXPECT_EQ(Grid().CriteriaColumnCount(), 5);
    EXPECT_EQ(Captions().back(), "Or...");
    for (int criteria = 3; criteria >= 0; --criteria) Enter(Column(slcConditions, criteria), 1, "");
    EXPECT_EQ(Grid().CriteriaColumnCount(), 4);
    EXPECT_EQ(builder.QueryText(), u"Select ORDERS.ZIP, ORDERS.amount From ORDERS");
}

TEST_F(SelectListGridTest, UserWidenedColumnsKeepTheirWidthAcrossRefreshes) {
    Show(u"SELECT ORDERS.ZIP FROM ORDERS");
    Grid().horizontalHeader()->resizeSection(Column(slcExpression), 230);
    Enter(Column(slcConditions, 3), 0, "> 1");
    EXPECT_EQ(Grid().columnWidth(Column(slcExpression)), 230);
    EXPECT_EQ(Grid().columnWidth(Column(slcConditions, 4)), builder.SelectListOptions().ConditionsColumnWidth());
}

// The default widths are those of a smaller font than the platform's: no caption is cut, in either grouping
// style, even where its column is the current one and its caption bold.
TEST_F(SelectListGridTest, EveryCaptionFitsItsColumn) {
    for (const bool msStyle : {false, true}) {
        builder.SelectListOptions().SetUseMSStyleGrouping(msStyle);
        Show(u"SELECT ORDERS.ZIP FROM ORDERS");
        QFont bold = Grid().horizontalHeader()->font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        const std::vector<QString> captions = Captions();
        for (int column = 0; column < static_cast<int>(captions.size()); ++column) {
            const QString& caption = captions[static_cast<std::size_t>(column)];
            EXPECT_GT(Grid().columnWidth(column), metrics.horizontalAdvance(caption)) << caption.toStdString();
        }
    }
}

TEST_F(SelectListGridTest, CaptionsStandAtTheLeftOfTheirColumns) {
    Show(u"SELECT ORDERS.ZIP FROM ORDERS");
    QHeaderView& header = *Grid().horizontalHeader();
    const QImage shown = header.viewport()->grab().toImage();
    const int left = header.sectionViewportPosition(Column(slcExpression));
    const int middle = header.sectionSize(Column(slcExpression)) / 2;
    // The first column of the section, after its edge, that has a pixel of text in it.
    int textStart = -1;
    for (int x = left + 1; x < left + middle && textStart < 0; ++x)
        for (int y = 2; y < shown.height() - 2 && textStart < 0; ++y)
            if (qGray(shown.pixel(x, y)) < 128) textStart = x - left;
    EXPECT_GE(textStart, 0);
    EXPECT_LE(textStart, 8);
}

TEST_F(SelectListGridTest, CriteriaTypedIntoCellsReachTheSQL) {
    Show(u"SELECT ORDERS.ZIP, ORDERS.amount FROM ORDERS");
    Enter(Column(slcConditions), 1, "> 5");
    EXPECT_EQ(builder.QueryText(), u"Select ORDERS.ZIP, ORDERS.amount From ORDERS Where ORDERS.amount > 5");

    // A bare value is compared as a string and the editor shows it as the row writes it.
    Enter(Column(slcConditions, 1), 0, "abc");
    EXPECT_EQ(Grid().Editor()->currentText(), "= 'abc'");
    EXPECT_EQ(Grid().Editor()->lineEdit()->selectedText(), "= 'abc'");
    EXPECT_EQ(builder.QueryText(),
              u"Select ORDERS.ZIP, ORDERS.amount From ORDERS Where ORDERS.amount > 5 Or ORDERS.ZIP = 'abc'");

    // Esc undoes the typing; the model is not touched while the user types.
    TacQueryBuilderSelectListInplaceEdit& editor = EditorOf(Column(slcConditions), 1);
    QTest::keyClicks(&editor, "< 7");
    EXPECT_EQ(Text(Column(slcConditions), 1), u"> 5");
    QTest::keyClick(&editor, Qt::Key_Escape);
    EXPECT_EQ(editor.currentText(), "> 5");

    // Leaving the cell commits what was typed.
    QTest::keyClicks(&editor, "<= 9");
    Click(Column(slcAlias), 1);
    EXPECT_EQ(Text(Column(slcConditions), 1), u"<= 9");
}

// A text the dialect cannot read stays in view, marked with why, and the query stays as it was.
TEST_F(SelectListGridTest, AnUnreadableCriterionStaysInItsCellSayingItCannotBeRead) {
    Show(u"SELECT ORDERS.ZIP, ORDERS.amount FROM ORDERS WHERE ORDERS.amount > 5");
    const std::u16string query = builder.QueryText();
    const int column = Column(slcConditions);
    const auto saysUnreadable = [&](const QString& tip) {
        EXPECT_TRUE(tip.startsWith("The criterion cannot be read as SQL: Unexpected token")) << tip.toStdString();
    };

    Enter(column, 1, "> 5 'M'");
    EXPECT_EQ(builder.QueryText(), query);
    ASSERT_NE(Grid().Editor(), nullptr);
    EXPECT_EQ(Grid().Editor()->currentText(), "> 5 'M'");
    saysUnreadable(Grid().Editor()->lineEdit()->toolTip());

    // Typed and left, the text stays in the cell.
    TacQueryBuilderSelectListInplaceEdit& editor = EditorOf(column, 1);
    QTest::keyClick(&editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&editor, "<> 'x' 5");
    Click(Column(slcAlias), 1);
    EXPECT_EQ(builder.QueryText(), query);
    EXPECT_EQ(Text(column, 1), u"<> 'x' 5");
    const QModelIndex cell = Grid().model()->index(1, column);
    saysUnreadable(cell.data(Qt::ToolTipRole).toString());
    EXPECT_EQ(cell.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_TRUE(views.Warnings.empty());

    // A text read there takes its place and its mark.
    Enter(column, 1, "> 7");
    EXPECT_EQ(builder.QueryText(), u"Select ORDERS.ZIP, ORDERS.amount From ORDERS Where ORDERS.amount > 7");
    EXPECT_TRUE(cell.data(Qt::ToolTipRole).isNull());
    EXPECT_TRUE(Grid().Editor()->lineEdit()->toolTip().isEmpty());
}

TEST_F(SelectListGridTest, CellChangingHandlerMayRefuseOrRewriteTheValue) {
    Show(u"SELECT ORDERS.ZIP FROM ORDERS");
    std::vector<std::u16string> log;
    Grid().OnGridCellChanging = [&](TacQueryBuilderSelectListControl&, TacSelectItem&, int, int,
                                    const std::u16string& oldValue, std::u16string& newValue, bool& allow) {
        log.push_back(oldValue + u">" + newValue);
        if (newValue == u"1") newValue = u"2";
        allow = newValue != u"refused";
    };
    int changed = 0;
    Grid().OnGridCellChanged = [&](TacQueryBuilderSelectListControl&, TacSelectItem&, int, int, const std::u16string&,
                                   const std::u16string&) { ++changed; };

    Enter(Column(slcConditions), 0, "refused");
    Enter(Column(slcConditions), 0, "1");
    EXPECT_EQ(builder.QueryText(), u"Select ORDERS.ZIP From ORDERS Where ORDERS.ZIP = 2");
    // Retyping the same text asks the handler but changes nothing.
    Enter(Column(slcConditions), 0, "= 2");
    EXPECT_EQ(log, (std::vector<std::u16string>{u">refused", u">1", u"= 2>= 2"}));
    EXPECT_EQ(changed, 1);
}

TEST_F(SelectListGridTest, OutputIsCheckedWithTheMouseAndWithSpace) {
    Show(u"SELECT ORDERS.ZIP, ORDERS.amount FROM ORDERS");
    std::vector<std::u16string> log;
    bool allow = true;
    Grid().OnGridCellChanging = [&](TacQueryBuilderSelectListControl&, TacSelectItem&, int, int,
                                    const std::u16string& oldValue, std::u16string& newValue, bool& allowed) {
        log.push_back(oldValue + u">" + newValue);
        allowed = allow;
    };
    Click(Column(slcSelect), 1);
    EXPECT_EQ(builder.QueryText(), u"Select ORDERS.ZIP From ORDERS");
    QTest::keyClick(&Grid(), Qt::Key_Space);
    EXPECT_EQ(builder.QueryText(), u"Select ORDERS.ZIP, ORDERS.amount From ORDERS");
    allow = false;
    QTest::keyClick(&Grid(), Qt::Key_Space);
    EXPECT_TRUE(Row(1).Output());
    EXPECT_EQ(log, (std::vector<std::u16string>{u"1>0", u"0>1", u"1>0"}));

    // A click beside the check box, and any toggle on the trailing empty row, change nothing.
    allow = true;
    const QPoint beside = Grid().visualRect(Grid().model()->index(1, Column(slcSelect))).topLeft() + QPoint(2, 2);
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, Qt::NoModifier, beside);
    Click(Column(slcSelect), 2);
    QTest::keyClick(&Grid(), Qt::Key_Space);
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(builder.QueryText(), u"Select ORDERS.ZIP, ORDERS.amount From ORDERS");
}

TEST_F(SelectListGridTest, AggregateAndSortAreChosenFromTheirLists) {
    Show(u"SELECT ORDERS.ZIP, ORDERS.amount FROM ORDERS");
    Enter(Column(slcAggregate), 1, "su");
    EXPECT_EQ(Text(Column(slcAggregate), 1), u"Sum");
    EXPECT_EQ(builder.QueryText(), u"Select ORDERS.ZIP, Sum(ORDERS.amount) From ORDERS Group By ORDERS.ZIP");

    TacQueryBuilderSelectListInplaceEdit& editor = EditorOf(Column(slcSortType), 0);
    EXPECT_EQ(editor.count(), 3);
    QTest::keyClicks(&editor, "des");
    EXPECT_EQ(editor.currentText(), "Descending");
    EXPECT_EQ(editor.lineEdit()->selectedText(), "cending");
    QTest::keyClick(&editor, Qt::Key_Return);
    EXPECT_EQ(editor.lineEdit()->selectedText(), "Descending");
    EXPECT_EQ(Text(Column(slcSortOrder), 0), u"1");

    // A choice from the drop-down list commits at once.
    TacQueryBuilderSelectListInplaceEdit& order = EditorOf(Column(slcSortType), 1);
    order.showPopup();
    order.view()->setCurrentIndex(order.model()->index(1, 0));
    QTest::keyClick(order.view(), Qt::Key_Return);
    EXPECT_EQ(Text(Column(slcSortType), 1), u"Ascending");
    EXPECT_EQ(builder.QueryText(), u"Select ORDERS.ZIP, Sum(ORDERS.amount) From ORDERS Group By ORDERS.ZIP "
                                   u"Order By ORDERS.ZIP Desc, Sum(ORDERS.amount)");

    // The sort order offers the places of the sorted rows.
    TacQueryBuilderSelectListInplaceEdit& place = EditorOf(Column(slcSortOrder), 1);
    EXPECT_EQ(place.count(), 2);
    QTest::keyClick(&place, Qt::Key_Backspace);
    QTest::keyClicks(&place, "1");
    QTest::keyClick(&place, Qt::Key_Return);
    EXPECT_EQ(builder.QueryText(), u"Select ORDERS.ZIP, Sum(ORDERS.amount) From ORDERS Group By ORDERS.ZIP "
                                   u"Order By Sum(ORDERS.amount), ORDERS.ZIP Desc");
}

TEST_F(SelectListGridTest, RowKeysMoveInsertAndDeleteRows) {
    Show(u"SELECT ORDERS.ZIP, ORDERS.amount, ORDERS.CODE FROM ORDERS");
    struct Case {
        Qt::Key Key;
        int Row;
        const char16_t* Sql;
        int CurrentRow;
    };
    for (const Case& c : {
             Case{Qt::Key_Down, 0, u"Select ORDERS.amount, ORDERS.ZIP, ORDERS.CODE From ORDERS", 1},
             Case{Qt::Key_Up, 1, u"Select ORDERS.ZIP, ORDERS.amount, ORDERS.CODE From ORDERS", 0},
             Case{Qt::Key_Up, 0, u"Select ORDERS.ZIP, ORDERS.amount, ORDERS.CODE From ORDERS", 0},
             Case{Qt::Key_Insert, 1, u"Select ORDERS.ZIP, ORDERS.amount, ORDERS.CODE From ORDERS", 1},
             Case{Qt::Key_Delete, 2, u"Select ORDERS.ZIP, ORDERS.CODE From ORDERS", 2},
             // The trailing empty row takes none of the keys.
             Case{Qt::Key_Up, 3, u"Select ORDERS.ZIP, ORDERS.CODE From ORDERS", 3},
             Case{Qt::Key_Delete, 3, u"Select ORDERS.ZIP, ORDERS.CODE From ORDERS", 3},
             Case{Qt::Key_Insert, 3, u"Select ORDERS.ZIP, ORDERS.CODE From ORDERS", 3},
         }) {
        SCOPED_TRACE(c.Row);
        // From the editor of an Expression cell, as the user sits in it, and from the grid on the Output cell.
        TacQueryBuilderSelectListInplaceEdit& editor = EditorOf(Column(slcExpression), c.Row);
        QTest::keyClick(&editor, c.Key, Qt::ControlModifier);
        EXPECT_EQ(builder.QueryText(), c.Sql);
        EXPECT_EQ(Grid().GetCurrentRow(), c.CurrentRow);
    }
    EXPECT_EQ(Block().SelectList().GetCount(), 4);
    EXPECT_TRUE(Row(1).IsEmpty());

    Click(Column(slcSelect), 0);
    QTest::keyClick(&Grid(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(builder.QueryText(), u"Select ORDERS.CODE From ORDERS");
}

TEST_F(SelectListGridTest, EditsDuringARefreshLandOnTheirOwnRow) {
    Show(u"SELECT ORDERS.ZIP, ORDERS.amount FROM ORDERS");
    // The user types into the trailing row while another view deletes a row: the refresh takes the
    // editor's row away, and what was typed goes nowhere else.
    TacQueryBuilderSelectListInplaceEdit& typing = EditorOf(Column(slcExpression), 2);
    QTest::keyClicks(&typing, "ORDERS.CODE");
    Row(0).DeleteClick();
    QApplication::processEvents();
    EXPECT_EQ(builder.QueryText(), u"Select ORDERS.amount From ORDERS");
    EXPECT_EQ(Block().SelectList().GetCount(), 2);

    // A refresh while the editor stays on its row shows the row as the model has it.
    TacQueryBuilderSelectListInplaceEdit& criteria = EditorOf(Column(slcConditions), 0);
    QTest::keyClicks(&criteria, "> 3");
    Row(0).SetCriterionText(0, u"< 10");
    EXPECT_EQ(criteria.currentText(), "< 10");
    QTest::keyClick(&criteria, Qt::Key_Return);
    EXPECT_EQ(builder.QueryText(), u"Select ORDERS.amount From ORDERS Where ORDERS.amount < 10");

    // The expression typed into the trailing row makes a new output row, and the editor stays on it.
    Enter(Column(slcExpression), 1, "ORDERS.ID * 2");
    EXPECT_EQ(builder.QueryText(), u"Select ORDERS.amount, ORDERS.ID * 2 From ORDERS Where ORDERS.amount < 10");
    EXPECT_EQ(Grid().model()->rowCount(), 3);
    EXPECT_EQ(Grid().Editor()->currentText(), "ORDERS.ID * 2");
}

TEST_F(SelectListGridTest, ErrorsOfAnEditAreShownAndChangeNothing) {
    Show(u"SELECT ORDERS.ZIP FROM ORDERS");
    builder.SetSyntaxProvider(nullptr);
    Enter(Column(slcExpression), 0, "ORDERS.ID");
    ASSERT_EQ(views.Warnings.size(), 1u);
    EXPECT_EQ(views.Warnings[0], u"Syntax provider is not specified");
    builder.SetSyntaxProvider(&sql92);
    EXPECT_EQ(Row(0).GetExpressionText(), u"ORDERS.ZIP");
}

TEST_F(SelectListGridTest, RowIndicatorOffersTheRowMenuAndDragsRows) {
    Show(u"SELECT ORDERS.ZIP, ORDERS.amount, ORDERS.CODE FROM ORDERS");
    QHeaderView& indicator = *Grid().verticalHeader();
    const auto rowPoint = [&](int row) {
        return QPoint(indicator.width() / 2, indicator.sectionViewportPosition(row) + indicator.sectionSize(row) / 2);
    };
    // Every row shows the grip where it is dragged: three dots down its left edge.
    const QImage shown = indicator.viewport()->grab().toImage();
    const QRgb dot = indicator.palette().color(QPalette::Dark).rgb();
    for (int row = 0; row < 4; ++row)
        for (int y : {3, 7, 11}) EXPECT_EQ(shown.pixelColor(3, indicator.sectionViewportPosition(row) + y).rgb(), dot);
    // A right click on the indicator of row 1 shows its menu; "Move Down" is chosen with the keyboard.
    QStringList captions;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            if (!action->isSeparator()) captions << action->text();
        for (QAction* action : menu->actions())
            if (action->text() == "Move Down") menu->setActiveAction(action);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QContextMenuEvent click(QContextMenuEvent::Mouse, rowPoint(1), indicator.viewport()->mapToGlobal(rowPoint(1)));
    QApplication::sendEvent(indicator.viewport(), &click);
    EXPECT_EQ(captions, (QStringList{"Move Up", "Move Down", "Delete Item", "Insert Empty Item"}));
    EXPECT_EQ(builder.QueryText(), u"Select ORDERS.ZIP, ORDERS.CODE, ORDERS.amount From ORDERS");
    EXPECT_EQ(Grid().GetCurrentRow(), 2);

    // Dragging the indicator of row 0 below row 1 moves the row in the model; the grid shows the model's order.
    QTest::mousePress(indicator.viewport(), Qt::LeftButton, Qt::NoModifier, rowPoint(0));
    for (int y = rowPoint(0).y(); y <= rowPoint(1).y() + 3; y += 2) {
        QMouseEvent move(QEvent::MouseMove, QPointF(rowPoint(0).x(), y),
                         indicator.viewport()->mapToGlobal(QPointF(rowPoint(0).x(), y)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(indicator.viewport(), &move);
    }
    QTest::mouseRelease(indicator.viewport(), Qt::LeftButton, Qt::NoModifier,
                        QPoint(rowPoint(0).x(), rowPoint(1).y() + 3));
    EXPECT_EQ(builder.QueryText(), u"Select ORDERS.CODE, ORDERS.ZIP, ORDERS.amount From ORDERS");
    EXPECT_EQ(indicator.visualIndex(0), 0);
    EXPECT_EQ(Text(Column(slcExpression), 0), u"ORDERS.CODE");
}

TEST_F(SelectListGridTest, CriteriaForTakesHavingOrTheGroupsText) {
    Show(u"SELECT ORDERS.ZIP, Count(ORDERS.ID) FROM ORDERS GROUP BY ORDERS.ZIP");
    struct Case {
        QString Typed;
        const char16_t* Shown;
    };
    for (const Case& c : {Case{"having", u"For groups"}, Case{"anything", u"For values"},
                          Case{"FOR GROUPS", u"For groups"}, Case{"", u"For groups"}}) {
        SCOPED_TRACE(c.Typed.toStdString());
        Enter(Column(slcConditionsType), 0, c.Typed);
        EXPECT_EQ(Text(Column(slcConditionsType), 0), c.Shown);
    }
    Enter(Column(slcConditions), 0, "> 1");
    EXPECT_EQ(builder.QueryText(),
              u"Select ORDERS.ZIP, Count(ORDERS.ID) From ORDERS Group By ORDERS.ZIP Having ORDERS.ZIP > 1");
}

TEST_F(SelectListGridTest, TextFromOtherProgramsIsDroppedAsAnExpressionRowWhenAllowed) {
    Show(u"SELECT ORDERS.ZIP FROM ORDERS");
    QMimeData text;
    text.setText("ORDERS.ID + 1");
    const QPoint point = CellCentre(Column(slcExpression), 0);
    const auto drop = [&] {
        QDragEnterEvent enter(point, Qt::CopyAction | Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Grid().viewport(), &enter);
        QDropEvent dropped(QPointF(point), Qt::CopyAction | Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Grid().viewport(), &dropped);
        return enter.isAccepted();
    };
    EXPECT_FALSE(drop());
    EXPECT_EQ(Block().SelectList().GetCount(), 2);

    builder.SelectListOptions().SetOLEDragAndDrop(true);
    EXPECT_TRUE(drop());
    EXPECT_EQ(Text(Column(slcExpression), 1), u"ORDERS.ID + 1");
    EXPECT_EQ(Grid().model()->rowCount(), 3);
}

TEST_F(SelectListGridTest, TheToolbarColumnShowsButtonsThatRunTheRowCommands) {
    Show(u"SELECT ORDERS.ZIP, ORDERS.amount, ORDERS.CODE FROM ORDERS");
    QHeaderView& indicator = *Grid().verticalHeader();
    const int indicatorOnly = indicator.width();
    EXPECT_TRUE(Grid().ToolbarButtons(0).empty());

    QTest::mouseClick(&Grid().ToolbarToggleButton(), Qt::LeftButton);
    EXPECT_TRUE(builder.SelectListOptions().ShowToolbarColumn());
    EXPECT_EQ(indicator.width(), indicatorOnly + 4 * Grid().ToolbarButtonSize() + 2);
    const auto enabled = [&](int row) {
        std::vector<bool> states;
        for (const QToolButton* button : Grid().ToolbarButtons(row)) states.push_back(button->isEnabled());
        return states;
    };
    // Up, Down, Insert, Delete; the trailing empty row takes none of them.
    EXPECT_EQ(enabled(0), (std::vector{false, true, true, true}));
    EXPECT_EQ(enabled(2), (std::vector{true, true, true, true}));
    EXPECT_EQ(enabled(3), (std::vector{false, false, false, false}));
    const QRect down = Grid().ToolbarButtons(0)[1]->geometry();
    EXPECT_EQ(down.topLeft(),
              QPoint(indicatorOnly + Grid().ToolbarButtonSize() + 1, indicator.sectionViewportPosition(0) + 2));

    QTest::mouseClick(Grid().ToolbarButtons(0)[1], Qt::LeftButton);
    EXPECT_EQ(builder.QueryText(), u"Select ORDERS.amount, ORDERS.ZIP, ORDERS.CODE From ORDERS");
    QApplication::processEvents();
    QTest::mouseClick(Grid().ToolbarButtons(2)[3], Qt::LeftButton);
    EXPECT_EQ(builder.QueryText(), u"Select ORDERS.amount, ORDERS.ZIP From ORDERS");
    QApplication::processEvents();
    QTest::mouseClick(Grid().ToolbarButtons(0)[2], Qt::LeftButton);
    EXPECT_TRUE(Row(0).IsEmpty());
    EXPECT_EQ(Block().SelectList().GetCount(), 4);

    QTest::mouseClick(&Grid().ToolbarToggleButton(), Qt::LeftButton);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(builder.SelectListOptions().ShowToolbarColumn());
    EXPECT_EQ(indicator.width(), indicatorOnly);
    EXPECT_TRUE(Grid().ToolbarButtons(0).empty());
    EXPECT_TRUE(indicator.viewport()->findChildren<QToolButton*>().isEmpty());
}

TEST_F(SelectListGridTest, GridTakesTheBuildersFontAndColour) {
    Show(u"SELECT ORDERS.ZIP FROM ORDERS");
    TacFont font;
    font.PointSize = 17;
    font.Italic = true;
    builder.SetGridFont(font);
    builder.SetGridColor(0x336699);
    EXPECT_EQ(Grid().font().pointSize(), 17);
    EXPECT_TRUE(Grid().font().italic());
    EXPECT_EQ(Grid().palette().color(QPalette::Base), QColor(0x33, 0x66, 0x99));
    EXPECT_EQ(Grid().verticalHeader()->defaultSectionSize(), Grid().fontMetrics().height() + 5);

    // While the columns pane is hidden the grid takes no settings; shown again, it takes them.
    builder.SetColumnsPaneVisible(false);
    builder.SetGridColor(0x996633);
    EXPECT_EQ(Grid().palette().color(QPalette::Base), QColor(0x33, 0x66, 0x99));
    builder.SetColumnsPaneVisible(true);
    EXPECT_EQ(Grid().palette().color(QPalette::Base), QColor(0x99, 0x66, 0x33));
}

// A field dragged from a window of the block becomes an output row in front of the row it is dropped on, or
// in front of the trailing empty row when dropped below the rows.
TEST_F(SelectListGridTest, AFieldDroppedFromAWindowBecomesAnOutputRow) {
    Show(u"SELECT ORDERS.ZIP, ORDERS.amount FROM ORDERS");
    FieldDrags fields(Datasource(0), builder.SQLContext());
    const auto drag = [&](const char* field) { return fields.Drag(field); };
    EXPECT_TRUE(SendDragAndDrop(*Grid().viewport(), *drag("CODE"), CellCentre(Column(slcExpression), 1)));
    EXPECT_EQ(builder.QueryText(), u"Select ORDERS.ZIP, ORDERS.CODE, ORDERS.amount From ORDERS");
    EXPECT_TRUE(SendDragAndDrop(*Grid().viewport(), *drag("ID"), QPoint(5, Grid().viewport()->height() - 2)));
    EXPECT_EQ(builder.QueryText(), u"Select ORDERS.ZIP, ORDERS.CODE, ORDERS.amount, ORDERS.ID From ORDERS");
    EXPECT_TRUE(Row(4).IsEmpty());

    // The host is asked first and told after; a refused field adds no row.
    std::vector<std::u16string> told;
    builder.OnDatasourceFieldAdding = [&](TacQueryBuilder&, TacUnionSubQuery&, TacDatasource&, TacMetadataField* field,
                                          bool& allow) { allow = field->GetNameStrNotQuoted() != u"ZIP"; };
    builder.OnDatasourceFieldAdded = [&](TacQueryBuilder&, TacUnionSubQuery& block, TacDatasource& datasource,
                                         TacMetadataField* field, TacSelectItem& item) {
        EXPECT_EQ(&block, &Block());
        EXPECT_EQ(&datasource, &Datasource(0));
        EXPECT_EQ(&item, &Block().SelectList().GetItem(0));
        told.push_back(field->GetNameStrNotQuoted());
    };
    EXPECT_TRUE(SendDragAndDrop(*Grid().viewport(), *drag("ZIP"), CellCentre(Column(slcExpression), 0)));
    EXPECT_TRUE(SendDragAndDrop(*Grid().viewport(), *drag("amount"), CellCentre(Column(slcExpression), 0)));
    EXPECT_EQ(builder.QueryText(),
              u"Select ORDERS.amount, ORDERS.ZIP, ORDERS.CODE, ORDERS.amount, ORDERS.ID From ORDERS");
    EXPECT_EQ(told, std::vector<std::u16string>{u"amount"});
}

// Drops land where the user sees them land: on the header row as below the rows, on a cell's editor as on the
// cell.
TEST_F(SelectListGridTest, DropsOnTheHeaderRowAndOnAnEditorReachTheGrid) {
    Show(u"SELECT ORDERS.ZIP, ORDERS.amount FROM ORDERS");
    FieldDrags fields(Datasource(0), builder.SQLContext());
    const QPoint header = Grid().horizontalHeader()->geometry().center();
    EXPECT_TRUE(SendDragAndDropOver(Grid(), *fields.Drag("CODE"), header));
    EXPECT_EQ(builder.QueryText(), u"Select ORDERS.ZIP, ORDERS.amount, ORDERS.CODE From ORDERS");

    TacQueryBuilderSelectListInplaceEdit& editor = EditorOf(Column(slcAlias), 1);
    const QPoint onEditor = Grid().viewport()->mapTo(&Grid(), CellCentre(Column(slcAlias), 1));
    ASSERT_TRUE(editor.isAncestorOf(Grid().childAt(onEditor)));
    EXPECT_TRUE(SendDragAndDropOver(Grid(), *fields.Drag("ID"), onEditor));
    EXPECT_EQ(builder.QueryText(), u"Select ORDERS.ZIP, ORDERS.ID, ORDERS.amount, ORDERS.CODE From ORDERS");

    // Text from another program becomes a row, not part of the cell's text.
    builder.SelectListOptions().SetOLEDragAndDrop(true);
    EditorOf(Column(slcAlias), 1);
    QMimeData text;
    text.setText("ORDERS.ID + 1");
    EXPECT_TRUE(SendDragAndDropOver(Grid(), text, onEditor));
    EXPECT_EQ(Text(Column(slcExpression), 4), u"ORDERS.ID + 1");
    ASSERT_NE(Grid().Editor(), nullptr);
    EXPECT_EQ(Grid().Editor()->currentText(), "");
}

// The structure tree shows the row clicked in the grid, and choosing a column's node in the tree takes the grid
// to that row's expression.
TEST_F(SelectListGridTest, TheStructureTreeFollowsTheRowClickedAndLeadsBackToIt) {
    ScriptedDialogs dialogs;
    TacTreeViewQueryStructure tree(builder, dialogs);
    tree.show();
    Show(u"SELECT ORDERS.ZIP, ORDERS.amount FROM ORDERS");
    Click(Column(slcAlias), 1);
    EXPECT_EQ(TacTreeViewQueryStructure::NodeObject(tree.currentItem()), &Row(1));
    // The trailing empty row has no node: its FIELDS node stands for it.
    Click(Column(slcAlias), 2);
    EXPECT_EQ(TacTreeViewQueryStructure::NodeObject(tree.currentItem()), &Block().SelectList());

    const QList<QTreeWidgetItem*> zip = tree.findItems("ORDERS.ZIP", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(zip.size(), 1);
    tree.setCurrentItem(zip.front());
    EXPECT_EQ(Grid().GetCurrentRow(), 0);
    EXPECT_EQ(Grid().GetCurrentColumn(), Column(slcExpression));
    EXPECT_TRUE(dialogs.Messages.empty());
}

} // namespace
} // namespace velmar::test
