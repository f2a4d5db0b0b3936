/*
 * Edits one cell of the criteria grid in a combo box bound to a fixed column and row. The grid
 * stays the source of truth: UpdateContents loads text, pick list and marking from it, and
 * CommitText writes the text back through SetCellText and reloads. In between, typing, completion
 * and the sub-query insertion change just the line edit and set modified_. The edit button, the
 * double click and the context menu lead to the custom expression builder or to the sub-queries of
 * the cell. The first two write the text to the grid before acting on it, so the row reflects what
 * was typed.
 */
#include "querybuilder/ui/QueryBuilderSelectListInplaceEdit.h"

#include "querybuilder/ExpressionBuilderParams.h"
#include "querybuilder/PopupMenu.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/QueryBuilderMessages.h"
#include "querybuilder/SelectItem.h"
#include "querybuilder/SelectList.h"
#include "querybuilder/ui/PopupMenuView.h"
#include "querybuilder/ui/QueryBuilderControl.h"
#include "querybuilder/ui/QueryBuilderSelectListControl.h"
#include "sql/language/QBMessages.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QColor>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QToolButton>

namespace velmar {

// Sets up the widgets only; the cell's text and list come with UpdateContents. The built-in
// completer is off because AutoComplete does that work, and NoInsert keeps typed text out of the
// list.
TacQueryBuilderSelectListInplaceEdit::TacQueryBuilderSelectListInplaceEdit(TacQueryBuilderSelectListControl& grid,
                                                                           int column, int row, QWidget* parent)
    : QComboBox(parent), grid_(grid), column_(column), row_(row), editButton_(new QToolButton(this)) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setMaxVisibleItems(12);
    setFrame(false);
    // Qt emits activated for a choice by the user but not for setCurrentIndex, so the reload
    // inside CommitText does not commit again.
    connect(this, &QComboBox::activated, this, [this](int) { CommitText(); });
    // textEdited does not fire for setText, which is why the methods that use setText set
    // modified_ themselves.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { modified_ = true; });
    lineEdit()->installEventFilter(this);
    // Drops go to the grid under the editor: fields become rows there, text a new expression row.
    lineEdit()->setAcceptDrops(false);
    // The filled background hides the drop-down arrow when LayOutButtons stretches the text over
    // the whole cell.
    lineEdit()->setAutoFillBackground(true);
    setAcceptDrops(false);
    editButton_->setObjectName("EditButton");
    editButton_->setText(QStringLiteral("..."));
    // A click on the button leaves the keyboard focus in the text.
    editButton_->setFocusPolicy(Qt::NoFocus);
    connect(editButton_, &QToolButton::clicked, this, [this] { EditButtonClick(); });
}

void TacQueryBuilderSelectListInplaceEdit::resizeEvent(QResizeEvent* event) {
    QComboBox::resizeEvent(event);
    // Must follow the base call, which puts the line edit back into its standard place beside the
    // arrow.
    LayOutButtons();
}

void TacQueryBuilderSelectListInplaceEdit::showEvent(QShowEvent* event) {
    QComboBox::showEvent(event);
    LayOutButtons();
}

void TacQueryBuilderSelectListInplaceEdit::LayOutButtons() {
    // Asked from the grid on each layout, as the style belongs to the cell and not to the editor.
    const TacEditStyle style = grid_.GetCellEditStyle(column_, row_);
    // Over the drop-down arrow: a cell with an edit button has no list to drop down.
    editButton_->setGeometry(width() - height(), 0, height(), height());
    editButton_->setVisible(style == TacEditStyle::esEllipsis);
    // A plain text has no button at all: the text covers the arrow.
    if (style == TacEditStyle::esSimple) lineEdit()->setGeometry(rect());
}

bool TacQueryBuilderSelectListInplaceEdit::eventFilter(QObject* watched, QEvent* event) {
    const TacQueryBuilderSelectListControlColumn kind = grid_.ColumnKind(column_);
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonDblClick &&
        (kind == slcExpression || kind == slcConditions) &&
        grid_.SelectList().QueryBuilder().UseCustomExpressionBuilder) {
        // Returning true afterwards keeps the double click from also selecting a word in the line
        // edit.
        OpenExpressionBuilder();
        return true;
    }
    // The text's own menu stays for the cells that have no builder menu.
    if (watched == lineEdit() && event->type() == QEvent::ContextMenu &&
        PopupContextMenu(static_cast<const QContextMenuEvent&>(*event)))
        return true;
    return QComboBox::eventFilter(watched, event);
}

// Commits first, because the sub-queries are looked up from the row's stored expression or
// criterion. Then: no sub-query with a custom builder opens the builder, exactly one without it
// activates that sub-query, and the remaining cases get a menu.
void TacQueryBuilderSelectListInplaceEdit::EditButtonClick() {
    grid_.SetCellText(column_, row_, currentText().toStdU16String());
    const TacQueryBuilderSelectListControlColumn kind = grid_.ColumnKind(column_);
    // Fetched after the write, so that no pointer from before it is used.
    TacSelectItem* item = grid_.GetRowItem(row_);
    if (item == nullptr || (kind != slcExpression && kind != slcConditions)) return;
    TacQueryBuilder& builder = item->QueryBuilder();
    const std::vector<TacSubQuery*> subQueries = grid_.CellSubQueries(column_, row_);
    const bool custom = builder.UseCustomExpressionBuilder;
    if (subQueries.empty() && custom) {
        OpenExpressionBuilder();
        return;
    }
    if (subQueries.size() == 1 && !custom) {
        builder.SetActiveSubQuery(subQueries.front());
        return;
    }
    // The builder has one popup menu that is filled anew for each use; without clearing, the items
    // of the previous use would stay in it.
    builder.ClearPopupMenu();
    if (custom) {
        builder.AddPopupMenuItem(nullptr, MenuCaption(acQBExpressionBuilder), true, false, true,
                                 [this] { OpenExpressionBuilder(); });
        builder.AddPopupMenuItem(nullptr, u"-", true, false, false, {});
    }
    item->AddSubQueryMenuItems(nullptr, subQueries);
    builder.DoValidatePopupMenu(*item, &grid_);
    PopupModelMenu(builder, &builder.PopupMenu(), this, editButton_->mapToGlobal(QPoint(0, editButton_->height())));
}

void TacQueryBuilderSelectListInplaceEdit::OpenExpressionBuilder() {
    TacQueryBuilder& builder = grid_.SelectList().QueryBuilder();
    // Checked before the write, so without a handler the typed text is not committed.
    if (grid_.GetRowItem(row_) == nullptr || !builder.OnCustomExpressionBuilder) return;
    grid_.SetCellText(column_, row_, currentText().toStdU16String());
    TacSelectItem* item = grid_.GetRowItem(row_);
    if (item == nullptr) return;
    int criteriaColumn = 0;
    const TacQueryBuilderSelectListControlColumn kind = grid_.ColumnKind(column_, &criteriaColumn);
    std::vector<std::u16string> items;
    for (const QString& text : grid_.GetPickListItems(column_, row_)) items.push_back(text.toStdU16String());
    // In the coordinates of the builder's window; a grid outside one takes its top-level window.
    QWidget* builderWindow = window();
    for (QWidget* ancestor = parentWidget(); ancestor != nullptr; ancestor = ancestor->parentWidget())
        if (dynamic_cast<TacQueryBuilderControl*>(ancestor) != nullptr) {
            builderWindow = ancestor;
            break;
        }
    // The editor's rectangle as seen from builderWindow: an editor 120 wide and 20 high, standing
    // at 40, 60 there, gives 40, 60, 120, 20.
    const QRect bounds(mapTo(builderWindow, QPoint(0, 0)), size());
    // Criteria cells pass their number among the criteria columns, the others -1. The text is read
    // back from the grid, so the handler gets what the cell shows after the commit.
    const auto params = std::make_shared<TacExpressionBuilderParams>(
        *item, kind == slcConditions ? criteriaColumn : -1, bounds.left(), bounds.top(), bounds.width(),
        bounds.height(), grid_.GetCellText(column_, row_), std::move(items));
    // The handler may cause this editor to be deleted; the pointer then turns null and no member
    // may be touched any more.
    const QPointer<TacQueryBuilderSelectListInplaceEdit> self(this);
    builder.RunReportingErrors([&] { builder.OnCustomExpressionBuilder(builder, params); });
    if (self == nullptr) return;
    UpdateContents();
}

// Discards what is in the line edit and shows the cell as the grid has it now.
void TacQueryBuilderSelectListInplaceEdit::UpdateContents() {
    const QString text = QString::fromStdU16String(grid_.GetCellText(column_, row_));
    clear();
    addItems(grid_.GetPickListItems(column_, row_));
    // Filling an empty combo box selects its first item and copies it into the text, so the index
    // is reset before the cell's own text is set.
    setCurrentIndex(-1);
    setEditText(text);
    // A text the row could not read is marked as in its cell, with why.
    const QModelIndex cell = grid_.model()->index(row_, column_);
    lineEdit()->setToolTip(cell.data(Qt::ToolTipRole).toString());
    // Starts from the combo box's palette, so the colour of an earlier marking goes when the cell
    // is no longer marked.
    QPalette colours = palette();
    if (const QVariant marked = cell.data(Qt::ForegroundRole); marked.isValid())
        colours.setColor(QPalette::Text, marked.value<QColor>());
    lineEdit()->setPalette(colours);
    // With everything selected, the next typed character replaces the old text.
    lineEdit()->selectAll();
    modified_ = false;
    LayOutButtons();
}

// The reload shows what the grid made of the text, which can differ from what was typed.
void TacQueryBuilderSelectListInplaceEdit::CommitText() {
    grid_.SetCellText(column_, row_, currentText().toStdU16String());
    UpdateContents();
}

bool TacQueryBuilderSelectListInplaceEdit::HandleKey(const QKeyEvent& event) {
    // The keypad's Enter carries KeypadModifier, so that one is tolerated. While the list is
    // dropped down, Enter and Escape belong to the list.
    if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || view()->isVisible()) return false;
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: CommitText(); return true;
    case Qt::Key_Escape: UpdateContents(); return true;
    default: return false;
    }
}

void TacQueryBuilderSelectListInplaceEdit::keyPressEvent(QKeyEvent* event) {
    if (count() > 0 && AutoComplete(*event)) return;
    QComboBox::keyPressEvent(event);
}

// Completes typed text to the first list item that begins with it, ignoring case; false leaves the
// key to the combo box.
bool TacQueryBuilderSelectListInplaceEdit::AutoComplete(const QKeyEvent& event) {
    if ((event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) != Qt::NoModifier) return false;
    QLineEdit& edit = *lineEdit();
    // Backspace completes nothing, or the removed tail would come straight back. After a
    // completion it removes the selected tail and leaves the typed part.
    if (event.key() == Qt::Key_Backspace) {
        if (edit.hasSelectedText())
            edit.del();
        else
            edit.backspace();
        modified_ = true;
        return true;
    }
    const QString typed = event.text();
    if (typed.isEmpty() || typed.at(0) < QChar(u' ')) return false;
    // The selected tail is a proposal and does not count as typed: with "Count" shown and "unt"
    // selected, typing "u" gives "Cou".
    const QString candidate = (edit.hasSelectedText() ? edit.text().left(edit.selectionStart()) : edit.text()) + typed;
    for (int i = 0; i < count(); ++i) {
        const QString item = itemText(i);
        if (!item.startsWith(candidate, Qt::CaseInsensitive)) continue;
        edit.setText(item);
        // The negative length selects backwards and leaves the cursor after the typed part. For
        // "co" and the item "Count" it is 2 - 5 = -3: "unt" is selected and the cursor stands at
        // 2.
        edit.setSelection(static_cast<int>(item.size()), static_cast<int>(candidate.size() - item.size()));
        modified_ = true;
        return true;
    }
    // Without a match the combo box inserts the character as usual, so texts outside the list can
    // be typed.
    return false;
}

void TacQueryBuilderSelectListInplaceEdit::contextMenuEvent(QContextMenuEvent* event) {
    if (!PopupContextMenu(*event)) QComboBox::contextMenuEvent(event);
}

// Returns false when the cell has no builder menu, so that both callers fall back to the standard
// handling. A menu asked for by keyboard opens below the editor instead of at the mouse.
bool TacQueryBuilderSelectListInplaceEdit::PopupContextMenu(const QContextMenuEvent& event) {
    TacPopupMenu* menu = BuildContextMenu();
    if (menu == nullptr) return false;
    const QPoint position =
        event.reason() == QContextMenuEvent::Keyboard ? mapToGlobal(QPoint(0, height())) : event.globalPos();
    PopupModelMenu(grid_.SelectList().QueryBuilder(), menu, this, position);
    return true;
}

TacPopupMenu* TacQueryBuilderSelectListInplaceEdit::BuildContextMenu() {
    const TacQueryBuilderSelectListControlColumn kind = grid_.ColumnKind(column_);
    TacSelectItem* item = grid_.GetRowItem(row_);
    if (item == nullptr || (kind != slcExpression && kind != slcConditions)) return nullptr;
    TacQueryBuilder& builder = item->QueryBuilder();
    QLineEdit& edit = *lineEdit();
    // Selection and clipboard are read once, while the menu is built.
    const bool selected = edit.hasSelectedText();
    const bool clipboardText = !QGuiApplication::clipboard()->text().isEmpty();
    builder.ClearPopupMenu();
    if (builder.UseCustomExpressionBuilder)
        builder.AddPopupMenuItem(nullptr, MenuCaption(acQBExpressionBuilder), true, false, true,
                                 [this] { OpenExpressionBuilder(); });
    builder.AddPopupMenuItem(nullptr, MenuCaption(acQBInsertSubQuery), true, false, false,
                             [this] { InsertSubQueryText(); });
    TacMenuItem& editMenu = builder.AddPopupMenuItem(nullptr, MenuCaption(acQBEditSubMenu), true, false, false, {});
    builder.AddPopupMenuItem(&editMenu, MenuCaption(acQBCut), selected, false, false, [&edit] { edit.cut(); });
    builder.AddPopupMenuItem(&editMenu, MenuCaption(acQBCopy), selected, false, false, [&edit] { edit.copy(); });
    builder.AddPopupMenuItem(&editMenu, MenuCaption(acQBPaste), clipboardText, false, false, [&edit] { edit.paste(); });
    builder.AddPopupMenuItem(&editMenu, u"-", true, false, false, {});
    builder.AddPopupMenuItem(&editMenu, MenuCaption(acQBSelectAll), true, false, false, [&edit] { edit.selectAll(); });
    builder.DoValidatePopupMenu(*item, &grid_);
    return &builder.PopupMenu();
}

// Puts a sub-select in place of the selection or at the cursor, in the form the surroundings need.
// Between the brackets of "x In ()" only "Select From" goes in, giving "x In (Select From)";
// elsewhere an expression gets its own brackets and a criterion also the "In".
void TacQueryBuilderSelectListInplaceEdit::InsertSubQueryText() {
    QLineEdit& edit = *lineEdit();
    const QString text = edit.text();
    // Both ends are taken before setText, which drops the selection. With nothing selected, end
    // equals start and no text is replaced.
    const int start = edit.hasSelectedText() ? edit.selectionStart() : edit.cursorPosition();
    const int end = start + static_cast<int>(edit.selectedText().size());
    QString inserted;
    if (start > 0 && text.at(start - 1) == u'(' && end < text.size() && text.at(end) == u')')
        inserted = QStringLiteral("Select From");
    else if (grid_.ColumnKind(column_) == slcExpression)
        inserted = QStringLiteral("(Select From)");
    else
        inserted = QStringLiteral("In (Select From)");
    edit.setText(text.left(start) + inserted + text.mid(end));
    edit.setSelection(start, static_cast<int>(inserted.size()));
    modified_ = true;
}

} // namespace velmar
