/*
 * Turns the builder's own fonts, colours and image names into Qt ones. ApplyFontAndColor combines
 * ToQFont and ToQColor, and both take a fallback for whatever the builder leaves unset.
 * QueryBuilderImages resolves its list name by name through QueryBuilderImage, which tries the key
 * mark, the table of style icons, a path and the desktop theme in that order.
 */
#include "querybuilder/ui/DisplaySettings.h"

#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace velmar {

// Family and size come from the base when empty or not positive, but the four style flags are
// overwritten either way: a bold base turns plain when font.Bold is false.
QFont ToQFont(const TacFont& font, const QFont& base) {
    QFont made = base;
    if (!font.Family.empty()) made.setFamily(QString::fromStdString(font.Family));
    if (font.PointSize > 0) made.setPointSize(font.PointSize);
    made.setBold(font.Bold);
    made.setItalic(font.Italic);
    made.setUnderline(font.Underline);
    made.setStrikeOut(font.StrikeOut);
    return made;
}

namespace {

// The count is part of the type, so adding a name means raising 11 as well.
constexpr std::array<std::pair<std::string_view, QStyle::StandardPixmap>, 11> kStandardImages{{
    {"table", QStyle::SP_FileDialogDetailedView},
    {"view", QStyle::SP_FileDialogContentsView},
    {"procedure", QStyle::SP_CommandLink},
    {"synonym", QStyle::SP_FileLinkIcon},
    {"query", QStyle::SP_FileDialogInfoView},
    {"database", QStyle::SP_DriveHDIcon},
    {"schema", QStyle::SP_DirIcon},
    {"folder", QStyle::SP_DirIcon},
    {"fields", QStyle::SP_FileDialogListView},
    {"field", QStyle::SP_FileIcon},
    {"from", QStyle::SP_DirOpenIcon},
}};

// The key mark the fields lists draw in front of a primary-key field unless told otherwise.
QIcon PrimaryKeyImage() {
    QPixmap pixmap(12, 12);
    // A new pixmap has undefined content, so it is cleared before anything is drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(160, 120, 0), 1.5));
    painter.setBrush(QColor(240, 200, 40));
    painter.drawEllipse(QRectF(0.5, 3.5, 5, 5));
    painter.drawLine(QPointF(5.5, 6), QPointF(11.5, 6));
    painter.drawLine(QPointF(9.5, 6), QPointF(9.5, 9));
    return QIcon(pixmap);
}

} // namespace

QIcon QueryBuilderImage(const std::string& name, const QStyle& style) {
    if (name == "primarykey") return PrimaryKeyImage();
    const auto* standard = std::find_if(kStandardImages.begin(), kStandardImages.end(),
                                        [&name](const auto& image) { return image.first == name; });
    if (standard != kStandardImages.end()) return style.standardIcon(standard->second);
    const QString text = QString::fromStdString(name);
    // Only a leading ":" or "/" marks a path; a relative one such as "icons/key.png" is looked up
    // as a theme name.
    if (text.startsWith(u':') || text.startsWith(u'/')) return QIcon(text);
    return QIcon::fromTheme(text);
}

std::vector<QIcon> QueryBuilderImages(const TacImageList& images, const QStyle& style) {
    std::vector<QIcon> icons;
    icons.reserve(images.size());
    for (const std::string& name : images) icons.push_back(QueryBuilderImage(name, style));
    return icons;
}

QColor ToQColor(TacColor colour, const QColor& fallback) { return colour ? QColor(QRgb(*colour)) : fallback; }

void ApplyFontAndColor(QWidget& widget, const TacFont& font, TacColor background) {
    const QWidget* parent = widget.parentWidget();
    // Font and palette start from the parent's, not the widget's current ones, so repeated calls
    // do not build up and a colour that is no longer set falls back to the parent's.
    widget.setFont(ToQFont(font, parent != nullptr ? parent->font() : QFont()));
    QPalette palette = parent != nullptr ? parent->palette() : QPalette();
    palette.setColor(QPalette::Base, ToQColor(background, palette.color(QPalette::Base)));
    palette.setColor(QPalette::Text, ToQColor(font.Color, palette.color(QPalette::Text)));
    widget.setPalette(palette);
}

} // namespace velmar
