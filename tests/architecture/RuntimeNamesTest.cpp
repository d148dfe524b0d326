// The runtime knows SDL, GL and ImGui and nothing of the game it shows: no source of
// platform/runtime includes a game folder, names GameData, or spells a name of the game in a
// string (an object, tag, material or clip of the game's scene, a component type or handler,
// a model, a stored property). What the runtime needs of the game it is handed (look/).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "SourceFiles.h"
#include "platform/core/ComponentRegistry.h"
#include "state/GameData.h"

namespace spinville {
namespace {

namespace fs = std::filesystem;
using architecture::codeOf;
using architecture::includesOf;
using architecture::sourcesIn;
using architecture::stringsOf;

// Every name the game's scene files give: objects, tags, materials and clips.
void addSceneNames(std::set<std::string>& names) {
    for (const fs::path& file : sourcesIn("assets/scene", {".json"})) {
        std::ifstream in(file);
        nlohmann::json doc = nlohmann::json::parse(in);
        for (const char* list : {"objects", "materials", "clips"})
            for (const auto& item : doc.value(list, nlohmann::json::array())) {
                names.insert(item.at("name").get<std::string>());
                if (item.contains("tag")) names.insert(item["tag"].get<std::string>());
            }
    }
}

std::set<std::string> gameNames() {
    std::set<std::string> names;
    addSceneNames(names);
    ComponentRegistry registry;
    registerGameComponents(registry);
    for (const auto& [name, type] : registry.types()) {
        names.insert(name);
        for (const auto& [handler, call] : type.handlers) names.insert(handler);
    }
    for (const auto& [name, make] : registry.models()) names.insert(name);
    for (const PropertyInfo& p : GameData::properties()) {
        names.insert(std::string(p.name));
        names.insert(std::string(p.key));
    }
    names.erase("Untagged");  // the tag of every object that is given none
    return names;
}

// A string as a pattern: a printf conversion (the %d of "sign%d") stands for what it prints.
std::regex patternOf(const std::string& text) {
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    std::string escaped = std::regex_replace(text, special, R"(\$&)");
    static const std::regex conversion(R"(%[-+ #0-9.]*[a-zA-Z])");
    return std::regex(std::regex_replace(escaped, conversion, ".+"));
}

TEST(RuntimeSources, NameNoObjectTypeModelOrPropertyOfTheGame) {
    const std::set<std::string> names = gameNames();
    ASSERT_GT(names.size(), 300u) << "the game's names were read";
    const std::vector<fs::path> files = sourcesIn("platform/runtime", {".h", ".cpp"});
    ASSERT_GT(files.size(), 20u);
    const std::set<std::string> gameFolders = {"state",   "display", "hamster", "city", "views",
                                               "offline", "ads",     "tools",   "game", "look"};
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        const std::string code = codeOf(file);
        for (const std::string& included : includesOf(code))
            EXPECT_FALSE(gameFolders.count(included.substr(0, included.find('/'))))
                << "includes " << included;
        EXPECT_EQ(code.find("GameData"), std::string::npos);
        for (const std::string& text : stringsOf(code)) {
            if (text.empty()) continue;
            EXPECT_FALSE(names.count(text)) << "names \"" << text << "\"";
            if (text.find('%') == std::string::npos) continue;
            std::regex pattern = patternOf(text);
            for (const std::string& name : names)
                EXPECT_FALSE(std::regex_match(name, pattern))
                    << "\"" << text << "\" spells " << name;
        }
    }
}

}  // namespace
}  // namespace spinville
