/*
 * Formats the current local time to the second, so two calls within one second return the same
 * stamp.
 */
#include "platform/core/DateStamp.h"

#include <ctime>

namespace spinville {

std::string dateStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d-%H%M%S", &local);
    return text;
}

}  // namespace spinville
