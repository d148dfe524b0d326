#pragma once
// Export and import of the whole saved game through a save code, on any store. An import
// changes nothing until the code has read and passed the game's checks and a copy of the save
// it replaces is kept; then one replaceAll swaps the whole contents at once.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/KeyValueStore.h"
#include "savecode/SaveContents.h"

namespace spinville {

std::string exportSave(KeyValueStore& store);

// A code read and checked, ready to be confirmed and imported.
struct SaveCodeContents {
    std::vector<StoredEntry> entries;
    SaveSummary summary;
    std::string error;  // empty when the code can be imported
    bool ok() const { return error.empty(); }
};

SaveCodeContents readSaveCode(std::string_view text);

// Keeps the code of the save about to be replaced; returns where it went ("the file X"), or
// nullopt with `error` set when it could not be kept.
using KeepReplacedSave =
    std::function<std::optional<std::string>(const std::string& code, std::string& error)>;

struct ImportOutcome {
    bool imported = false;
    std::string message;  // one or two sentences for the player
    std::string keptAt;   // where the replaced save went; empty when nothing was kept
};

// Replaces the whole contents of `store` with the code's. Refused, with the store untouched,
// when the code does not read, when the copy cannot be kept or when the store refuses the write.
ImportOutcome importSave(KeyValueStore& store, const SaveCodeContents& code,
                         const KeepReplacedSave& keep);

}  // namespace spinville
