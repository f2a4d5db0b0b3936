/*
 * Keeps a panel's contents away from its edges by a border width and draws the frame line the
 * builder's settings ask for. The border setters all end in UpdateMargins, which recomputes the
 * margins from the three stored values.
 */
#include "querybuilder/ui/Panel.h"

#include "querybuilder/ui/DisplaySettings.h"

#include <algorithm>

namespace velmar {

TacPanel::TacPanel(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
}

void TacPanel::SetBorderWidth(int value) {
    // A negative width counts as no border.
    borderWidth_ = std::max(value, 0);
    UpdateMargins();
}

void TacPanel::SetLeftBorder(bool value) {
    left_ = value;
    UpdateMargins();
}

void TacPanel::SetRightBorder(bool value) {
    right_ = value;
    UpdateMargins();
}

void TacPanel::UpdateMargins() {
    // Only left and right can be switched off. With a width of 6 and the left side off, the
    // margins are 0, 6, 6, 6.
    setContentsMargins(left_ ? borderWidth_ : 0, borderWidth_, right_ ? borderWidth_ : 0, borderWidth_);
    update();
}

void TacPanel::ApplyBorderStyle(TacBorderStyle style, TacColor color) {
    QPalette colours = palette();
    switch (style) {
    case TacBorderStyle::qbbs3D: setFrameStyle(QFrame::StyledPanel | QFrame::Sunken); break;
    case TacBorderStyle::qbbsFlat:
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(1);
        break;
    case TacBorderStyle::qbbsUltraFlat:
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
        // A plain box frame is drawn in the WindowText colour, so the line's colour is set there,
        // dark blue if none is given.
        colours.setColor(QPalette::WindowText, ToQColor(color, Qt::darkBlue));
        break;
    case TacBorderStyle::qbbsNone: setFrameStyle(QFrame::NoFrame); break;
    }
    setPalette(colours);
}

} // namespace velmar
