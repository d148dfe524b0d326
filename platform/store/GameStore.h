#pragma once
// Opens the game's stored settings in a directory. A data file that cannot serve is never
// overwritten or deleted: it is moved aside under a name with the date, the log gets one line,
// the player a notice, and the game goes on from the last-good copy or starts fresh.
#include <memory>
#include <optional>
#include <string>

#include "platform/services/KeyValueStore.h"
#include "platform/services/Log.h"

namespace spinville {

struct GameStore {
    std::unique_ptr<KeyValueStore> store;
    // For the player, when the saved game could not be read (or cannot be saved).
    std::optional<std::string> notice;
    // Where an unreadable data file was moved to; empty when nothing was moved.
    std::string movedTo;
};

// The LMDB store in `directory` (created if missing). Falls back to a store in memory, with a
// notice, only when nothing can be stored on disk there at all.
GameStore openGameStore(const std::string& directory, Log& log);

// $XDG_DATA_HOME/spinville, else ~/.local/share/spinville.
std::string defaultStoreDirectory();

}  // namespace spinville
