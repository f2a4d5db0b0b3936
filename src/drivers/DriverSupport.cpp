#include "drivers/DriverSupport.h"

#include "rtl/SysUtils.h"

#include <cmath>

namespace velmar {

std::string ZPropertyValue(const std::vector<std::string>& properties, const std::string& name,
                           const std::string& fallback)
{
    for (const std::string& line : properties) {
        const auto equals = line.find('=');
        if (equals != std::string::npos && SameText(Trim(line.substr(0, equals)), name))
            return line.substr(equals + 1);
    }
    return fallback;
}

int ZPropertySeconds(const std::vector<std::string>& properties, const std::string& name, int fallback)
{
    std::int32_t seconds = 0;
    if (TryStrToInt(Trim(ZPropertyValue(properties, name)), seconds) && seconds > 0) return seconds;
    return fallback;
}

TDateTime ZEncodeDateTime(int year, int month, int day, std::int64_t timeTicks)
{
    TDateTime date = 0;
    if (!TryEncodeDate(year, month, day, date)) date = 0;
    const double time = static_cast<double>(timeTicks) / static_cast<double>(ZTicksPerDay);
    return date < 0 ? date - time : date + time;
}

void ZDecodeDateTime(TDateTime value, int& year, int& month, int& day, std::int64_t& timeTicks)
{
    double whole = std::trunc(value);
    timeTicks = std::llround(std::fabs(value - whole) * static_cast<double>(ZTicksPerDay));
    // Keep the time on millisecond steps, as the runtime's date-times carry no finer time.
    timeTicks = (timeTicks + 5) / 10 * 10;
    if (timeTicks >= ZTicksPerDay) {
        timeTicks -= ZTicksPerDay;
        whole += 1;
    }
    DecodeDate(whole, year, month, day);
}

} // namespace velmar
