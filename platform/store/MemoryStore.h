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
    explicit MemoryStore(Log& log) : KeyValueStore(log) {}

    std::optional<StoredValue> read(std::string_view key) override;
    void write(std::string_view key, const StoredValue& value) override;
    bool deleteAll() override;
    std::vector<StoredEntry> entries() override;
    bool replaceAll(const std::vector<StoredEntry>& entries) override;

    size_t size() const { return values_.size(); }
    size_t writeCount() const { return writes_; }  // every write, also of an unchanged value

  private:
    StoredEntries values_;
    size_t writes_ = 0;
};

}  // namespace spinville
