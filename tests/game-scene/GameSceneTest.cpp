// The game's own scene (assets/scene/main.json and the files it joins) with the game's component
// types: it loads whole, and a copy that gives a component fewer elements than it indexes is
// refused naming the field, rather than loaded to break at the first tap or purchase.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneLoader.h"

namespace spinville {
namespace {

using json = nlohmann::json;

// The game's scene as one file: its includes expanded in place.
json joinedGameScene(const std::string& file = SPINVILLE_SOURCE_DIR "/assets/scene/main.json") {
    std::ifstream in(file);
    json doc = json::parse(in);
    json joined = {
        {"materials", json::array()}, {"clips", json::array()}, {"objects", json::array()}};
    std::filesystem::path dir = std::filesystem::path(file).parent_path();
    for (const json& name : doc.value("include", json::array())) {
        json part = joinedGameScene((dir / name.get<std::string>()).string());
        for (const char* key : {"materials", "clips", "objects"})
            for (const json& e : part[key]) joined[key].push_back(e);
    }
    for (const char* key : {"materials", "clips", "objects"})
        for (const json& e : doc.value(key, json::array())) joined[key].push_back(e);
    return joined;
}

class SceneFile {
  public:
    explicit SceneFile(const json& scene) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "game-scene-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        path_ = dir_ + "/scene.json";
        std::ofstream(path_) << scene.dump();
    }
    ~SceneFile() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    const std::string& path() const { return path_; }

  private:
    std::string dir_, path_;
};

// Loads `scene` with the game's types; the refusal message, or "" when it loads.
std::string load(const json& scene) {
    ComponentRegistry registry;
    registerGameComponents(registry);
    Services none;
    Engine engine(registry, none, 1);
    SceneFile file(scene);
    try {
        engine.load(file.path());
    } catch (const SceneError& e) {
        std::string message = e.what();
        return message.substr(message.find(": ") + 2);  // without the temporary file's name
    }
    return "";
}

TEST(GameScene, LoadsWholeAsOneFile) {
    EXPECT_EQ(load(joinedGameScene()), "");
}

struct ShortArray {
    const char* type;
    const char* field;
    size_t keep;
    std::string message;

    friend void PrintTo(const ShortArray& c, std::ostream* os) { *os << c.type << "." << c.field; }
};

class GameSceneRefuses : public ::testing::TestWithParam<ShortArray> {};

TEST_P(GameSceneRefuses, AnArrayShorterThanTheComponentIndexes) {
    const ShortArray& c = GetParam();
    json scene = joinedGameScene();
    bool found = false;
    for (json& object : scene["objects"]) {
        if (!object.contains("components")) continue;
        for (json& component : object["components"]) {
            if (component["type"] != c.type) continue;
            json& list = component["fields"][c.field];
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(c.keep), list.end());
            found = true;
        }
    }
    ASSERT_TRUE(found) << "no " << c.type << " in the game's scene";
    EXPECT_EQ(load(scene), c.message);
}

INSTANTIATE_TEST_SUITE_P(
    FoundByProbingTheScene, GameSceneRefuses,
    ::testing::Values(
        // A tap in the hamster room moved the coin burst to positions[0] of an empty list.
        ShortArray{"TapTapTap", "positions", 0,
                   "object tapSurface: field TapTapTap.positions: needs at least 1 element, got 0"},
        // Buying or upgrading the wheel of slot 10 played carkefekt[9].
        ShortArray{"Upgradeler", "carkefekt", 9,
                   "object hamsterRoom: field Upgradeler.carkefekt: needs at least 10 elements, "
                   "got 9"}));

}  // namespace
}  // namespace spinville
