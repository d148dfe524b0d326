/*
 * Measures the time since the recorded pause and words it in its two largest units, or one below
 * an hour, dropping the remainder.
 */
#include "look/AwayTime.h"

#include <cstdint>

#include "offline/OfflineDeneme.h"

namespace spinville::look {

std::optional<double> secondsAway(KeyValueStore& store, Locale& locale, LocalTime now) {
    if (!store.hasKey(OfflineDeneme::kLastLoginKey)) return std::nullopt;
    std::optional<LocalTime> last =
        locale.parseDateTimeAnyKnownLocale(store.getString(OfflineDeneme::kLastLoginKey, ""));
    if (!last) return std::nullopt;
    // A clock set back shows no time away, as the credit counts none.
    return now.micros > last->micros ? static_cast<double>(now.micros - last->micros) / 1e6 : 0.0;
}

std::string awayText(double seconds) {
    // Negative values and NaN both fail the comparison and count as zero.
    const int64_t s = seconds > 0 ? static_cast<int64_t>(seconds) : 0;
    // Whole divisions round down: 187500 s is 3125 min, 52 h, 2 days, and 52 % 24 leaves "2 days 4
    // h".
    const int64_t minutes = s / 60, hours = minutes / 60, days = hours / 24;
    std::string text;
    if (days > 0)
        text = std::to_string(days) + (days == 1 ? " day " : " days ") +
               std::to_string(hours % 24) + " h";
    else if (hours > 0)
        text = std::to_string(hours) + " h " + std::to_string(minutes % 60) + " min";
    else if (minutes > 0)
        text = std::to_string(minutes) + " min";
    else
        text = std::to_string(s) + " s";
    return "You were away " + text;
}

}  // namespace spinville::look
