#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/Clock.h"

namespace spinville {

// The device locale's date texts and decimal mark.
class Locale {
  public:
    virtual ~Locale() = default;

    // The local time as the locale's general date-and-time text: short date, a blank, the time
    // to the second, no zone ("12/17/2026 3:15:03 PM" in en-US).
    virtual std::string formatDateTime(LocalTime t) = 0;

    // Parses such a text strictly with the same locale's rules; nullopt when it does not parse
    // or leaves characters over. Never a wrong date.
    virtual std::optional<LocalTime> parseDateTime(std::string_view text) = 0;

    // The decimal mark of the locale ("." in en-US, "," in de-DE).
    virtual std::string decimalMark() = 0;

    // Parses a date text the game wrote, also when the device's locale has changed since:
    // this locale's rules first, then those of every other locale the game knows. Nullopt
    // when none of them reads the whole text.
    std::optional<LocalTime> parseDateTimeAnyKnownLocale(std::string_view text);
};

}  // namespace spinville
