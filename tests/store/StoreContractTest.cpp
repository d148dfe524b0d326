// What every stored-settings store does: typed values, defaults for missing keys, the warning
// for a key read with another type, presence, erase-all.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>

#include "TempDir.h"
#include "platform/headless/MemoryLog.h"
#include "platform/store/MemoryStore.h"
#include "platform/web/BrowserStore.h"
#ifndef __EMSCRIPTEN__  // the wasm build has no LMDB
#include "platform/store/LmdbStore.h"
#endif

namespace spinville {
namespace {

struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<KeyValueStore>(const std::string& dir, Log& log)> open;
};

// A browser page's storage, as a map (one per test: the tests run one after another).
class PageStorage final : public web::TextStorage {
  public:
    std::vector<std::string> keys() override {
        std::vector<std::string> list;
        for (const auto& item : items) list.push_back(item.first);
        return list;
    }
    std::optional<std::string> get(const std::string& key) override {
        auto it = items.find(key);
        return it == items.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    bool set(const std::string& key, const std::string& value) override {
        items[key] = value;
        return true;
    }
    void remove(const std::string& key) override { items.erase(key); }
    std::map<std::string, std::string> items;
};

const StoreKind kKinds[] = {
    {"Memory", [](const std::string&, Log& log) { return std::make_unique<MemoryStore>(log); }},
    {"Browser",
     [](const std::string&, Log& log) -> std::unique_ptr<KeyValueStore> {
         static PageStorage storage;
         storage.items.clear();
         return std::make_unique<web::BrowserStore>(storage, log);
     }},
#ifndef __EMSCRIPTEN__
    {"Lmdb",
     [](const std::string& dir, Log& log) -> std::unique_ptr<KeyValueStore> {
         std::string error;
         auto store = LmdbStore::open(dir, log, &error);
         EXPECT_TRUE(store) << error;
         return store;
     }},
#endif
};

class StoreContract : public ::testing::TestWithParam<StoreKind> {
  protected:
    void SetUp() override { store = GetParam().open(dir.path(), log); }

    testing::TempDir dir;
    MemoryLog log;
    std::unique_ptr<KeyValueStore> store;
};

TEST_P(StoreContract, MissingKeysGiveTheDefault) {
    EXPECT_EQ(store->getInt("Parsel", 7), 7);
    EXPECT_EQ(store->getFloat("Coins", 1e-8f), 1e-8f);
    EXPECT_EQ(store->getString("LAST_LOGIN", "none"), "none");
    EXPECT_FALSE(store->hasKey("Parsel"));
    EXPECT_FALSE(store->read("Parsel").has_value());
    EXPECT_TRUE(log.lines().empty());
}

TEST_P(StoreContract, ValuesReadBackExactly) {
    store->setInt("Parsel", -2147483647 - 1);
    store->setFloat("Coins", 800600192.0f);
    store->setFloat("Power", -0.0f);
    store->setFloat("Tapfiyat", std::nextafter(1e-8f, 1.0f));
    store->setString("LAST_LOGIN", "12/17/2026 3:15:03 PM");
    store->setString("KATLANDI", "");
    store->setString("Text", std::string("a\0b \u00e7\u202f", 8));
    EXPECT_EQ(store->getInt("Parsel", 0), -2147483647 - 1);
    EXPECT_EQ(store->getFloat("Coins", 0), 800600192.0f);
    EXPECT_TRUE(std::signbit(store->getFloat("Power", 1)));
    EXPECT_EQ(store->getFloat("Tapfiyat", 0), std::nextafter(1e-8f, 1.0f));
    EXPECT_EQ(store->getString("LAST_LOGIN", ""), "12/17/2026 3:15:03 PM");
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
    EXPECT_FALSE(store->hasKey("Parsel"));
    EXPECT_FALSE(store->hasKey("KATLANDI"));
    EXPECT_EQ(store->getFloat("Coins", 0), 7.0f);
    EXPECT_EQ(store->getString("LAST_LOGIN", ""), login.text);
    EXPECT_EQ(store->entries().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreContract, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

#ifndef __EMSCRIPTEN__
// ---- the on-disk store ----------------------------------------------------------------------

class LmdbStoreTest : public ::testing::Test {
  protected:
    std::unique_ptr<LmdbStore> open() {
        std::string error;
        auto store = LmdbStore::open(dir.path(), log, &error);
        EXPECT_TRUE(store) << error;
        return store;
    }
    testing::TempDir dir;
    MemoryLog log;
};

TEST_F(LmdbStoreTest, KeepsItsValuesForTheNextProcess) {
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

TEST_F(LmdbStoreTest, FlushKeepsALastGoodCopyOfTheSameContents) {
    auto store = open();
    store->setFloat("Coins", 3.5f);
    store->flush();
    store->setFloat("Coins", 4.5f);  // after the pause: not in the copy

    ASSERT_EQ(LmdbStore::checkDataFile(LmdbStore::lastGoodPath(dir.path())), std::nullopt);
    testing::TempDir other;
    std::filesystem::copy_file(LmdbStore::lastGoodPath(dir.path()),
                               LmdbStore::dataPath(other.path()));
    std::string error;
    auto copy = LmdbStore::open(other.path(), log, &error);
    ASSERT_TRUE(copy) << error;
    EXPECT_EQ(copy->getFloat("Coins", 0), 3.5f);
}

TEST_F(LmdbStoreTest, GrowsPastItsFirstMapSize) {
    auto store = open();
    std::string big(3 << 20, 'x');
    store->setString("Big", big);
    for (int i = 0; i < 2000; ++i) store->setInt("Key" + std::to_string(i), i);
    EXPECT_EQ(store->getString("Big", ""), big);
    EXPECT_EQ(store->getInt("Key1999", 0), 1999);
    EXPECT_TRUE(log.lines().empty());
    store.reset();
    EXPECT_EQ(open()->getString("Big", ""), big);
}

TEST_F(LmdbStoreTest, AKeyTheStoreCannotHoldIsReportedNotStored) {
    auto store = open();
    std::string tooLong(600, 'k');
    store->setInt(tooLong, 1);
    store->setInt(tooLong, 2);  // one line for a run of failures
    EXPECT_EQ(store->getInt(tooLong, 0), 0);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, MemoryLog::Level::Warning);
    store->setInt("Parsel", 1);
    EXPECT_EQ(store->getInt("Parsel", 0), 1);
}

#endif  // __EMSCRIPTEN__

}  // namespace
}  // namespace spinville
