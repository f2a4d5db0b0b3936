#pragma once

#include <QWidget>

#include <functional>

namespace velmar {

// A bar that resizes one panel beside it by dragging and can collapse that panel to nothing and give it its
// size back. The parent's layout places the splitter next to its panel; the splitter only sets the panel's
// width (left or right of it) or height (above or below it).
class TacSplitterBase : public QWidget {
public:
    enum class TAlign { Left, Right, Top, Bottom };

    explicit TacSplitterBase(QWidget* parent = nullptr);

    // The splitter stands right of the panel.
    void AttachLeft(QWidget* panel) { Attach(panel, TAlign::Left); }
    // The splitter stands left of the panel.
    void AttachRight(QWidget* panel) { Attach(panel, TAlign::Right); }
    // The splitter stands above the panel.
    void AttachBottom(QWidget* panel) { Attach(panel, TAlign::Bottom); }
    QWidget* Panel() const { return panel_; }
    TAlign Align() const { return align_; }
    bool IsVertical() const { return align_ == TAlign::Left || align_ == TAlign::Right; }

    // The splitter's width beside a panel, its height above or below one.
    void SetThickness(int value);
    int Thickness() const;
    // The size the splitter sets: the panel's width beside it, its height above or below it.
    int PanelSize() const;
    void SetPanelSize(int value);
    // Remembers the panel's size and makes it 0; nothing when it is 0 already.
    void CollapsePanel();
    // A panel of size 0 gets its remembered size back, or 30 when none was remembered.
    void RestorePanel();
    int SavedSize() const { return savedSize_; }

    // Told the panel's new size when a drag of the splitter ends.
    std::function<void(int size)> OnPanelResized;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Attach(QWidget* panel, TAlign align);

    QWidget* panel_ = nullptr;
    TAlign align_ = TAlign::Left;
    int savedSize_ = 0;
    // The mouse position and panel size where a drag started; a negative size while not dragging.
    QPoint dragStart_;
    int dragSize_ = -1;
};

class TacSplitter : public TacSplitterBase {
public:
    using TacSplitterBase::TacSplitterBase;
};

} // namespace velmar
