#pragma once

#include "sql/LanguageSource.h"

#include <cstdint>
#include <optional>
#include <string>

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
    TacColor Color;
    // The character set a language file names for its texts; DEFAULT_CHARSET for the platform's.
    std::uint8_t Charset = DEFAULT_CHARSET;

    bool operator==(const TacFont&) const = default;
};

// Where the diagram's background picture goes: once at the top left, or repeated over the whole diagram.
enum class TacBkImagePos : std::uint8_t { bkipTopLeft, bkipTile };

// The line around the builder's panes: a sunken border, a flat one, a thin line in the border colour, none.
enum class TacBorderStyle : std::uint8_t { qbbs3D, qbbsFlat, qbbsUltraFlat, qbbsNone };
// The corner of a sub-query's diagram where its union bar stands.
enum class TacUnionNavBarPosition : std::uint8_t { unbTopRight, unbTopLeft, unbBottomRight, unbBottomLeft };
// How the sub-queries' tabs look.
enum class TacTabStyle : std::uint8_t { tsTabs, tsButtons, tsFlatButtons };

} // namespace velmar
