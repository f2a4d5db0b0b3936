#pragma once

#include <cmath>
#include <vector>

namespace velmar::bench {

// One measured size and the seconds it took.
struct SizeAndTime {
    double Size;
    double Seconds;
};

// The least-squares slope of log time over log size: 1 is linear, 2 quadratic; NaN for fewer than two points.
inline double GrowthExponent(const std::vector<SizeAndTime>& points) {
    if (points.size() < 2) return NAN;
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const SizeAndTime& p : points) {
        const double x = std::log(p.Size), y = std::log(p.Seconds);
        n += 1;
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

} // namespace velmar::bench
