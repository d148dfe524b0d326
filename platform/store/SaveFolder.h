#pragma once
// The folder that holds the saved game: made when missing, and locked while a game plays it.
#include <string>

namespace spinville::save_folder {

// mkdir -p; false with the error of the first folder that cannot be made.
bool make(const std::string& directory, std::string* error);

// Locks the folder itself (flock on its own descriptor), so that no removal or replacement of a
// file in it can take the lock away from a running game; the system drops it when the game
// ends, however it ends. The descriptor to keep open, or -1: `busy` when another game holds
// the lock, else the folder cannot be opened.
int lock(const std::string& directory, bool* busy);

// Whether `fd` (a lock taken above) is still the folder at `directory`, not one removed since.
bool stillThere(int fd, const std::string& directory);

}  // namespace spinville::save_folder
