/*
 * Changes case, compares, trims and splits text byte by byte without a locale: letters other than
 * A-Z and a-z have no case here, so multi-byte UTF-8 characters pass through whole.
 */
#include "rtl/StringUtils.h"

#include <algorithm>
#include <sstream>

namespace velmar {

namespace {

// Without the cast, bytes above 127 would be negative where char is signed and would count as
// blanks.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

} // namespace

std::string UpperCase(const std::string& text) {
    std::string result = text;
    std::transform(result.begin(), result.end(), result.begin(), UpperAscii);
    return result;
}

std::string LowerCase(const std::string& text) {
    std::string result = text;
    std::transform(result.begin(), result.end(), result.begin(), LowerAscii);
    return result;
}

bool SameText(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return UpperAscii(x) == UpperAscii(y); });
}

std::string Trim(const std::string& text) { return TrimLeft(TrimRight(text)); }

std::string TrimLeft(const std::string& text) {
    return std::string(std::find_if_not(text.begin(), text.end(), IsBlank), text.end());
}

std::string TrimRight(const std::string& text) {
    // base() points just past the last byte that is kept; for a text of blanks alone it is
    // begin(), which gives an empty result.
    return std::string(text.begin(), std::find_if_not(text.rbegin(), text.rend(), IsBlank).base());
}

std::vector<std::string> TextLines(const std::string& text) {
    std::istringstream stream(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(stream, line);) {
        // getline has removed the LF; one CR goes with it, so "a\r\r\n" gives "a\r".
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

} // namespace velmar
