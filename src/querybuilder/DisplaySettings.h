#pragma once

#include "sql/language/LanguageSource.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmar {

// A colour as 0xRRGGBB; none stands for the platform's colour of the place it paints.
using TacColor = std::optional<std::uint32_t>;

// A font of the builder's display settings; an empty family or a size of 0 keeps the platform's.
struct TacFont {
    std::string Family;
    int PointSize = 0;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    TacColor Color;
    // The character set a language file names for its texts; DEFAULT_CHARSET for the platform's.
    std::uint8_t Charset = DEFAULT_CHARSET;

    bool operator==(const TacFont&) const = default;
};

// The styles an option gives the font it applies to, in place of the font's own.
struct TacFontStyles {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;

    bool operator==(const TacFontStyles&) const = default;
};

inline constexpr TacFontStyles FontStyles(bool bold, bool italic = false, bool underline = false,
                                          bool strikeOut = false) {
    TacFontStyles styles;
    styles.Bold = bold;
    styles.Italic = italic;
    styles.Underline = underline;
    styles.StrikeOut = strikeOut;
    return styles;
}

// The font with the styles, and with the colour unless that is none (the font keeps its own colour then).
inline TacFont WithStyles(TacFont font, TacFontStyles styles, TacColor colour) {
    font.Bold = styles.Bold;
    font.Italic = styles.Italic;
    font.Underline = styles.Underline;
    font.StrikeOut = styles.StrikeOut;
    if (colour) font.Color = colour;
    return font;
}

// The images of an option group by name, in index order: the views draw each name as one of the program's icons.
// An empty list stands for none.
using TacImageList = std::vector<std::string>;

// The name of the image at the index; null for -1 or any other index outside the list.
inline const std::string* ImageAt(const TacImageList& images, int index) {
    return index >= 0 && index < static_cast<int>(images.size()) ? &images[static_cast<std::size_t>(index)] : nullptr;
}

// How an image list is stored with the options: the names, each ended by a semicolon.
inline std::string ImageListText(const TacImageList& images) {
    std::string text;
    for (const std::string& name : images) text += name + ';';
    return text;
}
inline TacImageList ImageListFromText(const std::string& text) {
    TacImageList images;
    for (std::size_t start = 0, end = 0; (end = text.find(';', start)) != std::string::npos; start = end + 1)
        images.push_back(text.substr(start, end - start));
    return images;
}

// Where the diagram's background picture goes: once at the top left, or repeated over the whole diagram.
enum class TacBkImagePos : std::uint8_t { bkipTopLeft, bkipTile };
// How far the diagram's background picture is toned: not at all, lightly, darkly. Kept with the builder's
// settings; the diagram draws the picture as it is.
enum class TacBkImageDarkness : std::uint8_t { bgidWhite, bgidLight, bgidDark };

// The line around the builder's panes: a sunken border, a flat one, a thin line in the border colour, none.
enum class TacBorderStyle : std::uint8_t { qbbs3D, qbbsFlat, qbbsUltraFlat, qbbsNone };
// The corner of a sub-query's diagram where its union bar stands.
enum class TacUnionNavBarPosition : std::uint8_t { unbTopRight, unbTopLeft, unbBottomRight, unbBottomLeft };
// How the sub-queries' tabs look.
enum class TacTabStyle : std::uint8_t { tsTabs, tsButtons, tsFlatButtons };

} // namespace velmar
