#pragma once

#include "querybuilder/Controls.h"
#include "querybuilder/UnionBarDragDrop.h"

#include <QPoint>

#include <optional>

class QMouseEvent;
class QWidget;

namespace velmar {

class TacUnionNavBar;

// What the draggable controls of a union bar (buttons and brackets) share: they leave the bar when released,
// start a drag when the left button moves more than 4 pixels from where it was pressed, and take drops.
class TacUnionBarControl : public TControl {
public:
    TacUnionBarControl(QWidget& widget, TacUnionBarPlace place);

    const TacUnionBarPlace& Place() const { return place_; }
    bool IsDestroying() const { return destroying_; }
    TacUnionNavBar* Bar() const;

    void SetVisible(bool visible) override;
    void RemoveFromParent() override;
    void MarkDestroying() override { destroying_ = true; }

protected:
    // The press point while the left button is down.
    void RememberPress(const QMouseEvent& event);
    void ForgetPress() { pressed_.reset(); }
    // Starts the drag once the mouse has moved far enough; true when it did.
    bool DragOnMove(const QMouseEvent& event);

private:
    QWidget& widget_;
    TacUnionBarPlace place_;
    std::optional<QPoint> pressed_;
    bool destroying_ = false;
};

} // namespace velmar
