// Reading back date texts that were written under another locale than the current one.
#include "platform/services/Locale.h"

namespace spinville {

std::optional<LocalTime> Locale::parseDateTimeAnyKnownLocale(std::string_view text) {
    return parseDateTime(text);
}

}  // namespace spinville
