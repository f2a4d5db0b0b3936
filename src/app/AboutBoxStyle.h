#pragma once

#include "ui/ToolBarStyle.h"

#include <optional>
#include <string_view>

namespace velmar {

// The about box's settings file, in the program's folder: section "styler", key "Window".
inline constexpr const char* AboutBoxSettingsFile = "VelmarmailX.ini";

// The style a name of the settings file stands for ("psOffice2007Luna" and so on, case matters);
// nothing for any other text.
std::optional<TToolBarStyle> ToolBarStyleFromName(std::string_view name);

// The style the about box takes for a "Window" value: the named style, or Office 2007 Luna when the
// value is empty or names no style.
TToolBarStyle AboutBoxStyle(std::string_view windowValue);

} // namespace velmar
