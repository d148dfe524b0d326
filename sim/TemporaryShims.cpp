#include "sim/TemporaryShims.h"

#include "platform/headless/VirtualClock.h"

namespace spinville {

int32_t ShimMemoryStore::getInt(std::string_view key, int32_t fallback) {
    auto it = values_.find(std::string(key));
    return it != values_.end() && it->second.type == StoredValue::Type::Int ? it->second.intValue
                                                                            : fallback;
}

float ShimMemoryStore::getFloat(std::string_view key, float fallback) {
    auto it = values_.find(std::string(key));
    return it != values_.end() && it->second.type == StoredValue::Type::Float
               ? it->second.floatValue
               : fallback;
}

std::string ShimMemoryStore::getString(std::string_view key, std::string_view fallback) {
    auto it = values_.find(std::string(key));
    return it != values_.end() && it->second.type == StoredValue::Type::Text
               ? it->second.text
               : std::string(fallback);
}

void ShimMemoryStore::setInt(std::string_view key, int32_t value) {
    StoredValue v;
    v.intValue = value;
    values_[std::string(key)] = v;
}

void ShimMemoryStore::setFloat(std::string_view key, float value) {
    StoredValue v;
    v.type = StoredValue::Type::Float;
    v.floatValue = value;
    values_[std::string(key)] = v;
}

void ShimMemoryStore::setString(std::string_view key, std::string_view value) {
    StoredValue v;
    v.type = StoredValue::Type::Text;
    v.text = value;
    values_[std::string(key)] = v;
}

std::optional<StoredValue> ShimMemoryStore::read(std::string_view key) {
    auto it = values_.find(std::string(key));
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::string ShimLocale::formatDateTime(LocalTime t) {
    return formatIsoLocalTime(t);
}

std::optional<LocalTime> ShimLocale::parseDateTime(std::string_view text) {
    return parseIsoLocalTime(text);
}

}  // namespace spinville
