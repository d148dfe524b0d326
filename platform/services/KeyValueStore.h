#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace spinville {

// A stored value with its type, as tools show the store (the headless runner's `store`).
struct StoredValue {
    enum class Type { Int, Float, Text };
    Type type = Type::Int;
    int32_t intValue = 0;
    float floatValue = 0;
    std::string text;
};

// One key of the store with its typed value.
using StoredEntry = std::pair<std::string, StoredValue>;

// The persistent key-value store of integers, floats and texts that holds the game state.
// A key stored with another type than the one asked for reads as missing (the implementation
// writes one warning line to the log).
class KeyValueStore {
  public:
    virtual ~KeyValueStore() = default;

    virtual int32_t getInt(std::string_view key, int32_t fallback) = 0;
    virtual float getFloat(std::string_view key, float fallback) = 0;
    virtual std::string getString(std::string_view key, std::string_view fallback) = 0;

    // Each write is its own committed transaction: once it returns, a killed process keeps it.
    virtual void setInt(std::string_view key, int32_t value) = 0;
    virtual void setFloat(std::string_view key, float value) = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;

    virtual bool hasKey(std::string_view key) = 0;
    // Erases every key. False when the store refuses to (it could not keep the copy that lets
    // a player undo the erase); then the contents are as they were and the store has told why.
    virtual bool deleteAll() = 0;

    // The value stored under `key` with its type, nullopt when absent. Every store overrides
    // it; the fallback only knows whether the key is there and reads it as a text.
    virtual std::optional<StoredValue> read(std::string_view key) {
        if (!hasKey(key)) return std::nullopt;
        StoredValue v;
        v.type = StoredValue::Type::Text;
        v.text = getString(key, "");
        return v;
    }

    // Every key with its typed value, in key order. Values of a form the game never writes are
    // left out, as `read` leaves them out.
    virtual std::vector<StoredEntry> entries() = 0;

    // Replaces the whole contents at once: afterwards the store holds exactly `entries`. On
    // failure it returns false and the contents are as they were.
    virtual bool replaceAll(const std::vector<StoredEntry>& entries) = 0;

    // Forces what was written to the disk (at pause and at a normal exit); a no-op in memory.
    virtual void flush() {}

    // Where the last deleteAll kept a copy of what it erased; empty when it kept none.
    virtual std::string erasedCopyPath() const { return {}; }
};

}  // namespace spinville
