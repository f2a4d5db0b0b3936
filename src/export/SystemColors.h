#pragma once

#include "export/Graphics.h"

namespace velmar {

// A colour as plain RGB (0x00BBGGRR): plain colours as they are, system colours by the classic desktop
// scheme (window white, window text black, button face silver, ...).
TColor ColorToRGB(TColor color);

inline int RedOf(TColor rgb) { return rgb & 0xFF; }
inline int GreenOf(TColor rgb) { return rgb >> 8 & 0xFF; }
inline int BlueOf(TColor rgb) { return rgb >> 16 & 0xFF; }

} // namespace velmar
