#pragma once

#include "querybuilder/ui/QueryBuilderSelectListControl.h"
#include "querybuilder/ui/QueryBuilderSelectListInplaceEdit.h"

#include <QPoint>
#include <QString>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace velmar::test {

// The criteria grid driven as a user drives it: mouse clicks on its cells and keys typed into their editors.

// The middle of the cell, in the grid's viewport.
inline QPoint CellCentre(TacQueryBuilderSelectListControl& grid, int column, int row) {
    return grid.visualRect(grid.model()->index(row, column)).center();
}

// Clicks the middle of the cell, on the editor when one covers it.
inline void ClickCell(TacQueryBuilderSelectListControl& grid, int column, int row) {
    QWidget* viewport = grid.viewport();
    const QPoint point = CellCentre(grid, column, row);
    QWidget* target = viewport->childAt(point);
    if (target == nullptr) target = viewport;
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(viewport, point));
}

// The editor of the cell clicked; fails the test when the cell shows none.
inline TacQueryBuilderSelectListInplaceEdit& CellEditor(TacQueryBuilderSelectListControl& grid, int column, int row) {
    ClickCell(grid, column, row);
    TacQueryBuilderSelectListInplaceEdit* editor = grid.Editor();
    EXPECT_NE(editor, nullptr);
    EXPECT_EQ(editor->Column(), column);
    EXPECT_EQ(editor->Row(), row);
    return *editor;
}

// Types the text over the cell's text in its editor and presses Enter; an empty text deletes the cell's.
inline void EnterCell(TacQueryBuilderSelectListControl& grid, int column, int row, const QString& text) {
    TacQueryBuilderSelectListInplaceEdit& editor = CellEditor(grid, column, row);
    QTest::keyClick(&editor, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty()) QTest::keyClick(&editor, Qt::Key_Delete);
    QTest::keyClicks(&editor, text);
    QTest::keyClick(&editor, Qt::Key_Return);
}

// Types around the text the cell shows, keeping it: the first text before it, the second after it; then presses
// Enter.
inline void EditAroundCell(TacQueryBuilderSelectListControl& grid, int column, int row, const QString& before,
                           const QString& after) {
    TacQueryBuilderSelectListInplaceEdit& editor = CellEditor(grid, column, row);
    QTest::keyClick(&editor, Qt::Key_Home);
    QTest::keyClicks(&editor, before);
    QTest::keyClick(&editor, Qt::Key_End);
    QTest::keyClicks(&editor, after);
    QTest::keyClick(&editor, Qt::Key_Return);
}

} // namespace velmar::test
