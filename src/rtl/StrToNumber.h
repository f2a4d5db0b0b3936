#pragma once

#include "rtl/FormatSettings.h"

#include <cstdint>
#include <string>

namespace velmar {

// Text to number. Errors: "'%s' is not a valid integer value", "'%s' is not a valid floating point value".
std::int32_t StrToInt(const std::string& text);
std::int64_t StrToInt64(const std::string& text);
std::int32_t StrToIntDef(const std::string& text, std::int32_t fallback);
bool TryStrToInt(const std::string& text, std::int32_t& value);
bool TryStrToInt64(const std::string& text, std::int64_t& value);
double StrToFloat(const std::string& text);
double StrToFloat(const std::string& text, const FormatSettings& fs);
bool TryStrToFloat(const std::string& text, double& value, const FormatSettings& fs);
std::string IntToStr(std::int64_t value);

} // namespace velmar
