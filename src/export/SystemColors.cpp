/*
 * Turns a colour that may stand for a system colour into plain RGB: negative values look up a
 * fixed table, others keep their low 24 bits.
 */
#include "export/SystemColors.h"

namespace velmar {

TColor ColorToRGB(TColor color) {
    if (color >= 0) return color & 0xFFFFFF;
    static constexpr TColor scheme[] = {
        RGB(192, 192, 192), RGB(0, 128, 128),   RGB(0, 0, 128),     RGB(128, 128, 128), RGB(192, 192, 192),
        RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(255, 255, 255),
        RGB(192, 192, 192), RGB(192, 192, 192), RGB(128, 128, 128), RGB(0, 0, 128),     RGB(255, 255, 255),
        RGB(192, 192, 192), RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(192, 192, 192),
        RGB(255, 255, 255), RGB(0, 0, 0),       RGB(223, 223, 223), RGB(0, 0, 0),       RGB(255, 255, 225),
    };
    // The low byte is the index; the table ends at 24, so 25 and above give black.
    const unsigned index = static_cast<unsigned>(color) & 0xFF;
    return index < sizeof scheme / sizeof scheme[0] ? scheme[index] : clBlack;
}

} // namespace velmar
