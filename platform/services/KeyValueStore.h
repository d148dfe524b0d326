#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace spinville {

class Log;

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
// Each store implements the small core (read, write, erase all, entries, replace all, flush);
// the typed reads and writes the game makes are the same for every store, on that core.
class KeyValueStore {
  public:
    // `log` takes the warnings of the typed reads (and whatever else the store has to tell).
    explicit KeyValueStore(Log& log) : log_(log) {}
    virtual ~KeyValueStore() = default;
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // ---- the core --------------------------------------------------------------------------
    // The value stored under `key` with its type, nullopt when absent.
    virtual std::optional<StoredValue> read(std::string_view key) = 0;
    // Every read sees the writes before it at once; the saved game takes them in units of a
    // frame (see commit()).
    virtual void write(std::string_view key, const StoredValue& value) = 0;
    // Ends a unit of writes: everything written since the last commit reaches the saved game
    // together or not at all, so a save always reopens as it was between two frames. The game
    // commits at the end of every frame (the runner: of every command); flush() commits too.
    virtual void commit() {}
    // Erases every key. False when the store refuses to (it could not keep the copy that lets
    // a player undo the erase); then the contents are as they were and the store has told why.
    virtual bool deleteAll() = 0;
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

    // ---- typed, on the core (platform/store/StoredValue.cpp) ----------------------------
    // A key stored with another type than the one asked for, or a float that is infinite or
    // not a number, reads as `fallback`, with one warning line in the log.
    int32_t getInt(std::string_view key, int32_t fallback);
    float getFloat(std::string_view key, float fallback);
    std::string getString(std::string_view key, std::string_view fallback);
    void setInt(std::string_view key, int32_t value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    bool hasKey(std::string_view key) { return read(key).has_value(); }

  protected:
    Log& log_;
};

}  // namespace spinville
