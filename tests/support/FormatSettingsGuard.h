#pragma once

#include "rtl/FormatSettings.h"

namespace velmar::test {

// Puts English (United States) settings in place of the process-wide ones for the life of a test, so
// that results do not depend on the machine's locale.
class FormatSettingsGuard {
public:
    FormatSettingsGuard() : saved_(DefaultFormatSettings()) { DefaultFormatSettings() = FormatSettings{}; }
    ~FormatSettingsGuard() { DefaultFormatSettings() = saved_; }
    FormatSettingsGuard(const FormatSettingsGuard&) = delete;
    FormatSettingsGuard& operator=(const FormatSettingsGuard&) = delete;

private:
    FormatSettings saved_;
};

} // namespace velmar::test
