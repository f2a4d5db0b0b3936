#pragma once

#include <optional>

namespace velmar {

struct ControlSize {
    int Width = 0;
    int Height = 0;
    bool operator==(const ControlSize&) const = default;
};

// The sizes the main window's large controls start with for the width of the screen: the window opens
// large enough to give them these sizes (as far as the screen holds it), and the controls, which fill their
// pages, follow the window from then on. A control left empty asks for no size of its own.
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
