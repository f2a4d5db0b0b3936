#pragma once

#include <QColor>
#include <QFont>

namespace velmar {

enum class TacBorderStyle { qbbs3D, qbbsFlat, qbbsUltraFlat, qbbsNone };
enum class TacUnionNavBarPosition { unbTopRight, unbTopLeft, unbBottomRight, unbBottomLeft };
enum class TacTabStyle { tsTabs, tsButtons, tsFlatButtons };

// How the builder's window draws its panes, splitters, tabs and union bars.
struct TacQueryBuilderDisplaySettings {
    TacBorderStyle BorderStyle = TacBorderStyle::qbbs3D;
    QColor BorderColor = Qt::darkBlue;
    int BorderWidth = 0;
    int SplitterHeight = 3;
    int TreeSplitterWidth = 3;
    bool TabHotTrack = false;
    TacTabStyle TabStyle = TacTabStyle::tsTabs;
    // None: the style's own button face.
    QColor SubqueriesTabColor;
    TacUnionNavBarPosition UnionNavBarPos = TacUnionNavBarPosition::unbTopRight;
    bool ColumnsPaneVisible = true;
    // The height of a new criteria-grid pane; 0 for 3/8 of the builder's height.
    int DefColumnsPaneHeight = 0;
    // None: the application's font.
    QFont TreeFont;

    bool operator==(const TacQueryBuilderDisplaySettings&) const = default;
};

} // namespace velmar
