// Who may include whom (docs/architecture.md): every "folder/header" a source includes is in
// its own folder or in one its folder may use. A new folder needs a row here.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "SourceFiles.h"

namespace spinville {
namespace {

namespace fs = std::filesystem;
using Folders = std::set<std::string>;

Folders joined(std::initializer_list<Folders> parts) {
    Folders all;
    for (const Folders& part : parts) all.insert(part.begin(), part.end());
    return all;
}

// The engine and its interfaces, and the backends behind them.
const Folders kEngine = {"platform/core", "platform/scene", "platform/services"};
const Folders kBackends = {"platform/store", "platform/locale", "platform/headless"};
// The game's subsystems, each above the ones before it.
const char* const kGameOrder[] = {"state", "display", "city",  "offline", "hamster",
                                  "views", "ads",     "tools", "savecode"};

std::map<std::string, Folders> allowedIncludes() {
    std::map<std::string, Folders> allowed;
    for (const std::string& folder : kEngine) allowed[folder] = kEngine;
    for (const std::string& folder : kBackends) allowed[folder] = kEngine;
    Folders below = joined({kEngine, {"platform/store"}});
    Folders game;
    for (const char* folder : kGameOrder) {
        allowed[folder] = below;
        below.insert(folder);
        game.insert(folder);
    }
    // The look hands the game to the runtime through the one runtime header without SDL.
    allowed["look"] = joined({kEngine, game, {"platform/runtime/app/Presentation.h"}});
    allowed["game"] = joined({kEngine, game, {"look"}});
    allowed["sim"] = joined({kEngine, kBackends, game, {"look", "game"}});
    // The runtime knows the engine and the save code, and no other part of the game.
    allowed["platform/runtime"] = joined({kEngine, kBackends, {"savecode"}});
    Folders programs =
        joined({kEngine, kBackends, game, {"look", "game", "sim", "platform/runtime"}});
    allowed["platform/desktop"] = programs;
    allowed["platform/web"] = programs;
    return allowed;
}

// "platform/core/Engine.h" -> "platform/core"; "state/GameData.h" -> "state".
std::string folderOf(const std::string& path) {
    size_t first = path.find('/');
    if (first == std::string::npos) return "";
    if (path.compare(0, first, "platform") != 0) return path.substr(0, first);
    size_t second = path.find('/', first + 1);
    return second == std::string::npos ? "" : path.substr(0, second);
}

TEST(Layers, EveryFolderIncludesOnlyWhatItsLayerMayUse) {
    const std::map<std::string, Folders> allowed = allowedIncludes();
    size_t checked = 0;
    for (const auto& [folder, mayUse] : allowed) {
        for (const fs::path& file : architecture::sourcesIn(folder, {".h", ".cpp"})) {
            SCOPED_TRACE(file.string());
            ++checked;
            for (const std::string& included :
                 architecture::includesOf(architecture::codeOf(file))) {
                const std::string from = folderOf(included);
                if (from.empty() || from == folder) continue;
                EXPECT_TRUE(mayUse.count(from) || mayUse.count(included))
                    << folder << " includes " << included;
            }
        }
    }
    EXPECT_GT(checked, 150u);
}

TEST(Layers, EveryFolderOfCodeHasARow) {
    const std::map<std::string, Folders> allowed = allowedIncludes();
    const Folders notLayers = {"tests",     "bench", "fuzz",  "assets", "scripts",
                               "packaging", "docs",  "cmake", "web",    "platform"};
    for (const auto& entry : fs::directory_iterator(SPINVILLE_SOURCE_DIR)) {
        std::string name = entry.path().filename().string();
        if (!entry.is_directory() || name.starts_with(".") || name.starts_with("build") ||
            notLayers.count(name))
            continue;
        EXPECT_TRUE(allowed.count(name)) << name << "/ has no row";
    }
    for (const auto& entry : fs::directory_iterator(fs::path(SPINVILLE_SOURCE_DIR) / "platform")) {
        const std::string folder = "platform/" + entry.path().filename().string();
        if (!entry.is_directory()) continue;
        EXPECT_TRUE(allowed.count(folder)) << folder << "/ has no row";
    }
}

}  // namespace
}  // namespace spinville
