#pragma once

#include "querybuilder/DisplaySettings.h"

#include <QColor>
#include <QFont>

class QWidget;

namespace velmar {

// The builder's font over the base font: what it leaves open stays as the base has it.
QFont ToQFont(const TacFont& font, const QFont& base);
QColor ToQColor(TacColor colour, const QColor& fallback);
// Gives the widget the font, its text the font's colour and its background the colour.
void ApplyFontAndColor(QWidget& widget, const TacFont& font, TacColor background);

} // namespace velmar
