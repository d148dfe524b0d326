// Opening the saved game: a new directory, files that cannot serve, which are moved aside (never
// overwritten or deleted) while the game starts fresh or from the newest good copy, saves of
// earlier versions, a second game on the same save, read-only folders and full disks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <random>

#include "SaveFixtures.h"
#include "platform/headless/MemoryLog.h"
#include "platform/store/GameStore.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SaveFileStore.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScratchDir.h"

namespace spinville {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Gives the local date, such as 2026-12-25, which is ten characters and a terminator and so fits
// the sixteen of `text`. The tests match it against the date in the name of a file moved aside.
std::string today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

// The seed is fixed, so every run gets the same bytes and a failure repeats. A char keeps the low
// eight bits of each draw, and a shorter result is the beginning of a longer one.
std::string randomBytes(size_t size) {
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

// Each test gets a folder and a log of its own. A test usually lets one game leave a save, damages
// or blocks something in the folder, then opens it again and checks the store, the notice, the
// moved file and the log together.
class GameStoreTest : public ::testing::Test {
  protected:
    std::string data() const { return paths().data(); }
    SavePaths paths() const { return {dir.path()}; }

    // A store with a few settings, closed again: what the game leaves behind.
    void writeGoodStore() {
        GameStore opened = openGameStore(dir.path(), log);
        opened.store->setFloat("Coins", 42.0f);
        opened.store->setInt("Parsel", 3);
        // Closing is what leaves the good copy: no flush comes before it, yet a test that deletes
        // the data file right after this still finds Parsel 3. It also gives up the folder, which
        // refuses another game while a store is open on it.
        opened.store.reset();
        // Drops what was logged so far, so that a test's count of lines covers only its own
        // opening and play.
        log.take();
    }
    // Without these the game has nothing to fall back on and must start fresh. A copy that does
    // not exist is no error here, as `remove` then just returns false.
    void removeGoodCopies() {
        std::filesystem::remove(paths().good(1));
        std::filesystem::remove(paths().good(2));
    }

    // Stores are locals of the tests and so go before these two members. That order matters,
    // because a store may still write to the folder and log a problem while it is played and
    // closed.
    testing::ScratchDir dir;
    MemoryLog log;
};

TEST_F(GameStoreTest, ANewDirectoryIsMadeAndStartsEmpty) {
    // Neither `data` nor `spinville` exists yet, so the opening has to make both levels.
    std::string nested = dir / "data/spinville";
    GameStore opened = openGameStore(nested, log);
    ASSERT_TRUE(opened.store);
    EXPECT_FALSE(opened.notice);
    EXPECT_TRUE(opened.movedTo.empty());
    EXPECT_TRUE(log.lines().empty());
    opened.store->setInt("Parsel", 1);
    // The file is there after one write, with no flush and no exit.
    EXPECT_TRUE(std::filesystem::exists(SavePaths{nested}.data()));
}

struct BadFile {
    const char* what;
    // Called with the path of a real save that a game has just closed, so a case may replace the
    // file or keep a part of it.
    std::function<void(const std::string& path)> make;
};

// Each kind of data file that holds nothing the game can use.
std::vector<BadFile> badFiles() {
    return {
        {"empty", [](const std::string& p) { testing::writeFile(p, ""); }},
        {"text", [](const std::string& p) { testing::writeFile(p, "my notes, not a store\n"); }},
        {"random bytes", [](const std::string& p) { testing::writeFile(p, randomBytes(65536)); }},
        {"cut inside the header",
         [](const std::string& p) {
             std::string bytes = testing::readFile(p);
             testing::writeFile(p, bytes.substr(0, 20));
         }},
        {"cut inside the first record",
         [](const std::string& p) {
             std::string bytes = testing::readFile(p);
             testing::writeFile(p, bytes.substr(0, 40));
         }},
        {"a directory",
         [](const std::string& p) {
             // A directory cannot be created where a file stands, so the save goes first.
             std::filesystem::remove(p);
             std::filesystem::create_directory(p);
         }},
    };
}

TEST_F(GameStoreTest, AnUnusableFileIsMovedAsideUntouchedAndTheGameStartsFresh) {
    for (const BadFile& bad : badFiles()) {
        SCOPED_TRACE(bad.what);
        // A fresh folder and log for each kind of file: a file moved aside or a line logged in one
        // round would otherwise count in the next.
        testing::ScratchDir caseDir;
        MemoryLog caseLog;
        SavePaths paths{caseDir.path()};
        {
            GameStore first = openGameStore(caseDir.path(), caseLog);
            // Three hundred keys make a file far longer than the 20 and 40 bytes the cuts keep, so
            // both really lose data. Key1 later shows whether anything of this save got through.
            for (int i = 0; i < 300; ++i) first.store->setFloat("Key" + std::to_string(i), 1.0f);
        }
        // With a copy left, the game would go on from it instead of starting fresh, and the notice
        // would read differently.
        std::filesystem::remove(paths.good(1));
        std::filesystem::remove(paths.good(2));
        bad.make(paths.data());
        // Both are taken before the opening, because afterwards this path holds the new save. A
        // directory has no bytes to compare, so for it only the move itself is checked.
        bool isDirectory = std::filesystem::is_directory(paths.data());
        std::string before = isDirectory ? "" : testing::readFile(paths.data());
        caseLog.take();

        GameStore opened = openGameStore(caseDir.path(), caseLog);
        ASSERT_TRUE(opened.store);
        // Having a store is not enough, since the game can also play on in memory alone. This asks
        // the file store itself whether the fresh game reaches the disk.
        EXPECT_TRUE(dynamic_cast<SaveFileStore*>(opened.store.get())->saving());
        // Only the beginning of the name is compared: several files can be moved aside on one day,
        // and their names have to differ after the date.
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
        // The folder must be given up before the next opening, which would otherwise be refused.
        // That opening then finds a sound new save and has nothing to tell.
        opened.store.reset();
        GameStore again = openGameStore(caseDir.path(), caseLog);
        EXPECT_FALSE(again.notice);
        EXPECT_EQ(again.store->getInt("Parsel", 0), 2);
    }
}

// An empty data file (what a crash can leave) or one that points to an empty file elsewhere:
// moved aside, the good copy carries the game on, the file pointed to is never written, and the
// game that went on from the copy does not replace the copies with what it plays.
TEST_F(GameStoreTest, AnEmptyDataFileFallsBackToTheGoodCopyAndKeepsIt) {
    for (bool viaLink : {false, true}) {
        SCOPED_TRACE(viaLink ? "a link to an empty file" : "an empty file");
        testing::ScratchDir caseDir, elsewhere;
        MemoryLog caseLog;
        SavePaths paths{caseDir.path()};
        {
            GameStore first = openGameStore(caseDir.path(), caseLog);
            first.store->setInt("Parsel", 6);
        }
        // The first game was closed with Parsel at 6, so this copy holds 6. Its bytes are the
        // measure for both later checks: unchanged after the game that fell back on it, then
        // passed on to the second copy.
        std::string goodBefore = testing::readFile(paths.good(1));
        // The name has to be free, since a symbolic link cannot be created over an existing file.
        std::filesystem::remove(paths.data());
        std::string target = elsewhere / "empty";
        testing::writeFile(target, "");
        if (viaLink) {
            std::filesystem::create_symlink(target, paths.data());
        } else {
            testing::writeFile(paths.data(), "");
        }

        GameStore opened = openGameStore(caseDir.path(), caseLog);
        ASSERT_TRUE(opened.notice);
        EXPECT_THAT(*opened.notice,
                    HasSubstr("The game goes on from the copy kept at your last pause."));
        EXPECT_EQ(opened.store->getInt("Parsel", 0), 6);
        opened.store->setInt("Parsel", 7);
        // A pause and an exit are the two moments at which copies are otherwise refreshed. Both
        // happen here with Parsel at 7, and the first copy must still be the one with 6.
        opened.store->flush();
        opened.store.reset();
        // In the link case this shows that the new save took the place of the link and was not
        // written through it. Without a link the target is never involved.
        EXPECT_EQ(testing::readFile(target), "");
        EXPECT_EQ(testing::readFile(paths.good(1)), goodBefore);

        // The next launch opens cleanly, and from then on the copies follow the game again.
        GameStore again = openGameStore(caseDir.path(), caseLog);
        EXPECT_FALSE(again.notice);
        EXPECT_EQ(again.store->getInt("Parsel", 0), 7);
        again.store->setInt("Parsel", 8);
        again.store.reset();
        // The copies move along by one: the exit with Parsel at 8 puts a new copy first, and the
        // one with 6 becomes the second. A fallback thus holds back the copies for one session
        // only.
        EXPECT_NE(testing::readFile(paths.good(1)), goodBefore);
        EXPECT_EQ(testing::readFile(paths.good(2)), goodBefore);
    }
}

TEST_F(GameStoreTest, AMissingDataFileBesideGoodCopiesGoesOnFromTheNewest) {
    writeGoodStore();
    // There is no file to move aside in this case, so the notice speaks of a missing save and
    // names no path.
    std::filesystem::remove(data());
    GameStore opened = openGameStore(dir.path(), log);
    ASSERT_TRUE(opened.notice);
    EXPECT_EQ(*opened.notice,
              "Your saved game was missing. The game goes on from the copy kept at your last "
              "pause.");
    EXPECT_EQ(opened.store->getInt("Parsel", 0), 3);
}

// Opens the store in `dir` as the unprivileged user "nobody" in a child process (root reads and
// writes every file); the child's exit status tells what it saw.
int asNobody(const std::function<int()>& body) {
    pid_t child = fork();
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(10);
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int openAsNobody(const std::string& dir, const std::function<int(GameStore&, MemoryLog&)>& check) {
    return asNobody([&] {
        MemoryLog log;
        GameStore opened = openGameStore(dir, log);
        return check(opened, log);
    });
}

TEST_F(GameStoreTest, AFileWithoutPermissionIsMovedAside) {
    writeGoodStore();
    removeGoodCopies();
    std::string before = testing::readFile(data());
    // The check may run in a child process, where a failed expectation would not reach the
    // parent's results. It returns a number of its own for each failure instead, and 0 when all is
    // well.
    auto check = [](GameStore& opened, MemoryLog& log) {
        if (opened.movedTo.empty() || !opened.notice) return 11;
        if (log.lines().size() != 1 ||
            log.lines()[0].text.find("Permission denied") == std::string::npos)
            return 12;
        if (opened.store->hasKey("Coins")) return 13;
        return 0;
    };
    if (geteuid() == 0) {
        // The directory is the player's; the file is not theirs to read.
        ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
        // Only the owner, root, may now read the file. Moving it still works for nobody, since a
        // rename needs write permission on the folder and not on the file.
        ASSERT_EQ(::chmod(data().c_str(), 0600), 0);
        EXPECT_EQ(openAsNobody(dir.path(), check), 0);
    } else {
        // Mode 0 shuts out the owner too, as long as the owner is not root. The folder stays
        // writable, so the file can be renamed but not opened.
        ASSERT_EQ(::chmod(data().c_str(), 0), 0);
        GameStore opened = openGameStore(dir.path(), log);
        EXPECT_EQ(check(opened, log), 0);
    }
    std::vector<std::string> moved;
    // The name is looked up in the folder because a child's `movedTo` ends with the child. Exactly
    // one match also shows that nothing else was moved.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (entry.path().filename().string().starts_with("data-unreadable-"))
            moved.push_back(entry.path());
    ASSERT_EQ(moved.size(), 1u);
    ::chmod(moved[0].c_str(), 0600);
    EXPECT_EQ(testing::readFile(moved[0]), before);
}

// A save the player may read but not write: the saved progress plays, in memory, and the notice
// gives the reason once; nothing on the disk changes.
TEST_F(GameStoreTest, AReadOnlySavePlaysItsProgressWithTheNotice) {
    writeGoodStore();
    std::string before = testing::readFile(data());
    auto check = [](GameStore& opened, MemoryLog& log) {
        if (!opened.store || !opened.movedTo.empty()) return 11;
        if (opened.store->getInt("Parsel", 0) != 3) return 12;
        if (!opened.notice || opened.notice->find("cannot be saved") == std::string::npos)
            return 13;
        // The second search starts one character after the first match, so it finds the reason
        // only if the notice gives it twice.
        size_t reason = opened.notice->find("Permission denied");
        if (reason == std::string::npos ||
            opened.notice->find("Permission denied", reason + 1) != std::string::npos)
            return 14;
        if (log.lines().size() != 1) return 15;
        opened.store->setInt("Parsel", 4);  // plays on in memory
        if (opened.store->getInt("Parsel", 0) != 4) return 16;
        // Closes the store here because `_exit` would skip it. The exit is one more moment at
        // which the game might write, and the file is compared only after it.
        opened.store.reset();
        return 0;
    };
    if (geteuid() == 0) {
        ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
        EXPECT_EQ(openAsNobody(dir.path(), check), 0);  // root's folder, nobody's game
    } else {
        // Without write permission on the folder no file can be created, renamed or deleted in it,
        // although the save itself keeps its mode. The permission is given back afterwards for the
        // same reason, so that the folder can be cleared.
        ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
        GameStore opened = openGameStore(dir.path(), log);
        EXPECT_EQ(check(opened, log), 0);
        ::chmod(dir.path().c_str(), 0755);
    }
    EXPECT_EQ(testing::readFile(data()), before);
}

// A folder the game may not even look into (another user's): the game starts fresh in memory,
// and the notice says that the save there could not be read, not only that it cannot be saved.
TEST_F(GameStoreTest, AFolderThatCannotBeReadSaysTheSaveCouldNotBeRead) {
    writeGoodStore();
    std::string before = testing::readFile(data());
    auto check = [](GameStore& opened, MemoryLog&) {
        if (!opened.store || opened.refusal) return 11;
        if (opened.store->hasKey("Coins")) return 12;
        if (!opened.notice) return 13;
        if (opened.notice->find("Your saved game could not be read") == std::string::npos)
            return 14;
        if (opened.notice->find("Permission denied") == std::string::npos) return 15;
        if (opened.notice->find("cannot be saved") == std::string::npos) return 16;
        return 0;
    };
    if (geteuid() == 0) {
        EXPECT_EQ(openAsNobody(dir.path(), check), 0);  // root's folder, mode 0700
    } else {
        ASSERT_EQ(::chmod(dir.path().c_str(), 0), 0);
        GameStore opened = openGameStore(dir.path(), log);
        EXPECT_EQ(check(opened, log), 0) << opened.notice.value_or("");
        ::chmod(dir.path().c_str(), 0700);
    }
    EXPECT_EQ(testing::readFile(data()), before);
}

// A folder its owner may write but not list (mode 0300) cannot be locked: rather than two games
// on one save, the game refuses with the reason, and the save stays as it was.
TEST_F(GameStoreTest, AFolderThatCannotBeListedNeverLetsTwoGamesIn) {
    writeGoodStore();
    auto twoGames = [&]() -> int {
        MemoryLog log;
        GameStore first = openGameStore(dir.path(), log);
        GameStore second = openGameStore(dir.path(), log);
        if (first.store && second.store) return 11;
        const std::optional<std::string>& refusal = first.store ? second.refusal : first.refusal;
        if (!refusal || refusal->find(dir.path()) == std::string::npos) return 12;
        if (first.store && first.store->getInt("Parsel", 0) != 3) return 13;
        return 0;
    };
    if (geteuid() == 0) {
        // Root may list every folder: the folder and its files are nobody's, and so is the game.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
            ASSERT_EQ(::lchown(entry.path().c_str(), 65534, 65534), 0);
        ASSERT_EQ(::chown(dir.path().c_str(), 65534, 65534), 0);
        ASSERT_EQ(::chmod(dir.path().c_str(), 0300), 0);
        EXPECT_EQ(asNobody(twoGames), 0);
    } else {
        ASSERT_EQ(::chmod(dir.path().c_str(), 0300), 0);
        EXPECT_EQ(twoGames(), 0);
    }
    ASSERT_EQ(::chmod(dir.path().c_str(), 0700), 0);
    GameStore again = openGameStore(dir.path(), log);
    ASSERT_TRUE(again.store);
    EXPECT_EQ(again.store->getInt("Parsel", 0), 3);
}

TEST_F(GameStoreTest, GoodCopiesThatCannotBeRefreshedAreReportedOnce) {
    writeGoodStore();
    std::filesystem::remove(paths().good(2));
    // A directory with something in it can neither be replaced by renaming a file over it nor be
    // deleted as an empty one, so the second copy's place stays blocked at every pause.
    std::filesystem::create_directories(paths().good(2) + "/in-the-way");
    GameStore opened = openGameStore(dir.path(), log);
    for (int i = 0; i < 3; ++i) {
        opened.store->setInt("Parsel", 10 + i);
        opened.store->flush();
    }
    // Three pauses fail to refresh the copies, but the log has one line. The save itself is not
    // affected: the next opening finds 12, the value of the last round (10 + 2).
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_THAT(log.lines()[0].text, HasSubstr("cannot be refreshed"));
    opened.store.reset();
    EXPECT_EQ(openGameStore(dir.path(), log).store->getInt("Parsel", 0), 12);
}

TEST_F(GameStoreTest, TheNewestGoodCopyCarriesTheGameOn) {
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
    // The pause copied 42 and the exit 43. Getting 43 shows that the newer copy was chosen,
    // although the notice speaks of the last pause in either case.
    EXPECT_EQ(opened.store->getFloat("Coins", 0), 43.0f);
    ASSERT_TRUE(opened.notice);
    EXPECT_EQ(*opened.notice, "Your saved game could not be read and was moved to " +
                                  opened.movedTo +
                                  ". The game goes on from the copy kept at your last pause.");
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(paths().good(1)));
}

TEST_F(GameStoreTest, DamagedGoodCopiesAreNotUsedNorChanged) {
    writeGoodStore();
    testing::writeFile(paths().good(1), "junk");
    testing::writeFile(paths().good(2), "junk 2");
    testing::writeFile(data(), "junk too");
    GameStore opened = openGameStore(dir.path(), log);
    ASSERT_TRUE(opened.notice);
    EXPECT_THAT(*opened.notice, HasSubstr("The game starts fresh."));
    EXPECT_FALSE(opened.store->hasKey("Coins"));
    opened.store->setInt("Parsel", 1);
    opened.store.reset();
    // The fresh game has played and closed, and yet both damaged copies are as they were: a
    // session that could not use its save leaves the copies alone, even when they are of no use.
    EXPECT_EQ(testing::readFile(paths().good(1)), "junk");
    EXPECT_EQ(testing::readFile(paths().good(2)), "junk 2");
}

TEST_F(GameStoreTest, MovedFilesNeverReplaceOneAnother) {
    std::set<std::string> moved;
    for (int i = 0; i < 3; ++i) {
        testing::writeFile(data(), "bad " + std::to_string(i));
        GameStore opened = openGameStore(dir.path(), log);
        opened.store.reset();
        // Takes away any copies the closed game made, so that each round starts with nothing but a
        // bad data file.
        removeGoodCopies();
        moved.insert(opened.movedTo);
        EXPECT_EQ(testing::readFile(opened.movedTo), "bad " + std::to_string(i));
    }
    // All three were moved within moments of each other, so the date alone cannot tell them apart.
    // A name used twice would count once in the set, and the earlier file's bytes would be lost.
    EXPECT_EQ(moved.size(), 3u);
}

// ---- saves of earlier versions ------------------------------------------------------------

TEST_F(GameStoreTest, AnEarlierVersionsSaveLoadsAndIsKeptAside) {
    ASSERT_TRUE(testing::writeLegacySave(
        dir.path(), {{"Parsel", testing::intValue(4)},
                     {"Coins", testing::floatValue(2.5f)},
                     {"LAST_LOGIN", testing::textValue("12/17/2026 3:15:03 PM")}}));
    // Read before the opening, which takes the file away from this name. The same bytes must turn
    // up under the new name, even after the game has written Parsel 5.
    std::string before = testing::readFile(dir / "data.mdb");
    {
        GameStore opened = openGameStore(dir.path(), log);
        EXPECT_FALSE(opened.notice);
        EXPECT_EQ(opened.store->getInt("Parsel", 0), 4);
        EXPECT_EQ(opened.store->getFloat("Coins", 0), 2.5f);
        EXPECT_EQ(opened.store->getString("LAST_LOGIN", ""), "12/17/2026 3:15:03 PM");
        opened.store->setInt("Parsel", 5);
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "data.mdb"));
    EXPECT_EQ(testing::readFile(dir / "data-before-update.mdb"), before);
    GameStore again = openGameStore(dir.path(), log);
    EXPECT_FALSE(again.notice);
    // The value is 5 and not the earlier save's 4, so the second launch reads the new file and
    // does not take over the old one again. Coins was not written since and shows that the other
    // entries came along for good.
    EXPECT_EQ(again.store->getInt("Parsel", 0), 5);
    EXPECT_EQ(again.store->getFloat("Coins", 0), 2.5f);
}

TEST_F(GameStoreTest, AnEmptyEarlierSaveGoesOnFromItsLastGoodCopy) {
    ASSERT_TRUE(testing::writeLegacySave(dir.path(), {{"Parsel", testing::intValue(4)}}));
    // The copy has to be made while the file is still whole, as the next step cuts the original to
    // nothing.
    std::filesystem::copy_file(dir / "data.mdb", dir / "last-good.mdb");
    std::filesystem::resize_file(dir / "data.mdb", 0);
    GameStore opened = openGameStore(dir.path(), log);
    ASSERT_TRUE(opened.notice);
    EXPECT_THAT(*opened.notice,
                HasSubstr("The game goes on from the copy kept at your last pause."));
    EXPECT_THAT(opened.movedTo, HasSubstr("data-unreadable-"));
    EXPECT_EQ(std::filesystem::file_size(opened.movedTo), 0u);
    EXPECT_EQ(opened.store->getInt("Parsel", 0), 4);
}

// ---- one game at a time -------------------------------------------------------------------

TEST_F(GameStoreTest, ASecondGameOnTheSameSaveIsRefused) {
    GameStore first = openGameStore(dir.path(), log);
    first.store->setInt("Parsel", 1);
    // Both games run in one process here. A lock that belongs to the process, such as a classic
    // `fcntl` record lock, would let the second one in, so this also holds the lock to being one
    // per opening.
    GameStore second = openGameStore(dir.path(), log);
    // A refused opening has no store at all, so a caller must look at `refusal` before using it.
    // The first game plays on undisturbed, and the folder is free again once its store is gone.
    EXPECT_FALSE(second.store);
    ASSERT_TRUE(second.refusal);
    EXPECT_THAT(*second.refusal, HasSubstr(dir.path()));
    EXPECT_EQ(first.store->getInt("Parsel", 0), 1);
    first.store.reset();
    GameStore third = openGameStore(dir.path(), log);
    ASSERT_TRUE(third.store);
    EXPECT_EQ(third.store->getInt("Parsel", 0), 1);
}

// The lock is the folder's own: nothing done to the files in it lets a second game in.
TEST_F(GameStoreTest, NothingDoneToTheFilesLetsASecondGameIn) {
    const std::pair<const char*, std::function<void(const std::string&)>> kDone[] = {
        {"every file removed",
         [](const std::string& d) {
             for (const auto& entry : std::filesystem::directory_iterator(d))
                 std::filesystem::remove_all(entry.path());
         }},
        {"a lock file of an earlier version removed",
         [](const std::string& d) { std::filesystem::remove(d + "/game.lock"); }},
        {"a folder and a link in the files' places",
         [](const std::string& d) {
             // Both names have to be free before a directory and a link can take them. The link
             // points to nothing, so opening it as an existing file would fail.
             std::filesystem::remove(d + "/data.sav");
             std::filesystem::remove(d + "/game.lock");
             std::filesystem::create_directory(d + "/data.sav");
             std::filesystem::create_symlink(d + "/nowhere", d + "/game.lock");
         }},
    };
    for (const auto& [what, done] : kDone) {
        SCOPED_TRACE(what);
        testing::ScratchDir caseDir;
        // Puts a `game.lock` in place so that the cases that remove it have something to remove.
        // The first game opens beside it without trouble.
        testing::writeFile(caseDir / "game.lock", "");
        GameStore first = openGameStore(caseDir.path(), log);
        first.store->setInt("Parsel", 1);
        done(caseDir.path());
        GameStore second = openGameStore(caseDir.path(), log);
        EXPECT_FALSE(second.store);
        EXPECT_TRUE(second.refusal);
    }
}

TEST_F(GameStoreTest, AKilledGameNeverBlocksTheNext) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = fork();
    if (child == 0) {
        MemoryLog childLog;
        GameStore opened = openGameStore(dir.path(), childLog);
        opened.store->setInt("Parsel", 9);
        opened.store->commit();
        char c = 'r';
        if (::write(ready[1], &c, 1) != 1) _exit(1);
        for (;;) ::pause();
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    EXPECT_TRUE(openGameStore(dir.path(), log).refusal);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    GameStore opened = openGameStore(dir.path(), log);
    ASSERT_TRUE(opened.store);
    EXPECT_FALSE(opened.notice);
    EXPECT_EQ(opened.store->getInt("Parsel", 0), 9);
    ::close(ready[0]);
    ::close(ready[1]);
}

// ---- a full disk --------------------------------------------------------------------------

// In a small file system of its own: a save that cannot be rebuilt at open, and a file that
// fills up in play. No signal, the game plays on with the notice, what is on the disk stays.
TEST_F(GameStoreTest, AFullDiskNeverStopsTheGameAndKeepsTheSave) {
    std::string disk = dir / "disk";
    std::filesystem::create_directory(disk);
    int status = testing::withOwnMounts([&]() -> int {
        if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=12m") != 0)
            return testing::kNoOwnMounts;
        MemoryLog log;
        {
            GameStore opened = openGameStore(disk, log);
            if (opened.notice) return 10;
            opened.store->setInt("Parsel", 3);
        }
        testing::fillUp(disk);
        std::string before = testing::readFile(disk + "/data.sav");
        {
            GameStore opened = openGameStore(disk, log);
            if (!opened.notice || opened.notice->find("cannot be saved") == std::string::npos ||
                opened.notice->find("No space left on device") == std::string::npos)
                return 11;
            if (opened.store->getInt("Parsel", 0) != 3) return 12;
            opened.store->setInt("Parsel", 4);
            opened.store->flush();
        }
        if (testing::readFile(disk + "/data.sav") != before) return 13;

        // Room for the save at open, none when it grows; some again before the exit.
        std::filesystem::remove(disk + "/filler");
        GameStore opened = openGameStore(disk, log);
        if (opened.notice) return 14;
        testing::writeFile(disk + "/room", std::string(64 << 10, 'r'));
        testing::fillUp(disk);
        log.take();
        std::vector<std::string> shown;  // what the player is told in play
        opened.saveFile->onProblem([&](const std::string& text) { shown.push_back(text); });
        for (int i = 0; i < 400000; ++i) {
            opened.store->setInt("Counter", i);
            opened.store->commit();
        }
        if (opened.store->getInt("Counter", 0) != 399999) return 15;
        if (log.lines().size() != 1 ||
            log.lines()[0].text.find("right now (No space left on device)") == std::string::npos)
            return 16;
        if (shown.size() != 1 || shown[0].find("No space left on device") == std::string::npos)
            return 18;
        std::filesystem::remove(disk + "/room");
        opened.store.reset();  // the exit
        std::filesystem::remove(disk + "/filler");
        GameStore again = openGameStore(disk, log);
        int32_t kept = again.store->getInt("Counter", -1);
        if (again.notice || kept != 399999 || again.store->getInt("Parsel", 0) != 3) return 17;
        return 0;
    });
    if (status == testing::kNoOwnMounts) GTEST_SKIP() << "no mounts allowed here";
    EXPECT_EQ(status, 0);
}

// A frame whose record finds the file full and no room on the disk for the next one is not
// written at all: saving pauses with the notice, the game plays on, and the save on the disk
// holds the frame before it whole, also when the exit finds no room to catch up either.
TEST_F(GameStoreTest, AFrameThatFindsTheDiskFullIsNotWrittenAtAll) {
    const char* const kPurchase[] = {"Coins",     "Bina1", "Bina1fiyat", "Bina1gelir",
                                     "Coinartis", "Power", "Parsel",     "Ogretici"};
    std::string disk = dir / "disk";
    std::filesystem::create_directory(disk);
    int status = testing::withOwnMounts([&]() -> int {
        if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=12m") != 0)
            return testing::kNoOwnMounts;
        MemoryLog log;
        int32_t frames = 0;
        auto playFrame = [&](KeyValueStore& store) {
            ++frames;
            for (const char* key : kPurchase) store.setInt(key, frames);
            store.commit();
        };
        {
            GameStore opened = openGameStore(disk, log);
            if (opened.notice) return 10;
            testing::fillUp(disk);
            std::vector<std::string> shown;
            opened.saveFile->onProblem([&](const std::string& text) { shown.push_back(text); });
            while (shown.empty() && frames < 1000000) playFrame(*opened.store);
            if (shown.size() != 1 || shown[0].find("No space left on device") == std::string::npos)
                return 11;
            for (int i = 0; i < 10; ++i) playFrame(*opened.store);
            if (opened.store->getInt("Bina1", 0) != frames) return 12;
        }  // the exit, on a disk still full
        std::filesystem::remove(disk + "/filler");
        GameStore again = openGameStore(disk, log);
        if (!again.store || again.notice) return 13;
        int32_t kept = again.store->getInt(kPurchase[0], -1);
        for (const char* key : kPurchase)
            if (again.store->getInt(key, -1) != kept) return 14;
        return kept > 0 ? 0 : 15;
    });
    if (status == testing::kNoOwnMounts) GTEST_SKIP() << "no mounts allowed here";
    EXPECT_EQ(status, 0) << "14: the save holds part of a frame";
}

// A disk with room for what the save holds, but little more: the game saves all along.
TEST_F(GameStoreTest, ASmallOrNearlyFullDiskGoesOnSaving) {
    std::string disk = dir / "disk";
    std::filesystem::create_directory(disk);
    int status = testing::withOwnMounts([&]() -> int {
        if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=1m") != 0)
            return testing::kNoOwnMounts;
        // Written back to back, the file is rebuilt every few writes; on a busy machine the
        // sync thread may not yet have let go of the file before when the disk is nearly full,
        // and saving then pauses until the next pause, which writes it again. That is allowed
        // there (`nearlyFull`); what counts is that the next launch has every write.
        auto play = [&](int from, int to, bool nearlyFull = false) -> int {
            MemoryLog log;
            GameStore opened = openGameStore(disk, log);
            if (opened.notice || opened.store->getInt("Counter", 0) != from) return 10;
            for (int i = from + 1; i <= to; ++i) {
                opened.store->setInt("Counter", i);
                opened.store->commit();
            }
            opened.store.reset();
            for (const auto& line : log.lines()) {
                bool paused =
                    line.text.find("right now (No space left on device)") != std::string::npos ||
                    line.text.find("Progress is saved again") != std::string::npos;
                if (!nearlyFull || !paused) return 11;
            }
            return 0;
        };
        // A small disk, the file rebuilt many times.
        for (int launch = 0; launch < 3; ++launch)
            if (int failed = play(launch * 20000, (launch + 1) * 20000)) return failed + launch;
        // No room for the file's usual size beside the one in place.
        testing::writeFile(disk + "/room", std::string(96 << 10, 'r'));
        testing::fillUp(disk);
        std::filesystem::remove(disk + "/room");
        if (int failed = play(60000, 80000, true)) return 20 + failed;
        return play(80000, 80000) ? 30 : 0;
    });
    if (status == testing::kNoOwnMounts) GTEST_SKIP() << "no mounts allowed here";
    EXPECT_EQ(status, 0);
}

using spinville::testing::ScopedEnv;

// HOME stays set for all three cases, while each XDG_DATA_HOME lives in a block of its own and is
// gone before the next is set. With none set, the path falls back to `.local/share` below HOME.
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
