#include "platform/store/MemoryStore.h"

#include <cmath>

namespace spinville {

StoredValue& MemoryStore::slot(std::string_view key, StoredValue::Type type) {
    ++writes_;
    auto it = values_.find(key);
    if (it == values_.end()) it = values_.emplace(std::string(key), StoredValue{}).first;
    it->second.type = type;
    return it->second;
}

int32_t MemoryStore::getInt(std::string_view key, int32_t fallback) {
    return readInt(values_, key, fallback, log_);
}

float MemoryStore::getFloat(std::string_view key, float fallback) {
    return readFloat(values_, key, fallback, log_);
}

std::string MemoryStore::getString(std::string_view key, std::string_view fallback) {
    return readText(values_, key, fallback, log_);
}

void MemoryStore::setInt(std::string_view key, int32_t value) {
    StoredValue& v = slot(key, StoredValue::Type::Int);
    v.intValue = value;
    v.text.clear();
}

void MemoryStore::setFloat(std::string_view key, float value) {
    StoredValue& v = slot(key, StoredValue::Type::Float);
    v.floatValue = value;
    v.text.clear();
}

void MemoryStore::setString(std::string_view key, std::string_view value) {
    slot(key, StoredValue::Type::Text).text.assign(value);
}

bool MemoryStore::hasKey(std::string_view key) {
    return values_.find(key) != values_.end();
}

bool MemoryStore::deleteAll() {
    values_.clear();
    return true;
}

std::optional<StoredValue> MemoryStore::read(std::string_view key) {
    return readValue(values_, key);
}

std::vector<StoredEntry> MemoryStore::entries() {
    return {values_.begin(), values_.end()};
}

bool MemoryStore::replaceAll(const std::vector<StoredEntry>& entries) {
    ++writes_;
    values_ = {entries.begin(), entries.end()};
    return true;
}

}  // namespace spinville
