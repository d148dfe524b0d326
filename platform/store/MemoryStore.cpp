/*
 * Serves settings from an ordered map and counts writes, without touching the disk.
 */
#include "platform/store/MemoryStore.h"

namespace spinville {

std::optional<StoredValue> MemoryStore::read(std::string_view key) {
    return readValue(values_, key);
}

void MemoryStore::write(std::string_view key, const StoredValue& value) {
    ++writes_;
    // Looks up by view; a std::string key is built only for a new entry.
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), value);
    else
        it->second = value;
}

bool MemoryStore::deleteAll() {
    values_.clear();
    return true;
}

std::vector<StoredEntry> MemoryStore::entries() {
    return {values_.begin(), values_.end()};
}

bool MemoryStore::replaceAll(const std::vector<StoredEntry>& entries) {
    // One write, however many entries it brings.
    ++writes_;
    values_ = {entries.begin(), entries.end()};
    return true;
}

}  // namespace spinville
