#pragma once

namespace velmar {

// The application's title: the caption of its error boxes and its name in the window manager.
inline constexpr const char* ApplicationTitle = "Velmar DataBase Export Utility";

} // namespace velmar
