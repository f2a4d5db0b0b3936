#pragma once

#include "querybuilder/Controls.h"
#include "querybuilder/LinkPainter.h"

#include <QWidget>

#include <array>

namespace velmar {

class TacLink;
class TacPopupMenu;
class TacQueryBuilderDataSourceControl;

// The line of a link between the field rows of two datasource windows on the same parent. The control covers
// the box between the windows but takes the mouse only within 6 pixels of the line; elsewhere clicks reach
// what lies beneath.
class TacQueryBuilderLinkControl : public QWidget, public TControl, public IacControl, public IacLinkControl {
public:
    TacQueryBuilderLinkControl(TacLink& link, QWidget* parent);

    TacLink& Link() const { return link_; }
    // In the control's own coordinates: on the left window's edge, 16 pixels out from it, 16 pixels out from
    // the right window's edge, on that edge.
    const std::array<QPoint, 4>& Points() const { return points_; }
    bool LeftEndOnRight() const { return leftEndOnRight_; }
    bool RightEndOnRight() const { return rightEndOnRight_; }
    // The builder's painter, or the default one when the builder has none.
    const TacQueryBuilderLinkPainter& Painter() const;
    // The link's menu in the builder's shared popup menu.
    TacPopupMenu* GetPopupMenu();
    void ShowPopupMenu(const QPoint& position);
    void ToggleLeftOuter();
    void ToggleRightOuter();

    void SetVisible(bool visible) override;
    void RemoveFromParent() override;
    void MarkDestroying() override;
    void UpdateControl(TacQueryBuilderControlOwner& object) override;
    void Recalculate() override;
    void Repaint() override { update(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The window of the datasource, when both stand, are shown and are not going.
    TacQueryBuilderDataSourceControl* WindowOf(TacQueryBuilderControlOwner* datasource) const;
    // The area within 6 pixels of the line and the marks drawn at its ends and middle.
    QRegion HitRegion() const;

    TacLink& link_;
    std::array<QPoint, 4> points_{};
    bool leftEndOnRight_ = true;
    bool rightEndOnRight_ = false;
    bool destroying_ = false;
};

} // namespace velmar
