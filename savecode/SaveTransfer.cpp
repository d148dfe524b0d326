/*
 * Moves the whole saved game out of a store and back in as a save code. Import takes two calls,
 * which leaves room for a confirmation in between: readSaveCode yields checked entries with a
 * summary, or an error, and importSave acts on that result.
 */
#include "savecode/SaveTransfer.h"

#include "savecode/SaveCode.h"

namespace spinville {

std::string exportSave(KeyValueStore& store) {
    return encodeSaveCode(store.entries());
}

SaveCodeContents readSaveCode(std::string_view text) {
    SaveCodeContents contents;
    DecodedSaveCode decoded = decodeSaveCode(text);
    if (!decoded.entries) {
        contents.error = decoded.error;
        return contents;
    }
    // Runs before the move below, so a refused code leaves contents.entries empty.
    contents.error = checkTypesForGame(*decoded.entries);
    if (!contents.ok()) return contents;
    contents.entries = std::move(*decoded.entries);
    contents.summary = summarize(contents.entries);
    return contents;
}

ImportOutcome importSave(KeyValueStore& store, const SaveCodeContents& code,
                         const KeepReplacedSave& keep) {
    ImportOutcome outcome;
    if (!code.ok()) {
        outcome.message = code.error + " The saved game was not changed.";
        return outcome;
    }
    std::string error;
    // The copy has to be made while the store still holds the old game.
    std::optional<std::string> keptAt = keep(exportSave(store), error);
    if (!keptAt) {
        outcome.message =
            "The saved game was not changed: a copy of it could not be kept (" + error + ").";
        return outcome;
    }
    // Set before the replacement, so the outcome names the copy even when the store refuses.
    outcome.keptAt = *keptAt;
    if (!store.replaceAll(code.entries)) {
        outcome.message =
            "The saved game could not be replaced and was not changed. A copy of "
            "it is in " +
            *keptAt + ".";
        return outcome;
    }
    store.flush();
    outcome.imported = true;
    outcome.message = "The saved game now holds the save code's game: " + describe(code.summary) +
                      ". The game it replaced was kept in " + *keptAt + ".";
    return outcome;
}

}  // namespace spinville
