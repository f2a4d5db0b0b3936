#pragma once

#include <QMenu>

#include <unordered_map>

namespace velmar {

class TacPopupMenu;
class TacQueryBuilder;
struct TacMenuItem;

// The builder's shared popup menu as a Qt menu. The chosen item is handed back rather than run from inside
// the menu's event loop, so that its handler runs once the menu is gone and its errors can be caught.
class TacPopupMenuView : public QMenu {
public:
    TacPopupMenuView(const TacPopupMenu& menu, QWidget* parent);

    // Shows the menu at the point (global coordinates); null when nothing was chosen.
    const TacMenuItem* Popup(const QPoint& position);
    // Shows the menu, when it has items, and runs the chosen item, its error shown by the builder.
    static void Run(TacQueryBuilder& builder, const TacPopupMenu* menu, QWidget* parent, const QPoint& position);

private:
    void AddItem(QMenu& menu, const TacMenuItem& item);

    std::unordered_map<const QAction*, const TacMenuItem*> items_;
};

// Shows a model object's menu (none or an empty one shows nothing) at the point (global coordinates) and
// runs the chosen item once the menu is gone, its error shown by the builder.
void PopupModelMenu(TacQueryBuilder& builder, TacPopupMenu* menu, QWidget* parent, const QPoint& position);

} // namespace velmar
