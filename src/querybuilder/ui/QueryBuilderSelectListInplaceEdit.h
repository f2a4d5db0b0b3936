#pragma once

#include <QComboBox>

class QToolButton;

namespace velmar {

class TacPopupMenu;
class TacQueryBuilderSelectListControl;

// The cell editor of the criteria grid: a text with the cell's drop-down items that completes typed text to
// the first item it begins. The text reaches the row only when the edit ends: Enter, a drop-down choice or
// leaving the cell.
class TacQueryBuilderSelectListInplaceEdit : public QComboBox {
public:
    TacQueryBuilderSelectListInplaceEdit(TacQueryBuilderSelectListControl& grid, int column, int row, QWidget* parent);

    int Column() const { return column_; }
    int Row() const { return row_; }
    // Text and drop-down items from the cell; the user's typing is gone.
    void UpdateContents();
    // Writes the text to the cell and shows it as the row now writes it, all selected.
    void CommitText();
    // Whether the user typed since the text was read from the cell.
    bool Modified() const { return modified_; }
    // Enter commits, Esc undoes the typing, while the list is closed; true when handled.
    bool HandleKey(const QKeyEvent& event);
    // The button of a cell whose edit style has one; hidden elsewhere.
    QToolButton& EditButton() const { return *editButton_; }
    // Writes the text to the cell, then opens the expression builder of the builder's host, the only
    // sub-query of the cell, or a menu of both.
    void EditButtonClick();
    // Hands the cell to the builder's OnCustomExpressionBuilder, when it has one.
    void OpenExpressionBuilder();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool AutoComplete(const QKeyEvent& event);
    // The edit button over the drop-down arrow where the cell has one; no arrow where it has neither.
    void LayOutButtons();
    // The builder's menu for the Expression and criteria cells: Insert Sub-Query and the clipboard commands;
    // null elsewhere.
    TacPopupMenu* BuildContextMenu();
    // Pops the builder's menu up; false when the cell has none.
    bool PopupContextMenu(const QContextMenuEvent& event);
    void InsertSubQueryText();

    TacQueryBuilderSelectListControl& grid_;
    int column_;
    int row_;
    bool modified_ = false;
    QToolButton* editButton_;
};

} // namespace velmar
