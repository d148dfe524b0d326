#pragma once
// The device locale through ICU: date texts ("12/17/2026 3:15:03 PM" in en-US) and the decimal
// mark.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/services/Locale.h"

namespace spinville {

struct UnknownLocale : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

// The locale of a BCP 47 tag ("en-US", "de-DE", "ar-EG"; "de_DE" is taken too). Throws
// UnknownLocale for a malformed tag or a language without locale data.
std::unique_ptr<Locale> makeIcuLocale(std::string_view tag);

bool isKnownLocaleTag(std::string_view tag);

// The system's locale as a tag, from LC_ALL, LC_MESSAGES or LANG (the first one set):
// "de_DE.UTF-8" gives "de-DE". "en-US" when none is set, for "C" and "POSIX", and when the system
// names a locale without data.
std::string systemLocaleTag();

}  // namespace spinville
