#pragma once
#include <cmath>
#include <cstdint>

namespace spinville {

// A local wall-clock time: microseconds since 1970-01-01 00:00:00 of the local calendar
// (the fields a person reads off the device clock, no zone attached).
struct LocalTime {
    int64_t micros = 0;
};

// Seconds from `from` to `to`, with fraction.
inline double secondsBetween(LocalTime from, LocalTime to) {
    return static_cast<double>(to.micros - from.micros) / 1e6;
}

// Seconds to whole microseconds, rounded, as game time and the wall clock count them. Saturates
// far beyond any real span (about 292 000 years) instead of overflowing.
inline int64_t microsFromSeconds(double seconds) {
    constexpr double limit = 9.2e18;
    double micros = seconds * 1e6;
    if (!(micros > -limit)) return static_cast<int64_t>(-limit);  // also NaN
    if (micros > limit) return static_cast<int64_t>(limit);
    return std::llround(micros);
}

class WallClock {
  public:
    virtual ~WallClock() = default;
    virtual LocalTime now() = 0;
};

}  // namespace spinville
