#pragma once

#include <string>

namespace velmar {

// The application's title: the caption of its error boxes and its name in the window manager.
inline constexpr const char* ApplicationTitle = "Velmar DataBase Export Utility";

// The folder of the running program file, with its trailing "/".
std::string ProgramFolder();

} // namespace velmar
