#pragma once

#include <string>

namespace velmar {

// Hands a file name or a URL (mailto:, http:) to the desktop's default program through xdg-open, without
// waiting for it; the mail program or browser shows its own window. Whether it started is not looked at.
void ShellOpen(const std::string& target);

} // namespace velmar
