/*
 * Colours the tab bar through its palette and finds the tab under a point.
 */
#include "querybuilder/ui/PageControlBase.h"

#include <QStyle>
#include <QTabBar>

namespace velmar {

TacPageControlBase::TacPageControlBase(QWidget* parent) : QTabWidget(parent) {}

void TacPageControlBase::SetTabColor(const QColor& color) {
    // The stored colour starts out invalid, so a first call with an invalid colour changes
    // nothing.
    if (color == tabColor_) return;
    tabColor_ = color;
    QPalette colours = tabBar()->palette();
    const QPalette standard = tabBar()->style()->standardPalette();
    // An invalid colour means none, and the style's standard colour is put back.
    colours.setColor(QPalette::Button, color.isValid() ? color : standard.color(QPalette::Button));
    colours.setColor(QPalette::Window, color.isValid() ? color : standard.color(QPalette::Window));
    tabBar()->setPalette(colours);
    tabBar()->update();
}

int TacPageControlBase::IndexOfTabAt(const QPoint& point) const {
    // Tab rectangles are in the tab bar's coordinates, so the point is converted first.
    const QPoint onBar = tabBar()->mapFrom(this, point);
    for (int i = 0; i < count(); ++i)
        if (tabBar()->tabRect(i).contains(onBar)) return i;
    return -1;
}

} // namespace velmar
