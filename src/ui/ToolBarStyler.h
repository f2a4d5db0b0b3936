#pragma once

#include "ui/ToolBarStyle.h"

#include <QColor>
#include <QString>

namespace velmar {

// One colour scheme as Qt colours and style sheets.
class ToolBarStyler {
public:
    explicit ToolBarStyler(TToolBarStyle style = bsOffice2007Luna) : style_(style) {}

    TToolBarStyle Style() const { return style_; }
    void SetStyle(TToolBarStyle style) { style_ = style; }

    // The colour of the quick-access tool bar, which the windows also give their panels.
    QColor QuickAccessToolBarColor() const;
    // The style sheet of a page control drawn in this scheme.
    QString PagerStyleSheet() const;
    // The style sheet of a panel or button that takes the quick-access colour.
    QString PanelStyleSheet() const;

private:
    TToolBarStyle style_;
};

} // namespace velmar
