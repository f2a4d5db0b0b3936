#pragma once

#include "rtl/FormatSettings.h"
#include "rtl/Value.h"

#include <initializer_list>
#include <string>

namespace velmar {

// Format with the class library's directives: %s %d %u %x %e %f %g %n %m %p, width, precision,
// "*" and the index form "%0:s"; "%%" is a percent sign. A bad directive or a mistyped argument raises
// EConvertError ("Format '%s' invalid or incompatible with argument"), a missing one EConvertError
// ("No argument for format '%s'"). %s takes strings, %d %u %x %p integers, %e %f %g %n %m floats,
// currency and dates.
std::string Format(const std::string& format, std::initializer_list<Value> args);
std::string Format(const std::string& format, std::initializer_list<Value> args, const FormatSettings& fs);

} // namespace velmar
