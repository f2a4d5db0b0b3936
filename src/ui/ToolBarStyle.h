#pragma once

namespace velmar {

// The colour schemes the windows' pagers, panels and buttons are drawn in.
enum TToolBarStyle {
    bsOffice2003Blue,
    bsOffice2003Silver,
    bsOffice2003Olive,
    bsOffice2003Classic,
    bsOffice2007Luna,
    bsOffice2007Obsidian,
    bsWindowsXP,
    bsOffice2007Silver
};

} // namespace velmar
