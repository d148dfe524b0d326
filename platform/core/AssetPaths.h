#pragma once
// Where the game's data is: the scene, the sound clips, the icons (a folder laid out like the
// source tree's assets/). Both binaries find it relative to their own executable, so the same
// build runs from its build tree, from `make install`'s prefix and from the Debian package.
//
// Looked up once, in this order:
//   1. the folder given to setDataDirectory() (the --data option; the browser build's
//      preloaded folder), else the SPINVILLE_DATA_DIR environment variable, taken as given;
//   2. <folder of the executable>/../share/spinville        (make install: bin/, share/)
//      <folder of the executable>/../share/games/spinville  (Debian's games: /usr/games)
//      which in a build tree is a link to the source tree's assets/.
// A folder of step 2 counts only when it holds scene/main.json.
#include <optional>
#include <string>
#include <vector>

namespace spinville {

inline constexpr const char* kDataDirEnv = "SPINVILLE_DATA_DIR";

// What the lookup starts from; dataLookupInputs() fills it from the running process.
struct DataLookupInputs {
    std::string overrideDir;     // setDataDirectory(); empty when not set
    std::string environmentDir;  // $SPINVILLE_DATA_DIR; empty when not set
    std::string executableDir;   // the folder of the running binary; empty when unknown
};

struct DataLookup {
    std::optional<std::string> dir;  // the data folder; nullopt when none was found
    std::vector<std::string> tried;  // every folder looked at, in order
};

DataLookup findDataDirectory(const DataLookupInputs& in);
DataLookupInputs dataLookupInputs();

// Overrides the lookup for the rest of the run (an empty text clears the override).
void setDataDirectory(std::string dir);

// The data folder of this process, looked up on first use; nullopt when there is none.
const std::optional<std::string>& dataDirectory();
// A path inside the data folder ("scene/main.json" -> ".../scene/main.json"); the relative
// path itself when there is no data folder, so that the error names what was wanted.
std::string dataPath(const std::string& relative);
// One line for the player: where the data was looked for and how to point at it.
std::string dataNotFoundMessage();
std::string dataNotFoundMessage(const DataLookup& lookup);

// The folder of the running executable (from /proc/self/exe); empty when unknown.
std::string executableDirectory();

// A font file looked up by name: the data folder's fonts/ first, then the fonts/ folders of
// $XDG_DATA_HOME (~/.local/share) and $XDG_DATA_DIRS (/usr/local/share:/usr/share), searched
// through their subfolders. nullopt when it is nowhere; `tried` lists the folders searched.
std::optional<std::string> findFontFile(const std::string& fileName,
                                        std::vector<std::string>* tried = nullptr);

}  // namespace spinville
