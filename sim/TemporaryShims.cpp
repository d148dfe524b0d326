/*
 * Formats and parses dates through a pair of ISO helpers, with no locale setting consulted.
 */
#include "sim/TemporaryShims.h"

#include "platform/headless/VirtualClock.h"

namespace spinville {

std::string ShimLocale::formatDateTime(LocalTime t) {
    return formatIsoLocalTime(t);
}

std::optional<LocalTime> ShimLocale::parseDateTime(std::string_view text) {
    return parseIsoLocalTime(text);
}

}  // namespace spinville
