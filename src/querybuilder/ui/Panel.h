#pragma once

#include "querybuilder/DisplaySettings.h"

#include <QFrame>

namespace velmar {

// A panel with a border of BorderWidth pixels inside its edge, which can be switched off side by side: the
// client area reaches the edge on a side whose border is off.
class TacPanel : public QFrame {
public:
    explicit TacPanel(QWidget* parent = nullptr);

    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int value);
    bool LeftBorder() const { return left_; }
    bool RightBorder() const { return right_; }
    void SetLeftBorder(bool value);
    void SetRightBorder(bool value);
    // The area inside the borders, in the panel's coordinates.
    QRect ClientRect() const { return contentsRect(); }
    // The line around the client area that the builder's border style asks for; color is the thin line's.
    void ApplyBorderStyle(TacBorderStyle style, TacColor color);

private:
    void UpdateMargins();

    int borderWidth_ = 0;
    bool left_ = true;
    bool right_ = true;
};

} // namespace velmar
