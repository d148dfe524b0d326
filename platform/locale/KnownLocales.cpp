// Reading back date texts that were written under another locale than the current one: the
// player may change the device's language between two launches, and the stored times ("the
// last time the game was open", "when the doubling began") must still read back.
#include "platform/locale/KnownLocales.h"

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/locale/IcuLocale.h"
#include "platform/services/Locale.h"

namespace spinville {

namespace {

// The locales the game is offered in. Their date texts do not read back as another date under
// any other of them (the tests check every pair), so the first one that reads a text wins.
constexpr std::array<std::string_view, 15> kKnownLocaleTags = {
    "en-US", "en-GB", "de-DE", "fr-FR", "es-ES", "it-IT", "pt-BR", "nl-NL",
    "tr-TR", "ru-RU", "pl-PL", "ja-JP", "ko-KR", "zh-CN", "ar-EG"};

// Built on first use only: most launches read their texts with the current locale.
const std::vector<std::unique_ptr<Locale>>& knownLocales() {
    static const std::vector<std::unique_ptr<Locale>> locales = [] {
        std::vector<std::unique_ptr<Locale>> list;
        for (std::string_view tag : knownLocaleTags()) {
            try {
                list.push_back(makeIcuLocale(tag));
            } catch (const UnknownLocale&) {
                // A system without this locale's data reads the others.
            }
        }
        return list;
    }();
    return locales;
}

}  // namespace

std::span<const std::string_view> knownLocaleTags() {
    return kKnownLocaleTags;
}

std::optional<LocalTime> Locale::parseDateTimeAnyKnownLocale(std::string_view text) {
    if (auto t = parseDateTime(text)) return t;
    for (const auto& other : knownLocales())
        if (auto t = other->parseDateTime(text)) return t;
    return std::nullopt;
}

}  // namespace spinville
