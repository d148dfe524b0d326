#pragma once
// The saved game in a browser: every value a text under a key of its own in the page's
// storage (localStorage, per origin), written through on every set. The game's keys carry a
// prefix so that nothing else on the origin collides with them, and only they are read or
// erased. Values are "i:" and a whole number, "f:" and the shortest text of a float, "t:" and
// a UTF-8 text, "x:" and the hex bytes of a text that is no clean UTF-8. An entry of another
// form under the prefix reads as missing, with one warning line for it; a key read with
// another type than the one it holds reads as missing, with the same warning as the desktop's
// store. When the storage is full the game plays on from what it holds in memory, and the
// player is told once each time the saved game falls behind (not again until every value
// that did not fit has been written).
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/services/KeyValueStore.h"
#include "platform/services/Log.h"
#include "platform/store/StoredValue.h"

namespace spinville {

// The page's storage as the store uses it: localStorage in the browser, a map in tests.
class TextStorage {
  public:
    virtual ~TextStorage() = default;
    virtual std::vector<std::string> keys() = 0;  // every key of the origin
    virtual std::optional<std::string> get(const std::string& key) = 0;
    virtual bool set(const std::string& key, const std::string& value) = 0;  // false: full
    virtual void remove(const std::string& key) = 0;
};

inline constexpr const char* kGameKeyPrefix = "spinville:";

// What the player is told.
inline constexpr const char* kStorageFullNotice =
    "The browser's storage is full: the game cannot be saved. Free some space for this site; "
    "the game plays on.";
inline constexpr const char* kDamagedEntriesNotice =
    "Part of the saved game in this browser could not be read; that part starts afresh.";

// The text a value is stored as, and back (nullopt for a text of no such form).
std::string encodeStoredText(const StoredValue& value);
std::optional<StoredValue> decodeStoredText(const std::string& text);

class BrowserStore final : public KeyValueStore {
  public:
    using Notice = std::function<void(const std::string&)>;

    // Reads the game's entries from `storage`. `notice` tells the player (a full storage).
    BrowserStore(TextStorage& storage, Log& log, Notice notice = {});

    // For the player when entries could not be read at the start; nullopt when all were fine.
    const std::optional<std::string>& openNotice() const { return openNotice_; }

    std::optional<StoredValue> read(std::string_view key) override;
    void write(std::string_view key, const StoredValue& value) override;
    bool deleteAll() override;
    std::vector<StoredEntry> entries() override;
    bool replaceAll(const std::vector<StoredEntry>& entries) override;

  private:
    bool put(const std::string& key, const StoredValue& value);
    void wrote(const std::string& key, bool ok);
    std::vector<std::string> gameKeys();

    TextStorage& storage_;
    Notice notice_;
    std::optional<std::string> openNotice_;
    StoredEntries values_;
    // Keys whose last write did not fit: the saved game is incomplete while there are any.
    std::set<std::string, std::less<>> unsaved_;
};

}  // namespace spinville
