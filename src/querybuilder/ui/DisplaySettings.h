#pragma once

#include "querybuilder/DisplaySettings.h"

#include <QColor>
#include <QFont>
#include <QIcon>

#include <string>

class QStyle;
class QWidget;

namespace velmar {

// The builder's font over the base font: what it leaves open stays as the base has it.
QFont ToQFont(const TacFont& font, const QFont& base);
QColor ToQColor(TacColor colour, const QColor& fallback);
// Gives the widget the font, its text the font's colour and its background the colour.
void ApplyFontAndColor(QWidget& widget, const TacFont& font, TacColor background);
// The icon an option group's image list names: one of the builder's own names (table, view, procedure,
// synonym, query, database, schema, folder, fields, field, from) drawn from the style's standard icons, the key
// mark (primarykey), a resource or file path (starting with ":" or "/"), or else an icon of the desktop's theme.
QIcon QueryBuilderImage(const std::string& name, const QStyle& style);
// The icons of a whole image list, in its order.
std::vector<QIcon> QueryBuilderImages(const TacImageList& images, const QStyle& style);

} // namespace velmar
