#include "savecode/SaveContents.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "ads/rewardKatla.h"
#include "display/AmountFormat.h"
#include "offline/OfflineDeneme.h"
#include "platform/store/StoredValue.h"
#include "state/GameData.h"

namespace spinville {

namespace {

constexpr int32_t kMostHamsters = 3;  // on a wheel of the highest tier

// The type the game reads and writes under `key`, or nullopt for a key the game does not use.
std::optional<StoredValue::Type> gameTypeOf(std::string_view key) {
    if (key == OfflineDeneme::kLastLoginKey || key == rewardKatla::kKatlandiKey)
        return StoredValue::Type::Text;
    for (const PropertyInfo& p : GameData::properties())
        if (p.key == key) return p.isFloat ? StoredValue::Type::Float : StoredValue::Type::Int;
    return std::nullopt;
}

const StoredValue* find(const std::vector<StoredEntry>& entries, std::string_view key,
                        StoredValue::Type type) {
    auto it = std::find_if(entries.begin(), entries.end(),
                           [&](const StoredEntry& e) { return e.first == key; });
    if (it == entries.end() || it->second.type != type) return nullptr;
    return &it->second;
}

// A count as the game can hold it: no fewer than none, no more than there is room for.
int32_t countOf(const std::vector<StoredEntry>& entries, const Property<int32_t>& p, int32_t most) {
    const StoredValue* v = find(entries, p.key(), StoredValue::Type::Int);
    return std::clamp(v ? v->intValue : p.defaultValue(), 0, most);
}

// An amount as the game reads it: one that is infinite or not a number reads as its default.
float amountOf(const std::vector<StoredEntry>& entries, const Property<float>& p) {
    const StoredValue* v = find(entries, p.key(), StoredValue::Type::Float);
    return v && std::isfinite(v->floatValue) ? v->floatValue : p.defaultValue();
}

std::string counted(int32_t n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

}  // namespace

std::string checkTypesForGame(const std::vector<StoredEntry>& entries) {
    for (const auto& [key, value] : entries) {
        std::optional<StoredValue::Type> wanted = gameTypeOf(key);
        if (!wanted || *wanted == value.type) continue;
        auto article = [](StoredValue::Type t) {
            return t == StoredValue::Type::Int ? "an " : "a ";
        };
        return "This save code holds " + std::string(article(value.type)) +
               std::string(storedTypeName(value.type)) + " under \"" + key +
               "\", where the game keeps " + article(*wanted) +
               std::string(storedTypeName(*wanted)) + ".";
    }
    return {};
}

SaveSummary summarize(const std::vector<StoredEntry>& entries) {
    SaveSummary s;
    s.parcels = countOf(entries, GameData::Parsel, kBuildingCount);
    s.wheels = countOf(entries, GameData::Carksatildi, kWheelSlotCount);
    s.hamsters = countOf(entries, GameData::HamsterSayisi, kWheelSlotCount * kMostHamsters);
    s.coins = formatAmount(amountOf(entries, GameData::Coins), 0.0f, Ladder::Full, false);
    return s;
}

std::string describe(const SaveSummary& s) {
    return counted(s.parcels, "parcel", "parcels") + ", " + counted(s.wheels, "wheel", "wheels") +
           ", " + counted(s.hamsters, "hamster", "hamsters") + " and " + s.coins + " coins";
}

}  // namespace spinville
