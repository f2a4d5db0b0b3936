#pragma once

#include <optional>

namespace velmar {

struct ControlSize {
    int Width = 0;
    int Height = 0;
    bool operator==(const ControlSize&) const = default;
};

// The sizes the main window gives its large controls for the width of the screen. A control left empty
// keeps the size of the window's own layout.
struct TMDIFormLayout {
    std::optional<ControlSize> Grid;
    std::optional<ControlSize> QueryBuilder;
    std::optional<ControlSize> EditSQL;
    std::optional<ControlSize> PanelGrid;
    std::optional<ControlSize> DBGrid1;
    std::optional<int> DBGrid1FirstColumnWidth;

    // Wide screens (800 pixels or more) get the large grid and builder; narrow ones (800 or less) get the
    // small block, which at exactly 800 is applied after the large one and so wins where both set a size.
    static TMDIFormLayout ForScreenWidth(int screenWidth);
};

} // namespace velmar
