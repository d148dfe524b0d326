#include "platform/locale/SystemClock.h"

#include <time.h>

namespace spinville {

LocalTime SystemClock::now() {
    timespec utc{};
    clock_gettime(CLOCK_REALTIME, &utc);
    tm local{};
    localtime_r(&utc.tv_sec, &local);
    // The local fields as if they were UTC: seconds plus the zone's offset at this moment.
    int64_t seconds = static_cast<int64_t>(utc.tv_sec) + local.tm_gmtoff;
    return LocalTime{seconds * 1'000'000 + utc.tv_nsec / 1000};
}

}  // namespace spinville
