#pragma once
// The locales whose date texts the game reads back, whatever the device's current locale
// (Locale::parseDateTimeAnyKnownLocale).
#include <span>
#include <string_view>

namespace spinville {

std::span<const std::string_view> knownLocaleTags();

}  // namespace spinville
