#pragma once
// Saves of earlier versions of the game: an LMDB environment (data.mdb, and its copy
// last-good.mdb). LMDB trusts the file it maps, so a damaged one can crash whoever reads it:
// the entries are read out in a child process, and a child that crashes, hangs or reports
// nonsense only fails the extraction.
#include <optional>
#include <string>

#include "platform/store/SaveFormat.h"

namespace spinville {

// Every entry of the LMDB data file at `path` whose value this game can read; nullopt with the
// reason when the file cannot be read (it is never changed).
std::optional<StoredEntries> extractLegacyLmdb(const std::string& path, std::string* why);

}  // namespace spinville
