#pragma once
// The folder that holds the saved game: made when missing, and locked while a game plays it.
#include <string>

namespace spinville::save_folder {

// mkdir -p; false with the error of the first folder that cannot be made.
bool make(const std::string& directory, std::string* error);

// Locks the folder itself (flock on its own descriptor), so that no removal or replacement of a
// file in it can take the lock away from a running game; the system drops it when the game
// ends, however it ends. The descriptor to keep open, or -1: `busy` when another game holds
// the lock, else the folder cannot be opened (a folder its owner may not list), with the reason
// in `error`.
int lock(const std::string& directory, bool* busy, std::string* error = nullptr);

// Whether this process may make and replace files in `directory`, and list it (which the lock
// needs).
bool writable(const std::string& directory);
bool listable(const std::string& directory);

// Whether `fd` (a lock taken above) is still the folder at `directory`, not one removed since.
bool stillThere(int fd, const std::string& directory);

}  // namespace spinville::save_folder
