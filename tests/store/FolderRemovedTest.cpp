// The save folder (or the save in it) removed while the game runs: the game notices it, at the
// next pause or within a sync of the next writes, and writes the folder and the file again from
// the game in memory; when it cannot, it says that progress is no longer being saved.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "platform/headless/MemoryLog.h"
#include "platform/store/GameStore.h"
#include "platform/store/SaveFileStore.h"
#include "tests/support/ScratchDir.h"

namespace spinville {
namespace {

using ::testing::HasSubstr;

struct Removal {
    const char* what;
    std::function<void(const std::string& folder)> remove;
};

const Removal kRemovals[] = {
    {"the folder", [](const std::string& f) { std::filesystem::remove_all(f); }},
    {"the save", [](const std::string& f) { std::filesystem::remove(SavePaths{f}.data()); }},
};

// Plays frames until the save is back on the disk: the sync thread's notice, then the next frame's
// rebuild. Bounded, so that a game that never notices fails rather than hangs.
bool writeUntilBack(KeyValueStore& store, const std::string& folder) {
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int n = 0; std::chrono::steady_clock::now() < giveUp; ++n) {
        store.setInt("Counter", 1000 + n);
        store.commit();
        if (std::filesystem::exists(SavePaths{folder}.data())) return true;
        std::this_thread::yield();
    }
    return false;
}

TEST(SaveRemoved, TheGameWritesItAgainFromMemory) {
    for (const Removal& removal : kRemovals) {
        for (bool atPause : {true, false}) {
            SCOPED_TRACE(std::string(removal.what) + (atPause ? ", a pause" : ", in play"));
            testing::ScratchDir dir;
            std::string folder = dir / "spinville";
            MemoryLog log;
            int32_t last = 0;
            {
                GameStore opened = openGameStore(folder, log);
                std::vector<std::string> shown;
                opened.saveFile->onProblem([&](const std::string& t) { shown.push_back(t); });
                opened.store->setInt("Parsel", 4);
                opened.store->flush();
                removal.remove(folder);
                opened.store->setInt("Parsel", 5);
                if (atPause) {
                    opened.store->flush();
                } else {
                    ASSERT_TRUE(writeUntilBack(*opened.store, folder));
                }
                ASSERT_TRUE(std::filesystem::exists(SavePaths{folder}.data()));
                ASSERT_EQ(log.lines().size(), 1u);
                EXPECT_THAT(log.lines()[0].text, HasSubstr("written again"));
                EXPECT_TRUE(shown.empty());
                opened.store->setInt("Counter", 77);
                last = opened.store->getInt("Counter", 0);
                // The folder's lock came along: no second game now.
                EXPECT_TRUE(openGameStore(folder, log).refusal);
            }
            GameStore again = openGameStore(folder, log);
            EXPECT_FALSE(again.notice);
            EXPECT_EQ(again.store->getInt("Parsel", 0), 5);
            EXPECT_EQ(again.store->getInt("Counter", 0), last);
        }
    }
}

TEST(SaveRemoved, WithAnotherGameInTheNewFolderThePlayerIsTold) {
    testing::ScratchDir dir;
    std::string folder = dir / "spinville";
    MemoryLog log;
    GameStore opened = openGameStore(folder, log);
    std::vector<std::string> shown;
    opened.saveFile->onProblem([&](const std::string& t) { shown.push_back(t); });
    opened.store->setInt("Parsel", 4);
    std::filesystem::remove_all(folder);
    MemoryLog otherLog;
    GameStore other = openGameStore(folder, otherLog);
    ASSERT_TRUE(other.store);
    other.store->setInt("Parsel", 9);
    opened.store->setInt("Parsel", 5);
    opened.store->flush();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_THAT(shown[0], HasSubstr("progress is no longer being saved"));
    EXPECT_EQ(opened.store->getInt("Parsel", 0), 5);  // plays on in memory
    opened.store.reset();
    other.store.reset();
    EXPECT_EQ(openGameStore(folder, log).store->getInt("Parsel", 0), 9);
}

}  // namespace
}  // namespace spinville
