#pragma once

#include <cstdint>
#include <string>

namespace velmar {

// Colours as the class library stores them: 0x00BBGGRR for plain colours; values with the top bit set
// name a system colour (its index in the low byte).
using TColor = std::int32_t;

constexpr TColor RGB(int r, int g, int b) { return r | (g << 8) | (b << 16); }

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clWindow = static_cast<TColor>(0x80000005u);
constexpr TColor clWindowText = static_cast<TColor>(0x80000008u);
constexpr TColor cl3DLight = static_cast<TColor>(0x80000016u);

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// A logical font: writers that draw or name fonts branch on the face name.
struct TFont {
    std::string Name = "MS Sans Serif";
    int Size = 8;
    unsigned Style = 0; // TFontStyle bits
    TColor Color = clWindowText;

    bool operator==(const TFont&) const = default;
};

} // namespace velmar
