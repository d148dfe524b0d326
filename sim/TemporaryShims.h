#pragma once
// Stand-ins for the store and locale until the real ones are in the tree.
#include <map>
#include <memory>
#include <string>

#include "platform/services/KeyValueStore.h"
#include "platform/services/Locale.h"

namespace spinville {

class ShimMemoryStore final : public KeyValueStore {
  public:
    int32_t getInt(std::string_view key, int32_t fallback) override;
    float getFloat(std::string_view key, float fallback) override;
    std::string getString(std::string_view key, std::string_view fallback) override;
    void setInt(std::string_view key, int32_t value) override;
    void setFloat(std::string_view key, float value) override;
    void setString(std::string_view key, std::string_view value) override;
    bool hasKey(std::string_view key) override { return values_.count(std::string(key)) > 0; }
    void deleteAll() override { values_.clear(); }
    std::optional<StoredValue> read(std::string_view key) override;

  private:
    std::map<std::string, StoredValue> values_;
};

class ShimLocale final : public Locale {
  public:
    std::string formatDateTime(LocalTime t) override;
    std::optional<LocalTime> parseDateTime(std::string_view text) override;
    std::string decimalMark() override { return "."; }
};

}  // namespace spinville
