/*
 * Matches the player's languages against the known tags, comparing lowered copies but returning
 * the tag in its known spelling.
 */
#include "platform/locale/BrowserLocale.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/locale/KnownLocales.h"

namespace spinville {

namespace {

std::string lowered(std::string_view tag) {
    std::string s(tag);
    // The cast matters because std::tolower is undefined for negative char values.
    for (char& c : s)
        c = c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string languageOf(std::string_view tag) {
    std::string s = lowered(tag);
    return s.substr(0, s.find('-'));
}

}  // namespace

std::string chooseLocaleTag(const std::vector<std::string>& languages) {
    auto known = knownLocaleTags();
    // Each language tries both passes before the next one, so an earlier language-only match beats
    // a later exact one.
    for (const std::string& wanted : languages) {
        if (wanted.empty()) continue;
        for (std::string_view tag : known)
            if (lowered(tag) == lowered(wanted)) return std::string(tag);
        for (std::string_view tag : known)
            if (languageOf(tag) == languageOf(wanted)) return std::string(tag);
    }
    return "en-US";
}

}  // namespace spinville
