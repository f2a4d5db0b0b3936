#include "querybuilder/ui/QueryBuilderSelectListInplaceEdit.h"

#include "querybuilder/PopupMenu.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/QueryBuilderMessages.h"
#include "querybuilder/SelectItem.h"
#include "querybuilder/SelectList.h"
#include "querybuilder/ui/PopupMenuView.h"
#include "querybuilder/ui/QueryBuilderSelectListControl.h"
#include "sql/QBMessages.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace velmar {

TacQueryBuilderSelectListInplaceEdit::TacQueryBuilderSelectListInplaceEdit(TacQueryBuilderSelectListControl& grid,
                                                                           int column, int row, QWidget* parent)
    : QComboBox(parent), grid_(grid), column_(column), row_(row) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setMaxVisibleItems(12);
    setFrame(false);
    connect(this, &QComboBox::activated, this, [this](int) { CommitText(); });
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { modified_ = true; });
}

void TacQueryBuilderSelectListInplaceEdit::UpdateContents() {
    const QString text = QString::fromStdU16String(grid_.GetCellText(column_, row_));
    clear();
    addItems(grid_.GetPickListItems(column_, row_));
    setCurrentIndex(-1);
    setEditText(text);
    lineEdit()->selectAll();
    modified_ = false;
}

void TacQueryBuilderSelectListInplaceEdit::CommitText() {
    grid_.SetCellText(column_, row_, currentText().toStdU16String());
    UpdateContents();
}

bool TacQueryBuilderSelectListInplaceEdit::HandleKey(const QKeyEvent& event) {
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

bool TacQueryBuilderSelectListInplaceEdit::AutoComplete(const QKeyEvent& event) {
    if ((event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) != Qt::NoModifier) return false;
    QLineEdit& edit = *lineEdit();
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
    const QString candidate = (edit.hasSelectedText() ? edit.text().left(edit.selectionStart()) : edit.text()) + typed;
    for (int i = 0; i < count(); ++i) {
        const QString item = itemText(i);
        if (!item.startsWith(candidate, Qt::CaseInsensitive)) continue;
        edit.setText(item);
        edit.setSelection(static_cast<int>(item.size()), static_cast<int>(candidate.size() - item.size()));
        modified_ = true;
        return true;
    }
    return false;
}

void TacQueryBuilderSelectListInplaceEdit::contextMenuEvent(QContextMenuEvent* event) {
    TacPopupMenu* menu = BuildContextMenu();
    if (menu == nullptr) {
        QComboBox::contextMenuEvent(event);
        return;
    }
    const QPoint position =
        event->reason() == QContextMenuEvent::Keyboard ? mapToGlobal(QPoint(0, height())) : event->globalPos();
    TacPopupMenuView view(*menu, this);
    if (const TacMenuItem* chosen = view.Popup(position)) chosen->Click();
}

TacPopupMenu* TacQueryBuilderSelectListInplaceEdit::BuildContextMenu() {
    const TacQueryBuilderSelectListControlColumn kind = grid_.ColumnKind(column_);
    TacSelectItem* item = grid_.GetRowItem(row_);
    if (item == nullptr || (kind != slcExpression && kind != slcConditions)) return nullptr;
    TacQueryBuilder& builder = item->QueryBuilder();
    QLineEdit& edit = *lineEdit();
    const bool selected = edit.hasSelectedText();
    const bool clipboardText = !QGuiApplication::clipboard()->text().isEmpty();
    builder.ClearPopupMenu();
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

void TacQueryBuilderSelectListInplaceEdit::InsertSubQueryText() {
    QLineEdit& edit = *lineEdit();
    const QString text = edit.text();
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
