/*
 * Builds a Qt menu from the builder's menu model and runs the item the user picks. AddItem fills
 * the menu recursively and records which model item each action stands for; Popup uses that record
 * to turn the chosen action back into an item. Run and PopupModelMenu then click it through the
 * builder, which reports errors.
 */
#include "querybuilder/ui/PopupMenuView.h"

#include "querybuilder/PopupMenu.h"
#include "querybuilder/QueryBuilder.h"

namespace velmar {

TacPopupMenuView::TacPopupMenuView(const TacPopupMenu& menu, QWidget* parent) : QMenu(parent) {
    for (int i = 0; i < menu.GetCount(); ++i) AddItem(*this, menu.GetItem(i));
}

const TacMenuItem* TacPopupMenuView::Popup(const QPoint& position) {
    const QAction* chosen = exec(position);
    // Dismissing the menu makes exec return null, which is never a key in the map, so that case
    // also ends in null.
    const auto found = items_.find(chosen);
    return found == items_.end() ? nullptr : found->second;
}

void TacPopupMenuView::Run(TacQueryBuilder& builder, const TacPopupMenu* menu, QWidget* parent,
                           const QPoint& position) {
    if (menu == nullptr || menu->GetCount() == 0) return;
    TacPopupMenuView view(*menu, parent);
    if (const TacMenuItem* chosen = view.Popup(position)) builder.RunReportingErrors([chosen] { chosen->Click(); });
}

void TacPopupMenuView::AddItem(QMenu& menu, const TacMenuItem& item) {
    if (item.IsSeparator()) {
        menu.addSeparator();
        return;
    }
    const QString caption = QString::fromStdU16String(item.Caption);
    // An item with children becomes a submenu and is not recorded, so its own Click is not reached
    // from here; only leaves can be chosen.
    if (!item.Items.empty()) {
        QMenu& submenu = *menu.addMenu(caption);
        submenu.setEnabled(item.Enabled);
        for (const auto& child : item.Items) AddItem(submenu, *child);
        return;
    }
    QAction& action = *menu.addAction(caption);
    action.setEnabled(item.Enabled);
    // Only a checked item is made checkable, so an unchecked one shows no empty box.
    action.setCheckable(item.Checked);
    action.setChecked(item.Checked);
    if (!item.ShortCut.empty()) action.setShortcut(QKeySequence(QString::fromStdU16String(item.ShortCut)));
    if (item.Default) {
        QFont font = action.font();
        font.setBold(true);
        action.setFont(font);
    }
    // Leaves of nested submenus land in this same map, as the recursion stays on one view. It
    // holds plain pointers, so the model's items must outlive the view.
    items_[&action] = &item;
}

void PopupModelMenu(TacQueryBuilder& builder, TacPopupMenu* menu, QWidget* parent, const QPoint& position) {
    if (menu == nullptr || menu->GetCount() == 0) return;
    TacPopupMenuView view(*menu, parent);
    if (const TacMenuItem* chosen = view.Popup(position)) builder.RunReportingErrors([chosen] { chosen->Click(); });
}

} // namespace velmar
