#pragma once

#include <string>
#include <vector>

namespace velmar {

// ASCII-only case changes and trimming as the class library does them (bytes above 127 untouched).
std::string UpperCase(const std::string& text);
std::string LowerCase(const std::string& text);
bool SameText(const std::string& a, const std::string& b);
std::string Trim(const std::string& text);
std::string TrimLeft(const std::string& text);
std::string TrimRight(const std::string& text);
// The lines of a text, without their CR LF or LF ends; a last line without an end counts.
std::vector<std::string> TextLines(const std::string& text);

} // namespace velmar
