#include "querybuilder/ui/QueryBuilderSelectListInplaceEdit.h"

#include "querybuilder/ui/QueryBuilderSelectListControl.h"

#include <QAbstractItemView>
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

} // namespace velmar
