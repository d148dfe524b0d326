#pragma once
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

class WallClock {
public:
    virtual ~WallClock() = default;
    virtual LocalTime now() = 0;
};

}  // namespace spinville
