#pragma once
// The stored-settings store in memory: for tests and for the headless runner without --store.
// It keeps its contents for as long as the object lives.
#include <map>
#include <string>

#include "platform/services/Log.h"
#include "platform/store/StoredValue.h"

namespace spinville {

class MemoryStore final : public KeyValueStore {
  public:
    explicit MemoryStore(Log& log) : log_(log) {}

    int32_t getInt(std::string_view key, int32_t fallback) override;
    float getFloat(std::string_view key, float fallback) override;
    std::string getString(std::string_view key, std::string_view fallback) override;
    void setInt(std::string_view key, int32_t value) override;
    void setFloat(std::string_view key, float value) override;
    void setString(std::string_view key, std::string_view value) override;
    bool hasKey(std::string_view key) override;
    bool deleteAll() override;
    std::optional<StoredValue> read(std::string_view key) override;
    std::vector<StoredEntry> entries() override;
    bool replaceAll(const std::vector<StoredEntry>& entries) override;

    size_t size() const { return values_.size(); }
    size_t writeCount() const { return writes_; }  // every set, also of an unchanged value

  private:
    StoredValue& slot(std::string_view key, StoredValue::Type type);

    Log& log_;
    StoredEntries values_;
    size_t writes_ = 0;
};

}  // namespace spinville
