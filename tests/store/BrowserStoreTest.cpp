// The saved game in a browser page: what the page's storage holds, what else on the same site
// is left alone, a damaged entry, a full storage.
#include <gtest/gtest.h>

#include <map>

#include "platform/headless/MemoryLog.h"
#include "platform/store/BrowserStore.h"

namespace spinville {
namespace {

// The page's storage as a map, with a quota in characters as browsers count it roughly.
class MapStorage final : public TextStorage {
  public:
    // Returns a copy of the keys, so entries can be removed while the list is being walked.
    std::vector<std::string> keys() override {
        std::vector<std::string> list;
        for (const auto& [k, v] : items) list.push_back(k);
        return list;
    }
    std::optional<std::string> get(const std::string& key) override {
        auto it = items.find(key);
        if (it == items.end()) return std::nullopt;
        return it->second;
    }
    // Refuses a value that would take the total over the quota, and then changes nothing. The old
    // entry under the same key is left out of the sum because it would be replaced, so a full
    // storage still takes a value of the same length.
    bool set(const std::string& key, const std::string& value) override {
        size_t used = key.size() + value.size();
        for (const auto& [k, v] : items)
            if (k != key) used += k.size() + v.size();
        if (used > quota) return false;
        items[key] = value;
        return true;
    }
    void remove(const std::string& key) override { items.erase(key); }

    std::map<std::string, std::string> items;
    size_t quota = 1 << 20;
};

// The storage outlives the stores opened on it, so calling open() again stands for the next visit
// to the page. A store holds references into the page, so the page must be declared before it.
struct Page {
    MapStorage storage;
    MemoryLog log;
    std::vector<std::string> notices;
    std::unique_ptr<BrowserStore> open() {
        return std::make_unique<BrowserStore>(
            storage, log, [this](const std::string& text) { notices.push_back(text); });
    }
};

TEST(BrowserStore, EveryWriteIsInThePageStorageUnderTheGamePrefixAndReadsBackNextVisit) {
    Page page;
    auto store = page.open();
    store->setInt("Parsel", 1);
    store->setFloat("Coins", 1e-8f);
    store->setString("LAST_LOGIN", "12/17/2026 3:15:03 PM");
    // The length is given because the text contains a zero byte, where a plain literal would end.
    // Such bytes are stored as hex digits, 61 00 ff, while ordinary text is kept readable.
    store->setString("Bytes", std::string("a\0\xff", 3));
    EXPECT_EQ(page.storage.items, (std::map<std::string, std::string>{
                                      {"spinville:Parsel", "i:1"},
                                      {"spinville:Coins", "f:1e-08"},
                                      {"spinville:LAST_LOGIN", "t:12/17/2026 3:15:03 PM"},
                                      {"spinville:Bytes", "x:6100ff"}}));
    // The first store is gone before the second opens, so the values below can come from the
    // page's storage alone.
    store.reset();
    auto again = page.open();
    EXPECT_EQ(again->getInt("Parsel", 0), 1);
    EXPECT_EQ(again->getFloat("Coins", 0), 1e-8f);
    EXPECT_EQ(again->getString("LAST_LOGIN", ""), "12/17/2026 3:15:03 PM");
    EXPECT_EQ(again->getString("Bytes", ""), std::string("a\0\xff", 3));
    EXPECT_FALSE(again->openNotice());
    EXPECT_TRUE(page.log.lines().empty());
}

TEST(BrowserStore, OtherKeysOfTheSiteAreNeitherReadNorErased) {
    Page page;
    page.storage.items = {{"Parsel", "i:9"},             // another page's key of the same name
                          {"spinville-settings", "{}"},  // the settings, apart from the save
                          {"spinville:", "i:1"}};        // the bare prefix names no key
    auto store = page.open();
    EXPECT_FALSE(store->hasKey("Parsel"));
    EXPECT_TRUE(store->entries().empty());
    store->setInt("Parsel", 2);
    // Removes the game's own entry and leaves the three from the start, including the one that is
    // just the prefix.
    store->deleteAll();
    EXPECT_FALSE(store->hasKey("Parsel"));
    EXPECT_EQ(page.storage.items,
              (std::map<std::string, std::string>{
                  {"Parsel", "i:9"}, {"spinville-settings", "{}"}, {"spinville:", "i:1"}}));
}

TEST(BrowserStore, ADamagedOrForeignEntryReadsAsMissingWithOneNotice) {
    // Each text breaks the format in some way: no value after the type, trailing characters, a
    // number beyond 32 bits, a second decimal point, an odd number of hex digits, letters that are
    // not hex, an unknown type, or no colon.
    const char* damaged[] = {
        "", "i:", "i:12x", "i:99999999999", "f:", "f:1.5.2", "x:abc", "x:zz", "q:1", "12", "i1"};
    for (const char* text : damaged) {
        Page page;
        page.storage.items = {{"spinville:Parsel", text}, {"spinville:Coins", "f:2.5"}};
        auto store = page.open();
        EXPECT_FALSE(store->hasKey("Parsel")) << text;
        EXPECT_EQ(store->getInt("Parsel", 7), 7) << text;
        EXPECT_EQ(store->getFloat("Coins", 0), 2.5f) << "the good entries stay";
        EXPECT_EQ(store->openNotice(), std::optional<std::string>(kDamagedEntriesNotice));
        // One line in the log, although the damaged key was asked for twice above.
        ASSERT_EQ(page.log.lines().size(), 1u) << text;
        EXPECT_EQ(page.log.lines()[0].text,
                  "Stored setting \"Parsel\" is not a value the game writes; it reads as missing.");
        // A new value replaces the damaged one.
        store->setInt("Parsel", 3);
        EXPECT_EQ(page.storage.items["spinville:Parsel"], "i:3");
    }
}

TEST(BrowserStore, AFullStorageIsToldOnceAndTheGamePlaysOnFromMemory) {
    Page page;
    auto store = page.open();
    store->setInt("Parsel", 1);
    // The first key, "spinville:Parsel", has 16 characters, so the quota is 36. Its entry takes 19
    // and leaves 17, which is less than the prefixed LAST_LOGIN key alone needs.
    page.storage.quota = page.storage.items.begin()->first.size() + 20;
    store->setString("LAST_LOGIN", "12/17/2026 3:15:03 PM");
    store->setInt("Parsel", 2);  // a small value still fits
    store->setString("KATLANDI", "12/17/2026 3:16:00 PM");
    EXPECT_EQ(store->getString("LAST_LOGIN", ""), "12/17/2026 3:15:03 PM") << "kept in memory";
    EXPECT_EQ(page.storage.items["spinville:Parsel"], "i:2");
    EXPECT_EQ(page.notices, std::vector<std::string>{kStorageFullNotice})
        << "once while the save is behind, also across writes that fit";
    // Room again: once what did not fit is written, a full storage is news again.
    page.storage.quota = 1 << 20;
    // Both texts that were refused before are written here. Had one been left out, the save would
    // still be behind and the refusal below would bring no second notice.
    store->setString("LAST_LOGIN", "12/17/2026 3:17:00 PM");
    store->setString("KATLANDI", "12/17/2026 3:17:00 PM");
    page.storage.quota = 0;
    store->setInt("Parsel", 3);
    EXPECT_EQ(page.notices.size(), 2u);
    ASSERT_EQ(page.log.lines().size(), 2u);
    EXPECT_EQ(page.log.lines()[0].text, kStorageFullNotice);
}

TEST(BrowserStore, AReplacementThatDoesNotFitLeavesTheOldContents) {
    Page page;
    auto store = page.open();
    store->setInt("Parsel", 3);
    store->setString("LAST_LOGIN", "x");
    std::map<std::string, std::string> before = page.storage.items;
    // The present entries take 42 characters and fit. The new one has 100 in its text alone, so it
    // would not fit even with the old ones gone.
    page.storage.quota = 60;
    StoredValue big;
    big.type = StoredValue::Type::Text;
    big.text = std::string(100, 'a');
    EXPECT_FALSE(store->replaceAll({{"Coins", big}}));
    EXPECT_EQ(page.storage.items, before);
    // Memory must keep the old contents as well, or the game would play on with values that differ
    // from the save.
    EXPECT_EQ(store->getInt("Parsel", 0), 3);
    EXPECT_FALSE(store->hasKey("Coins"));
}

}  // namespace
}  // namespace spinville
