#pragma once
// The device's wall clock: the local date and time now, in the system's time zone.
#include "platform/services/Clock.h"

namespace spinville {

class SystemClock final : public WallClock {
  public:
    LocalTime now() override;
};

}  // namespace spinville
