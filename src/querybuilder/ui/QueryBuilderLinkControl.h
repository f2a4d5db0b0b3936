#pragma once

#include "querybuilder/Controls.h"
#include "querybuilder/ui/QueryBuilderLinkPainter.h"

#include <QWidget>

#include <memory>
#include <string>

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
    // In the control's own coordinates.
    const TacQueryBuilderPointArray& Points() const { return points_; }
    bool LeftEndOnRight() const { return leftEndOnRight_; }
    bool RightEndOnRight() const { return rightEndOnRight_; }
    // The painter of the class the builder names.
    const TacQueryBuilderLinkPainter& Painter() const { return *painter_; }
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
    std::unique_ptr<TacQueryBuilderLinkPainter> painter_;
    std::string painterClassName_;
    TacQueryBuilderPointArray points_{};
    bool leftEndOnRight_ = true;
    bool rightEndOnRight_ = false;
    bool destroying_ = false;
};

} // namespace velmar
