#pragma once
// The saved game in a browser: the game's values in the page's database (IndexedDB, per
// origin), one record per value under the value's key, written in transactions that each hold
// the game as it was at the end of one frame. Every value is a text: "i:" and a whole number,
// "f:" and the shortest text of a float, "t:" and a UTF-8 text, "x:" and the hex bytes of a
// text that is no clean UTF-8. An entry of another form reads as missing, with one warning
// line for it; a key read with another type than the one it holds reads as missing, with the
// same warning as the desktop's store.
//
// The database is asynchronous: the page reads the whole save before the game starts and
// hands it over; afterwards the store sends what the frames changed, one transaction at a
// time, and the page says how each one ended. What is changed while one is on its way goes
// with the next. A transaction that fails changes nothing, so after any failure the next one
// writes the whole save again: a full storage that has room again, or a database that was
// cleared while the game played, holds the whole game once that transaction is through.
//
// Saves of the earlier form (a localStorage entry per value under "spinville:") are read
// when the database holds none, written to it whole, and removed once that is through.
#include <deque>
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

// A page's key-value texts: localStorage in the browser, a map in tests. It holds the player's
// settings, the copies kept by an import, and the game's values of the earlier form.
class TextStorage {
  public:
    virtual ~TextStorage() = default;
    virtual std::vector<std::string> keys() = 0;  // every key of the origin
    virtual std::optional<std::string> get(const std::string& key) = 0;
    virtual bool set(const std::string& key, const std::string& value) = 0;  // false: full
    virtual void remove(const std::string& key) = 0;
};

// The page's database of the saved game as the store uses it: IndexedDB in the browser, a
// fake in tests.
class SaveDatabase {
  public:
    // How a transaction ended. Gone: the database or its records were removed (site data
    // cleared while the game played); the page has opened it anew. Refused: the browser lets
    // the page keep nothing (storage blocked, or storage that throws).
    enum class Outcome { Done, Full, Gone, Refused };
    struct Change {
        std::string key;
        std::optional<std::string> text;  // nullopt: the key is erased
    };
    virtual ~SaveDatabase() = default;
    // Starts one transaction of `changes`, after erasing every record first when `whole`. It
    // ends all or nothing; BrowserStore::transactionEnded takes its outcome. `pause`: the page
    // is going away, so the browser should write it to the disk before it reports it done.
    virtual void send(bool whole, const std::vector<Change>& changes, bool pause) = 0;
};

// What the page found when it opened its database before the game started.
struct OpenedSave {
    bool refused = false;  // no database: the game keeps nothing in this browser
    std::vector<std::pair<std::string, std::string>> records;  // key, stored text
};

inline constexpr const char* kGameKeyPrefix = "spinville:";

// What the player is told.
inline constexpr const char* kStorageFullNotice =
    "The browser's storage is full: the game's progress is not being saved. Free some space "
    "for this site; the game plays on and saves everything once there is room.";
inline constexpr const char* kSavedAgainNotice = "The game is saved again.";
inline constexpr const char* kSaveClearedNotice =
    "This site's data was cleared while you played: the game has saved itself again from "
    "what it holds.";
inline constexpr const char* kStorageRefusedNotice =
    "This browser does not let Spinville keep a save on this site: your progress lasts until "
    "the page is closed. To keep it, allow this site to store data (site settings, cookies and "
    "site data), or keep a save code (settings, Export save).";
inline constexpr const char* kDamagedEntriesNotice =
    "Part of the saved game in this browser could not be read; that part starts afresh.";

// The text a value is stored as, and back (nullopt for a text of no such form).
std::string encodeStoredText(const StoredValue& value);
std::optional<StoredValue> decodeStoredText(const std::string& text);

// `base` when `storage` has no such key, else `base` with the first of "-2", "-3", ... that it
// has none of.
std::string unusedKey(TextStorage& storage, const std::string& base);

class BrowserStore final : public KeyValueStore {
  public:
    using Notice = std::function<void(const std::string&)>;
    // Where the saved game stands, for the settings to say.
    enum class Keeping { Saved, Behind, Refused };

    // Plays from `opened`, or, when the database holds no save, from the earlier form's
    // entries in `legacy`. `notice` tells the player (a full storage, a cleared one).
    BrowserStore(SaveDatabase& database, OpenedSave opened, TextStorage& legacy, Log& log,
                 Notice notice = {});

    // For the player when the save could not be read, or cannot be kept, at the start;
    // nullopt when all is well.
    const std::optional<std::string>& openNotice() const { return openNotice_; }
    Keeping keeping() const;
    // True while a transaction is on its way or a committed frame waits to be sent.
    bool sending() const { return inFlight_ > 0 || wholeNeeded_ || !unsent_.empty(); }

    std::optional<StoredValue> read(std::string_view key) override;
    void write(std::string_view key, const StoredValue& value) override;
    void commit() override;
    bool deleteAll() override;
    std::vector<StoredEntry> entries() override;
    bool replaceAll(const std::vector<StoredEntry>& entries) override;
    // Commits, and sends what is committed at once (a full storage is tried again too).
    void flush() override;

    // The page's word on the transaction last sent.
    void transactionEnded(SaveDatabase::Outcome outcome);
    // The page's database was removed while no transaction was on its way (and has been opened
    // anew): the whole game is written again.
    void databaseGone();
    // Another tab plays the game now: nothing more is sent from here.
    void stop() { stopped_ = true; }
    // Held, nothing is sent (a tab back from the background, until it knows the game is still
    // its own); released, what waited goes.
    void hold(bool held);

    // While the save is behind, a commit tries again every this many frames.
    static constexpr int kRetryEveryCommits = 60;
    // Transactions on their way at once: one, and one more for a pause.
    static constexpr int kMostOnTheWay = 2;

  private:
    // Takes what the game wrote since the last commit as the end of a frame.
    void endFrame();
    void load(const std::vector<std::pair<std::string, std::string>>& records);
    void send(bool pause);
    void fellBehind(const char* notice);
    std::vector<std::string> legacyKeys();

    SaveDatabase& database_;
    TextStorage& legacy_;
    Notice notice_;
    std::optional<std::string> openNotice_;
    StoredEntries values_;                        // what the game reads: every write at once
    StoredEntries committed_;                     // the game at the end of the last frame
    std::set<std::string, std::less<>> changed_;  // keys written since the last commit
    bool replacedSinceCommit_ = false;            // erased or replaced whole since then
    // Committed but not yet sent: the key's text, nullopt for an erased key.
    std::map<std::string, std::optional<std::string>> unsent_;
    bool wholeNeeded_ = false;  // the next transaction writes the whole save
    int inFlight_ = 0;
    // Everything the transactions on their way hold together (since the last time none was).
    std::map<std::string, std::optional<std::string>> onTheWay_;
    bool onTheWayWhole_ = false;
    // For each transaction on its way, oldest first: whether it holds the earlier form's save.
    std::deque<bool> migrationOnTheWay_;
    bool pauseWaiting_ = false;  // a pause came while two transactions were on their way
    bool migrating_ = false;     // the save read is of the earlier form, not yet moved
    bool refused_ = false;
    bool stopped_ = false;
    bool held_ = false;
    const char* behind_ = nullptr;  // the notice of the failure the save is behind for
    bool rewritingCleared_ = false;
    int commitsSinceTry_ = 0;
};

}  // namespace spinville
