#pragma once

#include <QColor>
#include <QTabWidget>

namespace velmar {

// A page control whose tabs take a colour of their own.
class TacPageControlBase : public QTabWidget {
public:
    explicit TacPageControlBase(QWidget* parent = nullptr);

    QColor TabColor() const { return tabColor_; }
    // None gives the tabs the style's own colour back.
    void SetTabColor(const QColor& color);
    // The page whose tab holds the point (in the page control's coordinates); -1 when no tab does.
    int IndexOfTabAt(const QPoint& point) const;
    // What the builder adds to the border of its tree panes so that they line up with the pages.
    static constexpr int GetContentMargin() { return 4; }

private:
    QColor tabColor_;
};

} // namespace velmar
