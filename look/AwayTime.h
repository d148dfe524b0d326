#pragma once
// How long the player was away, for the offline box beside what it credits: from the moment
// the game recorded at its last pause (the same record the credit counts from) to the launch.
#include <optional>
#include <string>

#include "platform/services/Clock.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Locale.h"

namespace spinville::look {

// The seconds since the recorded last pause; nullopt when none is recorded or readable.
std::optional<double> secondsAway(KeyValueStore& store, Locale& locale, LocalTime now);

// "You were away 3 h 12 min", "... 45 s", "... 2 days 4 h".
std::string awayText(double seconds);

}  // namespace spinville::look
