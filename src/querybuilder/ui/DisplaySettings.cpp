#include "querybuilder/ui/DisplaySettings.h"

#include <QPalette>
#include <QWidget>

namespace velmar {

QFont ToQFont(const TacFont& font, const QFont& base) {
    QFont made = base;
    if (!font.Family.empty()) made.setFamily(QString::fromStdString(font.Family));
    if (font.PointSize > 0) made.setPointSize(font.PointSize);
    made.setBold(font.Bold);
    made.setItalic(font.Italic);
    made.setUnderline(font.Underline);
    return made;
}

QColor ToQColor(TacColor colour, const QColor& fallback) { return colour ? QColor(QRgb(*colour)) : fallback; }

void ApplyFontAndColor(QWidget& widget, const TacFont& font, TacColor background) {
    const QWidget* parent = widget.parentWidget();
    widget.setFont(ToQFont(font, parent != nullptr ? parent->font() : QFont()));
    QPalette palette = parent != nullptr ? parent->palette() : QPalette();
    palette.setColor(QPalette::Base, ToQColor(background, palette.color(QPalette::Base)));
    palette.setColor(QPalette::Text, ToQColor(font.Color, palette.color(QPalette::Text)));
    widget.setPalette(palette);
}

} // namespace velmar
