// The stored settings reach the disk when the app is paused, after the pause handlers wrote.
#include <gtest/gtest.h>

#include "platform/headless/HeadlessServices.h"
#include "platform/store/GameStore.h"
#include "platform/store/SaveFileStore.h"
#include "tests/engine/TestWorld.h"
#include "tests/support/ScratchDir.h"

namespace spinville {
namespace {

// Writes the time of the pause, as the offline-earnings component does.
class PauseWriter : public Component {
  public:
    void onPause(bool paused) override {
        if (paused) engine().store().setString("LAST_LOGIN", "12/17/2026 3:15:03 PM");
    }
};

TEST(PauseFlush, APauseSyncsTheStoreAndRefreshesTheLastGoodCopy) {
    testing::ScratchDir dir;
    HeadlessServices headless;
    MemoryLog& log = headless.log;
    std::unique_ptr<KeyValueStore> store = openGameStore(dir.path(), log).store;
    ASSERT_TRUE(store);

    ComponentRegistry registry;
    registry.add<PauseWriter>("PauseWriter");
    Engine engine(registry, headless.services(store.get(), nullptr), 1);
    engine.load(test::writeSceneFile(
        "scene.json", R"({"objects": [{"name": "o", "components": [{"type": "PauseWriter"}]}]})"));
    engine.launch();

    std::string copy = SavePaths{dir.path()}.good(1);
    EXPECT_FALSE(std::filesystem::exists(copy));
    engine.pause(true);
    ASSERT_TRUE(std::filesystem::exists(copy));

    // The copy holds what the pause handler wrote.
    testing::ScratchDir other;
    std::filesystem::copy_file(copy, SavePaths{other.path()}.data());
    auto fromCopy = openGameStore(other.path(), log).store;
    EXPECT_EQ(fromCopy->getString("LAST_LOGIN", ""), "12/17/2026 3:15:03 PM");
}

}  // namespace
}  // namespace spinville
