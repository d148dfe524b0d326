// Opening the game's stored settings: a new directory, and files that cannot serve, which are
// moved aside (never overwritten or deleted) while the game starts fresh or from the last-good
// copy.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <random>

#include "TempDir.h"
#include "platform/headless/MemoryLog.h"
#include "platform/store/GameStore.h"
#include "platform/store/LmdbStore.h"
#include "platform/store/MemoryStore.h"
#include "tests/support/ScopedEnv.h"

namespace spinville {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

std::string today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

std::string randomBytes(size_t size) {
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

class GameStoreTest : public ::testing::Test {
  protected:
    std::string data() const { return LmdbStore::dataPath(dir.path()); }

    // A store with a few settings, closed again: what the game leaves behind.
    void writeGoodStore() {
        GameStore opened = openGameStore(dir.path(), log);
        opened.store->setFloat("Coins", 42.0f);
        opened.store->setInt("Parsel", 3);
        log.take();
    }

    testing::TempDir dir;
    MemoryLog log;
};

TEST_F(GameStoreTest, ANewDirectoryIsMadeAndStartsEmpty) {
    std::string nested = dir / "data/spinville";
    GameStore opened = openGameStore(nested, log);
    ASSERT_TRUE(opened.store);
    EXPECT_FALSE(opened.notice);
    EXPECT_TRUE(opened.movedTo.empty());
    EXPECT_TRUE(log.lines().empty());
    opened.store->setInt("Parsel", 1);
    EXPECT_TRUE(std::filesystem::exists(LmdbStore::dataPath(nested)));
}

struct BadFile {
    const char* what;
    std::function<void(const std::string& path)> make;
};

// Each kind of data file the game cannot use.
std::vector<BadFile> badFiles() {
    return {
        {"text", [](const std::string& p) { testing::writeFile(p, "my notes, not a store\n"); }},
        {"random bytes", [](const std::string& p) { testing::writeFile(p, randomBytes(65536)); }},
        {"cut inside the header",
         [](const std::string& p) {
             std::string bytes = testing::readFile(p);
             testing::writeFile(p, bytes.substr(0, 6000));
         }},
        {"cut before its last page",
         [](const std::string& p) {
             std::string bytes = testing::readFile(p);
             testing::writeFile(p, bytes.substr(0, 2 * 4096 + 100));
         }},
        {"a directory",
         [](const std::string& p) {
             std::filesystem::remove(p);
             std::filesystem::create_directory(p);
         }},
    };
}

TEST_F(GameStoreTest, AnUnusableFileIsMovedAsideUntouchedAndTheGameStartsFresh) {
    for (const BadFile& bad : badFiles()) {
        SCOPED_TRACE(bad.what);
        testing::TempDir caseDir;
        MemoryLog caseLog;
        {
            GameStore first = openGameStore(caseDir.path(), caseLog);
            for (int i = 0; i < 300; ++i) first.store->setFloat("Key" + std::to_string(i), 1.0f);
        }
        std::filesystem::remove(LmdbStore::lastGoodPath(caseDir.path()));
        std::string path = LmdbStore::dataPath(caseDir.path());
        bad.make(path);
        bool isDirectory = std::filesystem::is_directory(path);
        std::string before = isDirectory ? "" : testing::readFile(path);
        caseLog.take();

        GameStore opened = openGameStore(caseDir.path(), caseLog);
        ASSERT_TRUE(opened.store);
        EXPECT_EQ(dynamic_cast<MemoryStore*>(opened.store.get()), nullptr) << "on disk";
        EXPECT_THAT(opened.movedTo, StartsWith(caseDir / ("data-unreadable-" + today())));
        ASSERT_TRUE(std::filesystem::exists(opened.movedTo));
        if (!isDirectory) {
            EXPECT_EQ(testing::readFile(opened.movedTo), before);
        }

        ASSERT_EQ(caseLog.lines().size(), 1u);
        EXPECT_EQ(caseLog.lines()[0].level, MemoryLog::Level::Warning);
        EXPECT_THAT(caseLog.lines()[0].text, HasSubstr(opened.movedTo));
        ASSERT_TRUE(opened.notice);
        EXPECT_EQ(*opened.notice, "Your saved game could not be read and was moved to " +
                                      opened.movedTo + ". The game starts fresh.");

        EXPECT_FALSE(opened.store->hasKey("Key1"));
        opened.store->setInt("Parsel", 2);
        opened.store.reset();
        GameStore again = openGameStore(caseDir.path(), caseLog);
        EXPECT_FALSE(again.notice);
        EXPECT_EQ(again.store->getInt("Parsel", 0), 2);
    }
}

// Opens the store in `dir` as the unprivileged user "nobody" in a child process (root reads every
// file); the child's exit status tells what it saw.
int openAsNobody(const std::string& dir) {
    pid_t child = fork();
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(10);
        MemoryLog log;
        GameStore opened = openGameStore(dir, log);
        if (opened.movedTo.empty() || !opened.notice) _exit(11);
        if (log.lines().size() != 1 ||
            log.lines()[0].text.find("Permission denied") == std::string::npos)
            _exit(12);
        if (opened.store->hasKey("Coins")) _exit(13);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(GameStoreTest, AFileWithoutPermissionIsMovedAside) {
    writeGoodStore();
    std::filesystem::remove(LmdbStore::lastGoodPath(dir.path()));
    std::string before = testing::readFile(data());
    if (geteuid() == 0) {
        // The directory is the player's; the file is not theirs to read.
        ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
        ASSERT_EQ(::chmod(data().c_str(), 0600), 0);
        ASSERT_EQ(::chmod(LmdbStore::lockPath(dir.path()).c_str(), 0666), 0);
        EXPECT_EQ(openAsNobody(dir.path()), 0);
    } else {
        ASSERT_EQ(::chmod(data().c_str(), 0), 0);
        GameStore opened = openGameStore(dir.path(), log);
        EXPECT_FALSE(opened.movedTo.empty());
        EXPECT_TRUE(opened.notice);
        EXPECT_THAT(log.lines().at(0).text, HasSubstr("Permission denied"));
        EXPECT_FALSE(opened.store->hasKey("Coins"));
    }
    std::vector<std::string> moved;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (entry.path().filename().string().starts_with("data-unreadable-"))
            moved.push_back(entry.path());
    ASSERT_EQ(moved.size(), 1u);
    ::chmod(moved[0].c_str(), 0600);
    EXPECT_EQ(testing::readFile(moved[0]), before);
}

TEST_F(GameStoreTest, TheLastGoodCopyCarriesTheGameOn) {
    {
        GameStore opened = openGameStore(dir.path(), log);
        opened.store->setFloat("Coins", 42.0f);
        opened.store->flush();                   // the app is paused
        opened.store->setFloat("Coins", 43.0f);  // the exit syncs and copies again
    }
    testing::writeFile(data(), randomBytes(20000));
    log.take();

    GameStore opened = openGameStore(dir.path(), log);
    EXPECT_FALSE(opened.movedTo.empty());
    EXPECT_EQ(opened.store->getFloat("Coins", 0), 43.0f);
    ASSERT_TRUE(opened.notice);
    EXPECT_EQ(*opened.notice, "Your saved game could not be read and was moved to " +
                                  opened.movedTo +
                                  ". The game goes on from the copy kept at your last pause.");
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(LmdbStore::lastGoodPath(dir.path())));
}

TEST_F(GameStoreTest, ADamagedLastGoodCopyIsNotUsed) {
    writeGoodStore();
    testing::writeFile(LmdbStore::lastGoodPath(dir.path()), "junk");
    testing::writeFile(data(), "junk too");
    GameStore opened = openGameStore(dir.path(), log);
    ASSERT_TRUE(opened.notice);
    EXPECT_THAT(*opened.notice, HasSubstr("The game starts fresh."));
    EXPECT_FALSE(opened.store->hasKey("Coins"));
    EXPECT_EQ(testing::readFile(LmdbStore::lastGoodPath(dir.path())), "junk");
}

TEST_F(GameStoreTest, MovedFilesNeverReplaceOneAnother) {
    std::set<std::string> moved;
    for (int i = 0; i < 3; ++i) {
        testing::writeFile(data(), "bad " + std::to_string(i));
        GameStore opened = openGameStore(dir.path(), log);
        opened.store.reset();
        std::filesystem::remove(LmdbStore::lastGoodPath(dir.path()));
        moved.insert(opened.movedTo);
        EXPECT_EQ(testing::readFile(opened.movedTo), "bad " + std::to_string(i));
    }
    EXPECT_EQ(moved.size(), 3u);
}

TEST_F(GameStoreTest, AJunkLockFileIsRemadeAndTheSettingsStay) {
    writeGoodStore();
    testing::writeFile(LmdbStore::lockPath(dir.path()), randomBytes(9000));
    GameStore opened = openGameStore(dir.path(), log);
    EXPECT_FALSE(opened.notice);
    EXPECT_EQ(opened.store->getFloat("Coins", 0), 42.0f);
}

TEST_F(GameStoreTest, ADirectoryThatCannotBeMadeKeepsTheGameInMemory) {
    testing::writeFile(dir / "spinville", "a file where the directory should be");
    GameStore opened = openGameStore(dir / "spinville", log);
    ASSERT_TRUE(opened.store);
    EXPECT_NE(dynamic_cast<MemoryStore*>(opened.store.get()), nullptr);
    ASSERT_TRUE(opened.notice);
    EXPECT_THAT(*opened.notice, HasSubstr("cannot be saved"));
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(testing::readFile(dir / "spinville"), "a file where the directory should be");
}

using spinville::testing::ScopedEnv;

TEST(StoreDirectory, IsUnderXdgDataHomeElseTheHomeDirectory) {
    ScopedEnv home("HOME", "/home/player");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/data/player");
        EXPECT_EQ(defaultStoreDirectory(), "/data/player/spinville");
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(defaultStoreDirectory(), "/home/player/.local/share/spinville");
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", "relative/path");  // not absolute: ignored
        EXPECT_EQ(defaultStoreDirectory(), "/home/player/.local/share/spinville");
    }
}

}  // namespace
}  // namespace spinville
