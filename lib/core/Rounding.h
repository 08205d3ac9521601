#pragma once

#include <cmath>
#include <cstdint>

namespace mosak {

// Floating point to integer conversions take the nearest integer, halves going
// to the even neighbour (2.5 -> 2, 3.5 -> 4), whatever the FPU rounding mode.
inline double RoundHalfEven(double value)
{
    const double lower = std::floor(value);
    const double fraction = value - lower;
    if (fraction > 0.5)
        return lower + 1.0;
    if (fraction < 0.5)
        return lower;
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

inline int32_t RoundToInt32(double value)
{
    return static_cast<int32_t>(RoundHalfEven(value));
}

} // namespace mosak
