#pragma once

#include <QLabel>

#include <functional>

namespace velmar {

// A label that runs an action when the left mouse button is released over it, drawn with a hand cursor.
class ClickLabel : public QLabel {
public:
    explicit ClickLabel(const QString& text, QWidget* parent = nullptr);
    void SetOnClick(std::function<void()> onClick) { onClick_ = std::move(onClick); }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> onClick_;
};

} // namespace velmar
