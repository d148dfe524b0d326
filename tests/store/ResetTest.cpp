// The Delete key's reset on a saved game: the copy that lets a player undo it comes first, and a
// reset whose copy cannot be kept erases nothing and tells the player once, however many parts
// of the game saw the key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SaveFixtures.h"
#include "platform/headless/MemoryLog.h"
#include "platform/store/GameStore.h"
#include "platform/store/SaveFileStore.h"
#include "state/GameData.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ScratchDir.h"

namespace spinville {
namespace {

// One key press as the game sees it in the hamster room: its controller and its camera each
// call the reset in the same frame.
bool pressDelete(KeyValueStore& store, Log& log) {
    GameData::attach(&store);
    bool controller = GameData::resetStoredSettings(log);
    bool camera = GameData::resetStoredSettings(log);
    GameData::attach(nullptr);
    GameData::unload();
    return controller && camera;
}

// On a full disk (a small file system of its own): refused, told once on the screen, the save
// whole on the disk and in the game, no copy. With room again: one reset, one copy.
TEST(Reset, OnAFullDiskTheResetIsRefusedWithOneNoticeAndTheSaveKept) {
    testing::ScratchDir dir;
    const std::string disk = dir / "disk";
    std::filesystem::create_directory(disk);
    int status = testing::withOwnMounts([&]() -> int {
        if (!testing::mountSmallDisk(disk, "12m")) return testing::kNoOwnMounts;
        const SavePaths paths{disk};
        MemoryLog log;
        std::vector<std::string> shown;  // what the player is told; outlives the store
        GameStore opened = openGameStore(disk, log);
        opened.saveFile->onProblem([&](const std::string& text) { shown.push_back(text); });
        opened.store->setInt("Parsel", 3);
        opened.store->setFloat("Coins", 42.0f);
        testing::fillUp(disk);

        MemoryLog gameLog;
        if (pressDelete(*opened.store, gameLog)) return 10;
        if (shown.size() != 1 || shown[0].find("was not erased") == std::string::npos ||
            shown[0].find("No space left on device") == std::string::npos)
            return 11;
        if (!gameLog.lines().empty()) return 12;  // nothing said to be deleted
        if (log.take().size() != 1) return 13;    // the reason, once
        if (opened.store->getInt("Parsel", 0) != 3) return 14;
        if (testing::readFile(paths.beforeReset()) != "") return 15;
        // A later press, after the game wrote on (its income was not stopped), is told again.
        opened.store->setFloat("Coins", 43.0f);
        if (pressDelete(*opened.store, gameLog) || shown.size() != 2) return 16;

        std::filesystem::remove(disk + "/filler");
        if (!pressDelete(*opened.store, gameLog)) return 17;
        if (shown.size() != 2 || opened.store->hasKey("Parsel")) return 18;
        if (gameLog.lines().size() != 2) return 19;  // the line of each part that saw the key
        opened.store.reset();
        GameStore kept = openGameStore(disk, log);
        kept.store.reset();
        std::filesystem::copy_file(paths.beforeReset(), paths.data(),
                                   std::filesystem::copy_options::overwrite_existing);
        GameStore undone = openGameStore(disk, log);
        return undone.store->getInt("Parsel", 0) == 3 ? 0 : 20;
    });
    if (status == testing::kNoOwnMounts) GTEST_SKIP() << "no mounts allowed here";
    EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace spinville
