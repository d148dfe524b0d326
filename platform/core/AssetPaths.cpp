/*
 * Finds the game's data folder and font files on disk. The lookup itself is a function of its
 * inputs alone; a thin layer gathers those from the process and caches the folder found. Paths and
 * font searches go through that cache, and setting an override clears it.
 */
#include "platform/core/AssetPaths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace spinville {

namespace fs = std::filesystem;

namespace {

// The relative places of the data beside bin/ or games/, as installed.
constexpr const char* kInstalledLayouts[] = {"../share/spinville", "../share/games/spinville"};

std::optional<std::string>& overrideDir() {
    static std::optional<std::string> dir;
    return dir;
}

// The outer optional tells whether the lookup has run, the inner one whether it found a folder, so
// a failed lookup is remembered too.
std::optional<std::optional<std::string>>& cachedDataDir() {
    static std::optional<std::optional<std::string>> dir;
    return dir;
}

bool holdsScene(const fs::path& dir) {
    // With an error code, an unreadable or missing folder counts as no scene instead of throwing.
    std::error_code ec;
    return fs::is_regular_file(dir / "scene" / "main.json", ec);
}

std::string tidy(const fs::path& p) {
    // Works on the text alone: /opt/game/bin/../share/spinville becomes /opt/game/share/spinville.
    return p.lexically_normal().string();
}

std::string envOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

DataLookup findDataDirectory(const DataLookupInputs& in) {
    DataLookup result;
    // The override comes before the environment. The first one given ends the search even if it
    // holds no scene, so a mistyped folder is reported rather than silently replaced by an
    // installed one.
    for (const std::string& given : {in.overrideDir, in.environmentDir}) {
        if (given.empty()) continue;
        result.tried.push_back(given);
        result.dir = given;
        return result;
    }
    if (in.executableDir.empty()) return result;
    for (const char* layout : kInstalledLayouts) {
        std::string dir = tidy(fs::path(in.executableDir) / layout);
        result.tried.push_back(dir);
        if (holdsScene(dir)) {
            result.dir = dir;
            return result;
        }
    }
    return result;
}

std::string executableDirectory() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

DataLookupInputs dataLookupInputs() {
    return {overrideDir().value_or(""), envOrEmpty(kDataDirEnv), executableDirectory()};
}

void setDataDirectory(std::string dir) {
    overrideDir() = dir.empty() ? std::nullopt : std::optional<std::string>(std::move(dir));
    // The next dataDirectory() call looks again. References it returned earlier point into this
    // cache and must not be used after the reset.
    cachedDataDir().reset();
}

const std::optional<std::string>& dataDirectory() {
    auto& cached = cachedDataDir();
    if (!cached) cached = findDataDirectory(dataLookupInputs()).dir;
    return *cached;
}

std::string dataPath(const std::string& relative) {
    const auto& dir = dataDirectory();
    return dir ? (fs::path(*dir) / relative).string() : relative;
}

std::string dataNotFoundMessage() {
    // Repeats the lookup because the cache keeps only the folder, not the list of places tried.
    return dataNotFoundMessage(findDataDirectory(dataLookupInputs()));
}

std::string dataNotFoundMessage(const DataLookup& lookup) {
    std::string where;
    for (const std::string& t : lookup.tried) where += (where.empty() ? "" : ", ") + t;
    // Nothing was tried only when no folder was given and the executable's own folder is unknown.
    if (where.empty()) where = "nowhere: the folder of the program is unknown";
    return std::string("cannot find the game's data (scene/main.json) in ") + where +
           "; give its folder with --data DIR or " + kDataDirEnv;
}

std::optional<std::string> findFontFile(const std::string& fileName,
                                        std::vector<std::string>* tried) {
    std::vector<fs::path> roots;
    if (const auto& data = dataDirectory()) roots.push_back(fs::path(*data) / "fonts");
    std::string dataHome = envOrEmpty("XDG_DATA_HOME");
    std::string home = envOrEmpty("HOME");
    if (dataHome.empty() && !home.empty()) dataHome = home + "/.local/share";
    if (!dataHome.empty()) roots.push_back(fs::path(dataHome) / "fonts");
    std::string dataDirs = envOrEmpty("XDG_DATA_DIRS");
    if (dataDirs.empty()) dataDirs = "/usr/local/share:/usr/share";
    // Splits at colons and skips empty entries. For "/a:/b" the start goes 0, 3, 6 and the loop
    // ends, as 6 is past the length 5.
    for (size_t start = 0; start <= dataDirs.size();) {
        size_t end = dataDirs.find(':', start);
        if (end == std::string::npos) end = dataDirs.size();
        if (end > start) roots.push_back(fs::path(dataDirs.substr(start, end - start)) / "fonts");
        start = end + 1;
    }
    for (const fs::path& root : roots) {
        if (tried) tried->push_back(root.string());
        std::error_code ec;
        // A file directly in the root is found without walking the tree.
        if (fs::is_regular_file(root / fileName, ec)) return (root / fileName).string();
        fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied,
                                            ec);
        // A root that does not exist sets the error code, so its walk never starts and the next
        // root is tried.
        for (fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec))
            if (it->path().filename() == fileName && it->is_regular_file(ec))
                return it->path().string();
    }
    return std::nullopt;
}

}  // namespace spinville
