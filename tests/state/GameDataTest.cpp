// The game-state record: defaults, stored keys, load order, write-through, the reset.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/headless/MemoryLog.h"
#include "platform/store/MemoryStore.h"
#include "state/GameData.h"

namespace spinville {
namespace {

using ::testing::ElementsAreArray;

// A store in memory that records every read, as its key, and every write, as "int Key" /
// "float Key".
class RecordingStore final : public KeyValueStore {
  public:
    // The base class and the inner store share one log, so a warning from either ends up where the
    // tests look for it.
    explicit RecordingStore(Log& log) : KeyValueStore(log), inner(log) {}

    // Records the key before asking the inner store, so a missing key counts as a read too. A load
    // from a nearly empty store therefore still shows the full list of keys.
    std::optional<StoredValue> read(std::string_view key) override {
        reads.push_back(std::string(key));
        return inner.read(key);
    }
    // The type name comes from the value written, not from the property, so a write of the wrong
    // type would show up as a different string in the list.
    void write(std::string_view key, const StoredValue& value) override {
        writes.push_back(std::string(storedTypeName(value.type)) + " " + std::string(key));
        inner.write(key, value);
    }
    // The bulk calls go straight through and leave both lists as they were.
    bool deleteAll() override { return inner.deleteAll(); }
    std::vector<StoredEntry> entries() override { return inner.entries(); }
    bool replaceAll(const std::vector<StoredEntry>& all) override { return inner.replaceAll(all); }

    // Public so that tests can seed and inspect stored values directly: access through it adds
    // nothing to the two lists, which then hold just what came in through the recording store.
    MemoryStore inner;
    std::vector<std::string> reads;
    std::vector<std::string> writes;
};

// GameData's state is static and outlives a single test, so the fixture attaches a fresh store and
// unloads before the test body, then detaches and unloads after it. A test seeds the store first;
// its first access to a property does the loading.
class GameDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameData::attach(&store);
        GameData::unload();
    }
    // Runs before the fixture's members are destroyed, so GameData is detached while the store it
    // was given still exists.
    void TearDown() override {
        GameData::attach(nullptr);
        GameData::unload();
    }
    // A new process on the same store.
    void relaunch() {
        // Drops the values in memory but keeps the inner store, so the next access loads what
        // earlier writes left there. Clearing the lists lets a test see the new load by itself.
        GameData::unload();
        store.reads.clear();
        store.writes.clear();
    }

    // Must stay above the store: members are constructed in the order declared, and the store
    // takes this log in its initialiser.
    MemoryLog log;
    RecordingStore store{log};
};

// The declaration order, written out from the game's tables.
std::vector<std::string> declarationOrder() {
    std::vector<std::string> names = {
        "Katlandihazir", "Katlandimi",    "Coins",         "First",         "Coinartis",
        "Power",         "Powerartis",    "Tapfiyat",      "Tapkatla",      "Price1",
        "Price2",        "Price3",        "Upgradeartis1", "Ogretici",      "Upgradeartistap",
        "Upgradelevel1", "Upgradelevel2", "Upgradelevel3", "HamsterSayisi", "Hamsterlimit",
        "Offlinegelir",  "Binafiyat",     "Hamsterfiyat",  "Carkfiyat",     "Carksecili",
        "Carksatildi"};
    // The name without a number opens its family but belongs to wheel 10, as the accessor tests
    // below check; the same holds for "Cark".
    names.push_back("Platform");
    for (int i = 1; i <= 9; ++i) names.push_back("Platform" + std::to_string(i));
    names.push_back("Sehirgecis");
    names.push_back("Cark");
    for (int i = 1; i <= 9; ++i) names.push_back("Cark" + std::to_string(i));
    for (const char* name : {"Parsel", "Profit", "Parselsecili"}) names.push_back(name);
    // The suffix is the outer loop, so the 25 levels come first, then the 25 incomes, then the 25
    // prices: Bina25 is followed by Bina1gelir, not by a price.
    for (const char* suffix : {"", "gelir", "fiyat"})
        for (int n = 1; n <= 25; ++n) names.push_back("Bina" + std::to_string(n) + suffix);
    names.push_back("Acmafiyati");
    return names;
}

// Two properties are stored under a key that differs from their name in the case of one letter;
// the rest use the name itself.
std::string storedKeyOf(const std::string& name) {
    if (name == "Ogretici") return "ogretici";
    if (name == "HamsterSayisi") return "Hamstersayisi";
    return name;
}

TEST_F(GameDataTest, ListsAll126PropertiesInDeclarationOrder) {
    std::vector<std::string> names, keys;
    for (const PropertyInfo& p : GameData::properties()) {
        names.emplace_back(p.name);
        keys.emplace_back(p.key);
    }
    std::vector<std::string> expected = declarationOrder();
    // Checks the handwritten list itself: 26 single names, 10 for Platform, Sehirgecis, 10 for
    // Cark, 3 more, 75 for the buildings and Acmafiyati make 126.
    ASSERT_EQ(expected.size(), 126u);
    EXPECT_THAT(names, ElementsAreArray(expected));
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(keys[i], storedKeyOf(expected[i]));
}

TEST_F(GameDataTest, LoadsOnFirstAccessInTheGamesOrderWithTheRightReaders) {
    // Every key holds a value of its property's type: read with the wrong reader, it would
    // read as missing (the default) with a warning.
    std::vector<std::string> order = declarationOrder();
    for (const std::string& name : order) {
        const PropertyInfo* p = GameData::findProperty(name);
        ASSERT_NE(p, nullptr) << name;
        if (p->isFloat)
            store.inner.setFloat(storedKeyOf(name), 0.5f);
        else
            store.inner.setInt(storedKeyOf(name), 7);
    }
    // Looking up properties by name has loaded nothing so far. The cast on the next line is the
    // first access to a value, and it brings in all the keys, not just Parsel.
    EXPECT_TRUE(store.reads.empty());
    (void)static_cast<int32_t>(GameData::Parsel);

    // Sehirgecis is read after the hamster counts instead of before them.
    auto sehirgecis = std::find(order.begin(), order.end(), "Sehirgecis");
    // Erasing shifts the later names and invalidates iterators to them, so Cark9 is searched for
    // afterwards. The order around the move becomes Cark9, Sehirgecis, Parsel.
    order.erase(sehirgecis);
    order.insert(std::find(order.begin(), order.end(), "Cark9") + 1, "Sehirgecis");
    std::vector<std::string> expected;
    for (const std::string& name : order) {
        expected.push_back(storedKeyOf(name));
        const PropertyInfo* p = GameData::findProperty(name);
        if (p->isFloat)
            EXPECT_EQ(p->getFloat(), 0.5f) << name;
        else
            EXPECT_EQ(p->getInt(), 7) << name;
    }
    // An exact match in order, so it also fails if a key is read twice or left out.
    EXPECT_THAT(store.reads, ElementsAreArray(expected));
    EXPECT_TRUE(log.take().empty()) << "no key read with another type than it holds";
    EXPECT_TRUE(store.writes.empty()) << "loading writes nothing back";

    store.reads.clear();
    (void)static_cast<float>(GameData::Coins);
    GameData::Coins = 1.0f;
    EXPECT_TRUE(store.reads.empty()) << "loads once per process";
}

TEST_F(GameDataTest, FirstLaunchHoldsTheDefaults) {
    EXPECT_EQ(GameData::Coins, 1e-8f);
    EXPECT_EQ(GameData::Power, 1e-7f);
    EXPECT_EQ(GameData::Carksecili, 20);
    EXPECT_EQ(GameData::Katlandihazir, 1);
    EXPECT_EQ(GameData::Tapkatla, 1.5f);
    EXPECT_EQ(GameData::Tapfiyat, 1e-6f);
    EXPECT_EQ(GameData::Price1, 1000);
    EXPECT_EQ(GameData::Price2, 2e-8f);
    EXPECT_EQ(GameData::Price3, 1000);
    EXPECT_EQ(GameData::Upgradeartis1, 10);
    EXPECT_EQ(GameData::Upgradeartistap, 2);
    EXPECT_EQ(GameData::Binafiyat, 1e-8f);
    EXPECT_EQ(GameData::Hamsterfiyat, 1e-8f);
    EXPECT_EQ(GameData::Carkfiyat, 1e-8f);
    // Floats of this size lie 64 apart, and 800600192 is 64 × 12509378, so the literal is held
    // exactly.
    EXPECT_EQ(GameData::buildingPrice(25), 800600192.0f);
    EXPECT_EQ(GameData::buildingPrice(24), 1.026002e8f);
    EXPECT_EQ(GameData::buildingIncome(1), 5e-9f);
    EXPECT_EQ(GameData::buildingIncome(18), 0.25828034f);
    EXPECT_EQ(GameData::buildingIncome(25), 680.0f);

    // The names whose defaults were checked one by one above. A new property with a default other
    // than zero has to be added here, or the loop below fails on it.
    const std::set<std::string> nonZero = {
        "Katlandihazir", "Coins",        "Power",     "Tapfiyat",      "Tapkatla",
        "Price1",        "Price2",       "Price3",    "Upgradeartis1", "Upgradeartistap",
        "Binafiyat",     "Hamsterfiyat", "Carkfiyat", "Carksecili"};
    for (const PropertyInfo& p : GameData::properties()) {
        std::string name(p.name);
        // Matches incomes and prices, which the last loop compares with the tables. A level such
        // as Bina7 has neither suffix, so it is checked for zero here.
        bool building =
            name.starts_with("Bina") && (name.ends_with("gelir") || name.ends_with("fiyat"));
        if (nonZero.count(name) || building) continue;
        if (p.isFloat) {
            EXPECT_EQ(p.getFloat(), 0.0f) << name;
        } else {
            EXPECT_EQ(p.getInt(), 0) << name;
        }
    }
    // Buildings count from 1 and the tables from 0: building 7 has its default at index 6.
    for (int n = 1; n <= kBuildingCount; ++n) {
        EXPECT_EQ(GameData::buildingIncome(n), kBuildingIncomeDefaults[n - 1]);
        EXPECT_EQ(GameData::buildingPrice(n), kBuildingPriceDefaults[n - 1]);
        EXPECT_EQ(GameData::buildingLevel(n), 0);
    }
}

TEST_F(GameDataTest, EachStoredKeyLoadsOnItsOwnAndNothingIsValidated) {
    store.inner.setFloat("Coins", 12.5f);
    store.inner.setInt("Carksecili", 999);  // no wheel has such a code
    store.inner.setInt("Parsel", -3);
    store.inner.setInt("Platform", 3);
    store.inner.setInt("Cark4", 2);
    store.inner.setFloat("Bina25fiyat", 1.0f);
    // This first access loads all the properties at once, so the seeding has to be finished before
    // it.
    EXPECT_EQ(GameData::Coins, 12.5f);
    EXPECT_EQ(GameData::Carksecili, 999);
    EXPECT_EQ(GameData::Parsel, -3);
    EXPECT_EQ(GameData::wheelTier(10), 3);
    EXPECT_EQ(GameData::wheelHamsters(4), 2);
    EXPECT_EQ(GameData::buildingPrice(25), 1.0f);
    // Keys that were not seeded keep their defaults beside the odd values, and the 3 stored under
    // "Platform" reaches wheel 10 without touching wheel 1.
    EXPECT_EQ(GameData::Power, 1e-7f);
    EXPECT_EQ(GameData::wheelTier(1), 0);
    EXPECT_TRUE(store.writes.empty());
}

// The one exception to "nothing is validated": no play makes an amount infinite or not a number,
// and one such amount (a NaN coin rate) would spread to the balance and stop every purchase for
// good. It loads as its default with one line; negative amounts stay as they are.
TEST_F(GameDataTest, AStoredAmountThatIsNoFiniteNumberLoadsItsDefault) {
    store.inner.setFloat("Coinartis", std::nanf(""));
    store.inner.setFloat("Coins", INFINITY);
    store.inner.setFloat("Power", -2.0f);
    EXPECT_EQ(GameData::Coinartis, 0.0f);
    EXPECT_EQ(GameData::Coins, 1e-8f);
    EXPECT_EQ(GameData::Power, -2.0f);
    // One line each for the NaN and the infinity, none for the negative amount.
    EXPECT_EQ(log.lines().size(), 2u);
    // The replacement happens in memory alone; loading does not overwrite the bad amounts in the
    // store.
    EXPECT_TRUE(store.writes.empty());
}

TEST_F(GameDataTest, TwoPropertiesHaveKeysOfTheirOwn) {
    // Seeds the property names instead of their keys, which the load must ignore.
    store.inner.setInt("Ogretici", 5);
    store.inner.setInt("HamsterSayisi", 7);
    EXPECT_EQ(GameData::Ogretici, 0);
    EXPECT_EQ(GameData::HamsterSayisi, 0);

    store.inner.setInt("ogretici", 5);
    store.inner.setInt("Hamstersayisi", 7);
    // The checks above have already loaded the properties, so without a relaunch the values just
    // seeded would not be seen.
    relaunch();
    EXPECT_EQ(GameData::Ogretici, 5);
    EXPECT_EQ(GameData::HamsterSayisi, 7);
    GameData::Ogretici = 6;
    EXPECT_EQ(store.inner.getInt("ogretici", 0), 6);
}

TEST_F(GameDataTest, EveryWriteReachesTheStoreAlsoOfAnUnchangedValue) {
    GameData::Coins = 1e-8f;  // the value it already holds
    GameData::Coins = 1e-8f;
    GameData::Parsel = 0;
    // Three assignments give three writes although no value changed. The load set off by the first
    // one adds none.
    EXPECT_THAT(store.writes, ElementsAreArray({"float Coins", "float Coins", "int Parsel"}));

    store.writes.clear();
    // 1e-8 less 4e-9 leaves the 6e-9 expected in the store below.
    GameData::Coins = GameData::Coins - 4e-9f;
    GameData::Coinartis += 5e-9f;
    // The family accessors return the property itself, so a compound assignment through one writes
    // to the store once, like a plain assignment.
    GameData::buildingLevel(7) += 1;
    GameData::buildingPrice(7) = GameData::buildingPrice(7) * 1.1f;
    GameData::wheelHamsters(10) = 2;
    GameData::HamsterSayisi = GameData::HamsterSayisi + 1;
    EXPECT_THAT(store.writes,
                ElementsAreArray({"float Coins", "float Coinartis", "int Bina7", "float Bina7fiyat",
                                  "int Cark", "int Hamstersayisi"}));
    EXPECT_EQ(store.inner.getFloat("Coins", 0), 6e-9f);
    EXPECT_EQ(store.inner.getInt("Bina7", 0), 1);
    EXPECT_EQ(store.inner.getFloat("Bina7fiyat", 0), kBuildingPriceDefaults[6] * 1.1f);
    EXPECT_EQ(store.inner.getInt("Cark", 0), 2);
}

TEST_F(GameDataTest, AWriteBeforeAnyReadLoadsFirst) {
    store.inner.setFloat("Power", 3.0f);
    GameData::Coins = 2.0f;
    // Counted before any property is read, so the 126 reads can only come from the assignment
    // above.
    EXPECT_EQ(store.reads.size(), 126u);
    EXPECT_EQ(GameData::Power, 3.0f);
    relaunch();
    EXPECT_EQ(GameData::Coins, 2.0f);
}

TEST_F(GameDataTest, ResetErasesTheStoreButNotMemory) {
    GameData::Coins = 5.0f;
    GameData::Parsel = 4;
    // Not one of the properties' keys: the reset has to empty the whole store, not just the keys
    // that GameData knows.
    store.inner.setString("LAST_LOGIN", "1/1/2026 12:00:00 PM");
    GameData::resetStoredSettings(log);

    EXPECT_EQ(store.inner.size(), 0u);
    EXPECT_EQ(GameData::Coins, 5.0f);
    EXPECT_EQ(GameData::Parsel, 4);
    // An assertion, because the next lines index the first entry and must not run on an empty log.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, MemoryLog::Level::Plain);
    EXPECT_EQ(log.lines()[0].text, "All stored settings deleted.");

    // A later purchase writes only what it changes; a restart loads those and defaults else.
    GameData::Parsel = 5;
    // Since the reset, the 5.0 coins existed in memory alone, and the unload drops them, so Coins
    // returns to 1e-8. Parsel was written after the reset and comes back as 5.
    relaunch();
    EXPECT_EQ(GameData::Parsel, 5);
    EXPECT_EQ(GameData::Coins, 1e-8f);
}

TEST_F(GameDataTest, PropertiesAreFoundByName) {
    const PropertyInfo* tutorial = GameData::findProperty("Ogretici");
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->key, "ogretici");
    EXPECT_FALSE(tutorial->isFloat);
    // Compares addresses: the table entry must point at the very object that game code uses, not
    // at a copy with an equal value.
    EXPECT_EQ(tutorial->intProperty, &GameData::Ogretici);

    const PropertyInfo* income = GameData::findProperty("Bina7gelir");
    ASSERT_NE(income, nullptr);
    EXPECT_TRUE(income->isFloat);
    EXPECT_EQ(income->floatProperty, &GameData::buildingIncome(7));
    // Setting through the table entry writes to the store and changes memory, just as a direct
    // assignment does.
    income->setFloat(0.5f);
    EXPECT_EQ(store.inner.getFloat("Bina7gelir", 0), 0.5f);
    EXPECT_EQ(income->getFloat(), 0.5f);

    EXPECT_EQ(GameData::findProperty("Platform")->intProperty, &GameData::wheelTier(10));
    EXPECT_EQ(GameData::findProperty("Cark3")->intProperty, &GameData::wheelHamsters(3));
    EXPECT_EQ(GameData::findProperty("Bina25")->intProperty, &GameData::buildingLevel(25));
    EXPECT_EQ(GameData::findProperty("ogretici"), nullptr);  // the key is not the name
    EXPECT_EQ(GameData::findProperty("Bina26"), nullptr);
    EXPECT_EQ(GameData::findProperty("Platform10"), nullptr);
}

TEST_F(GameDataTest, FamilyAccessorsRefuseNumbersOutOfRange) {
    // Numbers start at 1 and end at 25 for buildings and 10 for wheels; the four calls try values
    // just outside, 0 or one past the end.
    EXPECT_THROW(GameData::buildingLevel(0), std::out_of_range);
    EXPECT_THROW(GameData::buildingIncome(26), std::out_of_range);
    EXPECT_THROW(GameData::wheelTier(11), std::out_of_range);
    EXPECT_THROW(GameData::wheelHamsters(0), std::out_of_range);
    EXPECT_EQ(GameData::wheelTier(10).key(), "Platform");
    EXPECT_EQ(GameData::wheelTier(1).key(), "Platform1");
    EXPECT_EQ(GameData::wheelHamsters(9).key(), "Cark9");
}

TEST_F(GameDataTest, SingleArithmeticDropsIncrementsBelowTheSpacing) {
    GameData::Coins = 1.0f;
    // Floats just above 1.0 lie about 1.2e-7 apart, so adding 1e-9, far less than half that step,
    // rounds back to 1.0. In double precision the sum would be 1.000000001 and the check would
    // fail. Near the starting balance of 1e-8 the same increment still counts.
    GameData::Coins += 1e-9f;
    EXPECT_EQ(GameData::Coins, 1.0f);
}

}  // namespace
}  // namespace spinville
