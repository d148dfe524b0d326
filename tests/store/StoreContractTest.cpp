// What every stored-settings store does: typed values, defaults for missing keys, the warning
// for a key read with another type, presence, erase-all.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <thread>

#include "platform/headless/MemoryLog.h"
#include "platform/store/BrowserStore.h"
#include "platform/store/MemoryStore.h"
#include "tests/store/PageStorageFakes.h"
#include "tests/support/ScratchDir.h"
#ifndef __EMSCRIPTEN__  // the wasm build has no save file (the browser keeps its own store)
#include "platform/store/GameStore.h"
#include "platform/store/SaveFileStore.h"
#endif
#include "state/GameData.h"

namespace spinville {
namespace {

// Runs one set of tests against a memory store, a browser store over a map and, outside wasm, the
// store on disk. Each entry of kKinds opens an empty store, which the fixture does anew for each
// test with a scratch folder and a log. These tests use the KeyValueStore interface alone, so a
// new kind needs just a new entry. A second fixture covers what the disk store adds: values kept
// between opens, good copies, syncing, growth and the copy a reset leaves.
struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<KeyValueStore>(const std::string& dir, Log& log)> open;
};

const StoreKind kKinds[] = {
    {"Memory", [](const std::string&, Log& log) { return std::make_unique<MemoryStore>(log); }},
    {"Browser",
     [](const std::string&, Log& log) -> std::unique_ptr<KeyValueStore> {
         // One of each per test (the tests run one after another); every transaction is
         // left on its way, as a slow page would.
         static testing::MapTextStorage legacy;
         static testing::FakeSaveDatabase database;
         legacy.items.clear();
         database = {};
         return std::make_unique<BrowserStore>(database, OpenedSave{}, legacy, log);
     }},
#ifndef __EMSCRIPTEN__
    {"SaveFile",
     [](const std::string& dir, Log& log) -> std::unique_ptr<KeyValueStore> {
         GameStore opened = openGameStore(dir, log);
         EXPECT_FALSE(opened.notice) << *opened.notice;
         return std::move(opened.store);
     }},
#endif
};

class StoreContract : public ::testing::TestWithParam<StoreKind> {
  protected:
    void SetUp() override { store = GetParam().open(dir.path(), log); }

    // The order of these members matters: they are destroyed from last to first, so the store
    // closes while its log and folder still exist.
    testing::ScratchDir dir;
    MemoryLog log;
    std::unique_ptr<KeyValueStore> store;
};

TEST_P(StoreContract, MissingKeysGiveTheDefault) {
    EXPECT_EQ(store->getInt("Parsel", 7), 7);
    EXPECT_EQ(store->getFloat("Coins", 1e-8f), 1e-8f);
    EXPECT_EQ(store->getString("LAST_LOGIN", "none"), "none");
    EXPECT_FALSE(store->hasKey("Parsel"));
    EXPECT_FALSE(store->read("Parsel").has_value());
    // A missing key is an ordinary case, as in a new game, so reading one must not warn.
    EXPECT_TRUE(log.lines().empty());
}

TEST_P(StoreContract, ValuesReadBackExactly) {
    // The smallest int is written as a subtraction because 2147483648 does not fit an int, so its
    // negation would not be an int literal.
    store->setInt("Parsel", -2147483647 - 1);
    store->setFloat("Coins", 800600192.0f);
    store->setFloat("Power", -0.0f);
    // The next float above 1e-8 differs from it in the last bit only, so a store that rounds
    // through short decimal text would fail here.
    store->setFloat("Tapfiyat", std::nextafter(1e-8f, 1.0f));
    store->setString("LAST_LOGIN", "12/17/2026 3:15:03 PM");
    store->setString("KATLANDI", "");
    // The length is given because the text holds a zero byte, at which a plain C string would end.
    store->setString("Text", std::string("a\0b \u00e7\u202f", 8));
    EXPECT_EQ(store->getInt("Parsel", 0), -2147483647 - 1);
    EXPECT_EQ(store->getFloat("Coins", 0), 800600192.0f);
    // -0.0f compares equal to 0, so only the sign bit shows whether it was kept.
    EXPECT_TRUE(std::signbit(store->getFloat("Power", 1)));
    EXPECT_EQ(store->getFloat("Tapfiyat", 0), std::nextafter(1e-8f, 1.0f));
    EXPECT_EQ(store->getString("LAST_LOGIN", ""), "12/17/2026 3:15:03 PM");
    // The default "x" must not come back: an empty text is a stored value, not a missing one.
    EXPECT_EQ(store->getString("KATLANDI", "x"), "");
    EXPECT_TRUE(store->hasKey("KATLANDI"));
    EXPECT_EQ(store->getString("Text", ""), std::string("a\0b \u00e7\u202f", 8));

    std::optional<StoredValue> coins = store->read("Coins");
    ASSERT_TRUE(coins);
    EXPECT_EQ(coins->type, StoredValue::Type::Float);
    EXPECT_EQ(coins->floatValue, 800600192.0f);
    EXPECT_EQ(store->read("Parsel")->type, StoredValue::Type::Int);
    EXPECT_EQ(store->read("LAST_LOGIN")->text, "12/17/2026 3:15:03 PM");
}

TEST_P(StoreContract, AKeyOfAnotherTypeReadsAsMissingWithOneWarning) {
    store->setInt("Coins", 5);
    store->setString("Parsel", "three");
    store->setFloat("LAST_LOGIN", 1.0f);
    EXPECT_EQ(store->getFloat("Coins", 1e-8f), 1e-8f);
    EXPECT_EQ(store->getInt("Parsel", 0), 0);
    EXPECT_EQ(store->getString("LAST_LOGIN", "none"), "none");
    ASSERT_EQ(log.lines().size(), 3u);
    for (const auto& line : log.lines()) EXPECT_EQ(line.level, MemoryLog::Level::Warning);
    EXPECT_EQ(log.lines()[0].text,
              "Stored setting \"Coins\" holds an int, not a float; it reads as missing.");
    // The value itself stays as it was.
    EXPECT_EQ(store->getInt("Coins", 0), 5);
    // Still 3: a read with the right type adds no warning.
    EXPECT_EQ(log.lines().size(), 3u);
}

TEST_P(StoreContract, AWriteReplacesTheValueAndItsType) {
    store->setInt("Coins", 5);
    store->setFloat("Coins", 2.5f);
    EXPECT_EQ(store->getFloat("Coins", 0), 2.5f);
    store->setString("Coins", "x");
    EXPECT_EQ(store->getString("Coins", ""), "x");
    EXPECT_EQ(store->read("Coins")->type, StoredValue::Type::Text);
}

TEST_P(StoreContract, DeleteAllErasesEveryKey) {
    store->setInt("Parsel", 3);
    store->setFloat("Coins", 1.0f);
    store->setString("LAST_LOGIN", "x");
    store->deleteAll();
    EXPECT_FALSE(store->hasKey("Parsel"));
    EXPECT_FALSE(store->hasKey("Coins"));
    EXPECT_FALSE(store->hasKey("LAST_LOGIN"));
    store->setInt("Parsel", 4);
    EXPECT_EQ(store->getInt("Parsel", 0), 4);
}

TEST_P(StoreContract, EntriesListEveryKeyWithItsTypeInKeyOrder) {
    // Written in the reverse of key order, so a store that lists its entries in the order of
    // writing would fail.
    store->setString("LAST_LOGIN", "x");
    store->setFloat("Coins", 2.5f);
    store->setInt("Bina1", 3);
    std::vector<StoredEntry> all = store->entries();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].first, "Bina1");
    EXPECT_EQ(all[0].second.type, StoredValue::Type::Int);
    EXPECT_EQ(all[0].second.intValue, 3);
    EXPECT_EQ(all[1].first, "Coins");
    EXPECT_EQ(all[1].second.floatValue, 2.5f);
    EXPECT_EQ(all[2].first, "LAST_LOGIN");
    EXPECT_EQ(all[2].second.text, "x");
}

TEST_P(StoreContract, ReplaceAllLeavesExactlyTheNewEntries) {
    store->setInt("Parsel", 3);
    store->setString("KATLANDI", "old");
    StoredValue coins;
    coins.type = StoredValue::Type::Float;
    coins.floatValue = 7.0f;
    StoredValue login;
    login.type = StoredValue::Type::Text;
    login.text = "12/17/2026 3:15:03 PM";
    ASSERT_TRUE(store->replaceAll({{"Coins", coins}, {"LAST_LOGIN", login}}));
    // The old keys are absent from the new entries, so a store that merged them in instead of
    // replacing would still have them.
    EXPECT_FALSE(store->hasKey("Parsel"));
    EXPECT_FALSE(store->hasKey("KATLANDI"));
    EXPECT_EQ(store->getFloat("Coins", 0), 7.0f);
    EXPECT_EQ(store->getString("LAST_LOGIN", ""), login.text);
    EXPECT_EQ(store->entries().size(), 2u);
}

// No play makes an amount infinite or not a number; one such stored amount would stay so for
// good, so it reads as missing. Tools still see what is stored.
TEST_P(StoreContract, AFloatThatIsNoFiniteNumberReadsAsMissingWithOneWarning) {
    store->setFloat("Coinartis", std::nanf(""));
    store->setFloat("Coins", -INFINITY);
    store->setFloat("Power", 3.0f);
    EXPECT_EQ(store->getFloat("Coinartis", 0.0f), 0.0f);
    EXPECT_EQ(store->getFloat("Coins", 1e-8f), 1e-8f);
    EXPECT_EQ(store->getFloat("Power", 0.0f), 3.0f);
    // Two bad floats give two warnings; the finite 3.0 gives none.
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].text,
              "Stored setting \"Coinartis\" holds a float that is not a finite number; it reads "
              "as missing.");
    // read() skips the check that getFloat makes. NaN is not equal even to itself, so isnan is
    // needed here.
    EXPECT_TRUE(std::isnan(store->read("Coinartis")->floatValue));
}

// The last argument names each run after its kind, so a failure reads
// Stores/StoreContract.DeleteAllErasesEveryKey/Browser rather than ending in an index. Names in
// kKinds must therefore be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Stores, StoreContract, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

#ifndef __EMSCRIPTEN__
// ---- the on-disk store ----------------------------------------------------------------------

class SaveFileStoreTest : public ::testing::Test {
  protected:
    std::unique_ptr<KeyValueStore> open() {
        GameStore opened = openGameStore(dir.path(), log);
        EXPECT_FALSE(opened.notice) << *opened.notice;
        // A store that fell back to memory would pass many of the checks below without touching
        // the disk, so the type is checked at each open.
        EXPECT_TRUE(dynamic_cast<SaveFileStore*>(opened.store.get()));
        return std::move(opened.store);
    }
    SavePaths paths() const { return {dir.path()}; }
    // What a copy file holds, opened as the saved game of another folder.
    std::unique_ptr<KeyValueStore> openCopy(const std::string& copy, testing::ScratchDir& other) {
        // copy_file fails when the target exists, so each call needs a fresh folder. The caller
        // owns that folder and must keep it for as long as the returned store is open.
        std::filesystem::copy_file(copy, other / "data.sav");
        return std::move(openGameStore(other.path(), log).store);
    }
    testing::ScratchDir dir;
    MemoryLog log;
};

TEST_F(SaveFileStoreTest, KeepsItsValuesForTheNextProcess) {
    {
        auto store = open();
        store->setFloat("Coins", 3.5f);
        store->setInt("Parsel", 4);
        store->setString("LAST_LOGIN", "1/1/2026 12:00:00 PM");
    }
    auto store = open();
    EXPECT_EQ(store->getFloat("Coins", 0), 3.5f);
    EXPECT_EQ(store->getInt("Parsel", 0), 4);
    EXPECT_EQ(store->getString("LAST_LOGIN", ""), "1/1/2026 12:00:00 PM");
}

// Two generations: each pause that follows a change makes the newest copy the older one.
TEST_F(SaveFileStoreTest, APauseKeepsTwoGenerationsOfGoodCopies) {
    auto store = open();
    store->setFloat("Coins", 1.0f);
    store->flush();
    store->setFloat("Coins", 2.0f);
    // This flush moves the copy with 1 to good(2) and puts 2 in good(1). Had the flush after it
    // made a copy too, both generations would hold 2.
    store->flush();
    store->flush();                  // nothing new: the copies stay
    store->setFloat("Coins", 3.0f);  // after the pause: in no copy yet
    testing::ScratchDir newest, older;
    EXPECT_EQ(openCopy(paths().good(1), newest)->getFloat("Coins", 0), 2.0f);
    EXPECT_EQ(openCopy(paths().good(2), older)->getFloat("Coins", 0), 1.0f);
}

// A pause and then the exit, with nothing written between them, refresh the copies once: the
// older generation is not lost to a second copy of the same contents.
TEST_F(SaveFileStoreTest, APauseAndTheExitAfterItRefreshTheCopiesOnce) {
    // The temporary store closes at the end of this statement, and its flush leaves 1 in good(1).
    // The flush below then moves that to good(2); one more copy at the exit would replace it with
    // 2.
    open()->setInt("Parsel", 1);
    {
        auto store = open();
        store->setInt("Parsel", 2);
        store->flush();
    }  // the exit flushes again
    testing::ScratchDir newest, older;
    EXPECT_EQ(openCopy(paths().good(1), newest)->getInt("Parsel", 0), 2);
    EXPECT_EQ(openCopy(paths().good(2), older)->getInt("Parsel", 0), 1);
}

TEST_F(SaveFileStoreTest, AFrameReachesTheDiskWithinAboutASecondWithoutAPause) {
    GameStore opened = openGameStore(dir.path(), log);
    auto* store = dynamic_cast<SaveFileStore*>(opened.store.get());
    ASSERT_TRUE(store);
    store->setInt("Parsel", 7);
    store->commit();  // the end of the frame
    auto start = std::chrono::steady_clock::now();
    while (store->syncedSequence() < store->sequence() &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(3))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GE(store->syncedSequence(), store->sequence());
}

TEST_F(SaveFileStoreTest, GrowsPastItsFirstFile) {
    auto store = open();
    std::string big(3 << 20, 'x');
    store->setString("Big", big);
    for (int i = 0; i < 60000; ++i) {
        store->setInt("Key" + std::to_string(i % 500), i);
        store->commit();
    }
    store->setString("Big", big + "y");
    EXPECT_EQ(store->getString("Big", ""), big + "y");
    EXPECT_EQ(store->getInt("Key499", 0), 59999);
    EXPECT_TRUE(log.lines().empty());
    store.reset();
    EXPECT_FALSE(std::filesystem::exists(paths().pending()));
    store = open();
    EXPECT_EQ(store->getString("Big", ""), big + "y");
    EXPECT_EQ(store->getInt("Key0", 0), 59500);
}

TEST_F(SaveFileStoreTest, AKeyTheStoreCannotHoldIsReportedNotStored) {
    auto store = open();
    std::string tooLong(70000, 'k');
    store->setInt(tooLong, 1);
    store->setString(tooLong, "2");  // one line for a run of them
    EXPECT_EQ(store->getInt(tooLong, 0), 0);
    EXPECT_FALSE(store->hasKey(tooLong));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, MemoryLog::Level::Warning);
    // The key makes the whole replacement fail, and the log was counted before this line, so what
    // the call logs does not matter here.
    EXPECT_FALSE(store->replaceAll({{tooLong, StoredValue{}}}));
    store->setInt("Parsel", 1);
    // The store must be closed before the next open of the same folder. The value read then shows
    // that refused keys do not spoil later writes.
    store.reset();
    EXPECT_EQ(open()->getInt("Parsel", 0), 1);
}

// A reset keeps what it erased; the copy, put in place of the save while the game is closed,
// brings the game back.
TEST_F(SaveFileStoreTest, EraseAllKeepsACopyThatBringsTheGameBack) {
    auto store = open();
    store->setInt("Parsel", 5);
    store->setString("LAST_LOGIN", "1/1/2026 12:00:00 PM");
    store->deleteAll();
    EXPECT_EQ(store->erasedCopyPath(), paths().beforeReset());
    store->deleteAll();  // the second reset of the same key press erases nothing more
    // Puts a new value in the save, so that the 5 read at the end can come only from the copy. It
    // also shows that the second, empty reset did not overwrite that copy.
    store->setInt("Parsel", 1);
    // The data file may be replaced only while no store has it open; the temporary one on the next
    // line is closed again when its statement ends.
    store.reset();
    EXPECT_EQ(open()->getInt("Parsel", 0), 1);

    std::filesystem::copy_file(paths().beforeReset(), paths().data(),
                               std::filesystem::copy_options::overwrite_existing);
    store = open();
    EXPECT_EQ(store->getInt("Parsel", 0), 5);
    EXPECT_EQ(store->getString("LAST_LOGIN", ""), "1/1/2026 12:00:00 PM");
}

// The Delete key's reset names the copy in its one log line.
TEST_F(SaveFileStoreTest, TheResetsLogLineNamesTheCopyOfWhatItErased) {
    auto store = open();
    GameData::attach(store.get());
    GameData::unload();
    GameData::Parsel = 3;
    // A log apart from the store's own, so that the count below covers just what the reset itself
    // reports.
    MemoryLog gameLog;
    GameData::resetStoredSettings(gameLog);
    // GameData is static and outlives this test, so it must let go of the store before the store
    // is destroyed.
    GameData::attach(nullptr);
    GameData::unload();
    ASSERT_EQ(gameLog.lines().size(), 1u);
    EXPECT_EQ(gameLog.lines()[0].text, "All stored settings deleted (a copy of them is kept in " +
                                           paths().beforeReset() + ").");
    EXPECT_FALSE(store->hasKey("Parsel"));
}

#endif  // __EMSCRIPTEN__

}  // namespace
}  // namespace spinville
