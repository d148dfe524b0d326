#pragma once
// Opens the saved game in a directory. A file that cannot serve is never overwritten or deleted:
// it is moved aside under a name with the date, the log gets one line, the player a notice, and
// the game goes on from the newest good copy (or what could be read) or starts fresh. One game
// at a time plays a save: the directory's lock file is held while the store is open.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/services/KeyValueStore.h"
#include "platform/services/Log.h"

namespace spinville {

class SaveFileStore;

struct GameStore {
    // Null only when `refusal` is set.
    std::unique_ptr<KeyValueStore> store;
    // For the player, when the saved game could not be read (or cannot be saved).
    std::optional<std::string> notice;
    // Where an unreadable data file was moved to; empty when nothing was moved.
    std::string movedTo;
    // Another game plays this save right now: the one line to show, and no store.
    std::optional<std::string> refusal;
    // The save file behind `store` (null for a store in memory), for onProblem().
    SaveFileStore* saveFile = nullptr;
};

// How the save file is laid out; the game uses the defaults.
struct SaveFileOptions {
    // The least room a save file is given; a smaller one is rebuilt more often (tests make the
    // file small to rebuild it many times).
    size_t minimumCapacity = size_t{256} << 10;
    // Told of every range of a save file that reached the disk, once it has and before a sync
    // mark that counts on it is written (a test's simulated disk keeps only these).
    std::function<void(const unsigned char* file, size_t from, size_t to)> synced;
};

// The saved game in `directory` (created if missing). Falls back to a store in memory, with a
// notice, when nothing can be saved there.
GameStore openGameStore(const std::string& directory, Log& log, SaveFileOptions options = {});

// What openGameStore would play on in `directory`, in a store in memory, with nothing on the disk
// written or moved (an export). The notice says what could not be read; the refusal that a
// game plays the save now. The directory must exist.
GameStore readGameStore(const std::string& directory, Log& log);

// $XDG_DATA_HOME/spinville, else ~/.local/share/spinville.
std::string defaultStoreDirectory();

}  // namespace spinville
