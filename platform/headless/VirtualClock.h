#pragma once
// The headless wall clock: local time that moves only when frames run or a script moves it.
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/Clock.h"

namespace spinville {

class VirtualClock final : public WallClock {
  public:
    explicit VirtualClock(LocalTime start = {}) : now_(start) {}
    LocalTime now() override { return now_; }
    void set(LocalTime t) { now_ = t; }
    void advanceMicros(int64_t micros) { now_.micros += micros; }

  private:
    LocalTime now_;
};

// "YYYY-MM-DD HH:MM:SS" (proleptic Gregorian calendar) to a local time and back; nullopt for a
// text of another shape or a date that does not exist.
std::optional<LocalTime> parseIsoLocalTime(std::string_view text);
std::string formatIsoLocalTime(LocalTime t);

}  // namespace spinville
