// The saved game in a browser page: what the page's database holds after each frame, one
// transaction at a time; what else on the same site is left alone; a damaged entry; a storage
// that is full, cleared or refused; the move of a save of the earlier form out of
// localStorage.
#include <gtest/gtest.h>

#include <map>

#include "platform/headless/MemoryLog.h"
#include "platform/store/BrowserStore.h"
#include "tests/store/PageStorageFakes.h"

namespace spinville {
namespace {

using Outcome = SaveDatabase::Outcome;
using Records = std::map<std::string, std::string>;

struct Page {
    testing::FakeSaveDatabase database;
    testing::MapTextStorage local;
    MemoryLog log;
    std::vector<std::string> notices;
    bool refused = false;

    std::unique_ptr<BrowserStore> open() {
        OpenedSave opened = database.opened();
        opened.refused = refused;
        return std::make_unique<BrowserStore>(
            database, opened, local, log,
            [this](const std::string& text) { notices.push_back(text); });
    }
};

TEST(BrowserStore, EachFrameReachesTheDatabaseAsOneTransactionAndReadsBackNextVisit) {
    Page page;
    auto store = page.open();
    store->setInt("Parsel", 1);
    store->setFloat("Coins", 1e-8f);
    EXPECT_EQ(page.database.sent, 0) << "nothing is sent inside a frame";
    store->commit();
    store->setString("LAST_LOGIN", "12/17/2026 3:15:03 PM");
    store->setString("Bytes", std::string("a\0\xff", 3));
    store->commit();
    store->commit();
    ASSERT_EQ(page.database.pending.size(), 1u) << "one transaction on its way at a time";
    page.database.end(*store);
    EXPECT_EQ(page.database.records, (Records{{"Coins", "f:1e-08"}, {"Parsel", "i:1"}}))
        << "the first frame alone";
    ASSERT_EQ(page.database.pending.size(), 1u) << "what waited goes as soon as it is through";
    page.database.end(*store);
    EXPECT_EQ(page.database.records, (Records{{"Bytes", "x:6100ff"},
                                              {"Coins", "f:1e-08"},
                                              {"LAST_LOGIN", "t:12/17/2026 3:15:03 PM"},
                                              {"Parsel", "i:1"}}));
    EXPECT_TRUE(page.database.pending.empty()) << "a frame that changed nothing sends nothing";
    EXPECT_FALSE(store->sending());
    store.reset();
    auto again = page.open();
    EXPECT_EQ(again->getInt("Parsel", 0), 1);
    EXPECT_EQ(again->getFloat("Coins", 0), 1e-8f);
    EXPECT_EQ(again->getString("LAST_LOGIN", ""), "12/17/2026 3:15:03 PM");
    EXPECT_EQ(again->getString("Bytes", ""), std::string("a\0\xff", 3));
    EXPECT_FALSE(again->openNotice());
    EXPECT_TRUE(page.log.lines().empty());
}

// A page being left may be gone before the transaction on its way ends: the pause sends at
// once what the two hold together, so that either can fail and the database still holds the
// end of a frame.
TEST(BrowserStore, APauseSendsAtOnceAndAsksForTheDisk) {
    for (Outcome first : {Outcome::Done, Outcome::Full}) {
        Page page;
        auto store = page.open();
        store->setInt("Parsel", 1);
        store->setInt("Coins", 5);
        store->commit();
        store->setInt("Power", 2);  // written, and the page is hidden before the frame ends
        store->flush();
        ASSERT_EQ(page.database.pending.size(), 2u);
        EXPECT_FALSE(page.database.pending[0].pause);
        EXPECT_TRUE(page.database.pending[1].pause);
        EXPECT_EQ(page.database.pending[1].changes.size(), 3u);
        store->flush();  // nothing new
        EXPECT_EQ(page.database.pending.size(), 2u);
        page.database.end(*store, first);
        page.database.end(*store);
        if (first == Outcome::Done) {
            EXPECT_TRUE(page.database.pending.empty()) << "what is on its way is not sent again";
        }
        EXPECT_EQ(page.database.records,
                  (Records{{"Coins", "i:5"}, {"Parsel", "i:1"}, {"Power", "i:2"}}));
        page.database.settle(*store);
        // With nothing on its way, the pause's own transaction goes at once.
        store->setString("LAST_LOGIN", "x");
        store->flush();
        ASSERT_EQ(page.database.pending.size(), 1u);
        EXPECT_TRUE(page.database.pending[0].pause);
        EXPECT_EQ(page.database.pending[0].changes.size(), 1u);
    }
}

TEST(BrowserStore, ReadsSeeTheFramesOwnWritesAndAnUnfinishedFrameIsNeverSent) {
    Page page;
    auto store = page.open();
    store->setInt("Parsel", 1);
    store->commit();  // on its way
    store->setInt("Parsel", 2);
    store->setInt("Coins", 5);
    EXPECT_EQ(store->getInt("Parsel", 0), 2);
    page.database.end(*store);
    EXPECT_TRUE(page.database.pending.empty()) << "the frame has not ended";
    EXPECT_EQ(page.database.records, (Records{{"Parsel", "i:1"}}));
}

TEST(BrowserStore, AResetOrAReplacementIsOneUnitWithTheRestOfItsFrame) {
    Page page;
    auto store = page.open();
    store->setInt("Parsel", 3);
    store->setInt("Coins", 9);
    store->commit();
    page.database.settle(*store);
    StoredValue login;
    login.type = StoredValue::Type::Text;
    login.text = "x";
    ASSERT_TRUE(store->replaceAll({{"LAST_LOGIN", login}}));
    store->setInt("Parsel", 1);
    EXPECT_TRUE(page.database.pending.empty());
    store->commit();
    ASSERT_EQ(page.database.pending.size(), 1u);
    EXPECT_TRUE(page.database.pending[0].whole);
    page.database.settle(*store);
    EXPECT_EQ(page.database.records, (Records{{"LAST_LOGIN", "t:x"}, {"Parsel", "i:1"}}));
    EXPECT_TRUE(store->deleteAll());
    store->setInt("Parsel", 0);
    store->commit();
    page.database.settle(*store);
    EXPECT_EQ(page.database.records, (Records{{"Parsel", "i:0"}}));
}

TEST(BrowserStore, OtherKeysOfTheSiteAreNeitherReadNorErased) {
    Page page;
    page.local.items = {{"Parsel", "i:9"},             // another page's key of the same name
                        {"spinville-settings", "{}"},  // the settings, apart from the save
                        {"spinville:", "i:1"}};        // the bare prefix names no key
    auto store = page.open();
    EXPECT_FALSE(store->hasKey("Parsel"));
    EXPECT_TRUE(store->entries().empty());
    store->setInt("Parsel", 2);
    store->deleteAll();
    store->commit();
    page.database.settle(*store);
    EXPECT_FALSE(store->hasKey("Parsel"));
    EXPECT_TRUE(page.database.records.empty());
    EXPECT_EQ(page.local.items,
              (Records{{"Parsel", "i:9"}, {"spinville-settings", "{}"}, {"spinville:", "i:1"}}));
}

TEST(BrowserStore, ADamagedOrForeignEntryReadsAsMissingWithOneNotice) {
    const char* damaged[] = {
        "", "i:", "i:12x", "i:99999999999", "f:", "f:1.5.2", "x:abc", "x:zz", "q:1", "12", "i1"};
    for (const char* text : damaged) {
        Page page;
        page.database.records = {{"Parsel", text}, {"Coins", "f:2.5"}};
        auto store = page.open();
        EXPECT_FALSE(store->hasKey("Parsel")) << text;
        EXPECT_EQ(store->getInt("Parsel", 7), 7) << text;
        EXPECT_EQ(store->getFloat("Coins", 0), 2.5f) << "the good entries stay";
        EXPECT_EQ(store->openNotice(), std::optional<std::string>(kDamagedEntriesNotice));
        ASSERT_EQ(page.log.lines().size(), 1u) << text;
        EXPECT_EQ(page.log.lines()[0].text,
                  "Stored setting \"Parsel\" is not a value the game writes; it reads as missing.");
        // A new value replaces the damaged one.
        store->setInt("Parsel", 3);
        store->commit();
        page.database.settle(*store);
        EXPECT_EQ(page.database.records["Parsel"], "i:3");
    }
}

// The storage fills up during play (or throws), then has room again.
TEST(BrowserStore, AFailedSaveIsToldOnceThenTheWholeSaveIsWrittenWhenThereIsRoom) {
    struct Case {
        Outcome failure;
        const char* notice;
    };
    for (Case c :
         {Case{Outcome::Full, kStorageFullNotice}, Case{Outcome::Refused, kStorageRefusedNotice}}) {
        Page page;
        auto store = page.open();
        store->setInt("Parsel", 1);
        store->setInt("Power", 100);
        store->commit();
        page.database.settle(*store);
        // The purchase of a parcel: the power spent and the parcel, in one frame.
        store->setInt("Parsel", 2);
        store->setInt("Power", 40);
        store->commit();
        page.database.end(*store, c.failure);
        EXPECT_EQ(store->keeping(), BrowserStore::Keeping::Behind);
        // Frames go on; a try now and then fails as well.
        for (int frame = 0; frame < 3 * BrowserStore::kRetryEveryCommits; ++frame) {
            store->setInt("Coins", frame);
            store->commit();
            if (!page.database.pending.empty()) page.database.end(*store, c.failure);
        }
        EXPECT_EQ(page.notices, std::vector<std::string>{c.notice}) << "told once";
        EXPECT_LE(page.database.sent, 2 + 3) << "tried now and then, not every frame";
        EXPECT_EQ(page.database.records, (Records{{"Parsel", "i:1"}, {"Power", "i:100"}}));
        // Room again: the next try writes the whole save, with the parcel and its price.
        store->flush();
        ASSERT_EQ(page.database.pending.size(), 1u);
        EXPECT_TRUE(page.database.pending[0].whole);
        EXPECT_EQ(store->keeping(), BrowserStore::Keeping::Behind) << "until it is through";
        page.database.end(*store);
        EXPECT_EQ(
            page.database.records,
            (Records{{"Coins", "i:" + std::to_string(3 * BrowserStore::kRetryEveryCommits - 1)},
                     {"Parsel", "i:2"},
                     {"Power", "i:40"}}));
        EXPECT_EQ(store->keeping(), BrowserStore::Keeping::Saved);
        EXPECT_EQ(page.notices, (std::vector<std::string>{c.notice, kSavedAgainNotice}));
        // A failure after that is news again.
        store->setInt("Parsel", 3);
        store->commit();
        page.database.end(*store, c.failure);
        EXPECT_EQ(page.notices.size(), 3u);
    }
}

TEST(BrowserStore, ASaveClearedWhilePlayingIsWrittenAgainWholeFromMemory) {
    struct Case {
        const char* name;
        bool duringATransaction;
    };
    for (Case c : {Case{"the database closed while idle", false},
                   Case{"a transaction found the records gone", true}}) {
        Page page;
        auto store = page.open();
        store->setInt("Parsel", 3);
        store->setInt("Binaseviye1", 1);
        store->setInt("Coins", 10);
        store->commit();
        page.database.settle(*store);
        page.database.records.clear();  // site data cleared
        store->setInt("Coins", 11);
        if (c.duringATransaction) {
            store->commit();
            page.database.end(*store, Outcome::Gone);
        } else {
            store->databaseGone();
        }
        page.database.settle(*store);
        store->commit();
        page.database.settle(*store);
        EXPECT_EQ(page.database.records,
                  (Records{{"Binaseviye1", "i:1"}, {"Coins", "i:11"}, {"Parsel", "i:3"}}))
            << c.name;
        EXPECT_EQ(page.notices, std::vector<std::string>{kSaveClearedNotice}) << c.name;
    }
}

TEST(BrowserStore, ARefusedStorageSaysSoAndPlaysFromMemory) {
    Page page;
    page.refused = true;
    page.local.items = {{"spinville:Parsel", "i:2"}};  // an earlier save that can still be read
    auto store = page.open();
    EXPECT_EQ(store->openNotice(), std::optional<std::string>(kStorageRefusedNotice));
    EXPECT_EQ(store->keeping(), BrowserStore::Keeping::Refused);
    EXPECT_EQ(store->getInt("Parsel", 0), 2);
    store->setInt("Parsel", 3);
    store->flush();
    EXPECT_EQ(page.database.sent, 0);
    EXPECT_EQ(store->getInt("Parsel", 0), 3);
    EXPECT_EQ(page.local.items, (Records{{"spinville:Parsel", "i:2"}})) << "left as it was";
}

TEST(BrowserStore, ASaveOfTheEarlierFormMovesToTheDatabaseAndLeavesLocalStorageAfterwards) {
    Page page;
    page.local.items = {{"spinville:Parsel", "i:2"},
                        {"spinville:LAST_LOGIN", "t:12/17/2026 3:15:03 PM"},
                        {"spinville-settings", "{}"},
                        {"Parsel", "i:9"}};
    const Records others{{"spinville-settings", "{}"}, {"Parsel", "i:9"}};
    {
        auto store = page.open();
        EXPECT_EQ(store->getInt("Parsel", 0), 2);
        ASSERT_EQ(page.database.pending.size(), 1u) << "sent whole at once";
        EXPECT_TRUE(page.database.pending[0].whole);
        page.database.end(*store, Outcome::Full);
        EXPECT_EQ(page.local.items.size(), 4u) << "kept while the move has not gone through";
    }
    // The page was closed before the move went through: the next visit moves it again.
    {
        auto store = page.open();
        EXPECT_EQ(store->getInt("Parsel", 0), 2);
        store->setInt("Parsel", 3);
        store->commit();
        EXPECT_EQ(page.local.items.size(), 4u);
        page.database.settle(*store);
        EXPECT_EQ(page.database.records,
                  (Records{{"LAST_LOGIN", "t:12/17/2026 3:15:03 PM"}, {"Parsel", "i:3"}}));
        EXPECT_EQ(page.local.items, others);
    }
    // Entries of the earlier form beside a save in the database were moved before.
    page.local.items["spinville:Parsel"] = "i:2";
    auto store = page.open();
    EXPECT_EQ(store->getInt("Parsel", 0), 3);
    EXPECT_EQ(page.local.items, others);
    EXPECT_EQ(page.database.sent, 3) << "nothing is moved again";
}

TEST(BrowserStore, AHeldStoreSendsNothingUntilReleased) {
    Page page;
    auto store = page.open();
    store->setInt("Parsel", 1);
    store->commit();
    store->hold(true);  // back from the background, not yet sure the game is still this tab's
    page.database.end(*store);
    store->setInt("Parsel", 2);
    store->commit();
    store->flush();
    EXPECT_TRUE(page.database.pending.empty());
    store->hold(false);
    ASSERT_EQ(page.database.pending.size(), 1u);
    page.database.end(*store);
    EXPECT_EQ(page.database.records, (Records{{"Parsel", "i:2"}}));
}

TEST(BrowserStore, AStoppedStoreSendsNothingMore) {
    Page page;
    auto store = page.open();
    store->setInt("Parsel", 1);
    store->commit();
    store->stop();  // another tab took the game over
    page.database.settle(*store);
    store->setInt("Parsel", 2);
    store->flush();
    EXPECT_EQ(page.database.sent, 1);
    EXPECT_TRUE(page.notices.empty());
}

TEST(BrowserStore, AKeptCopyGetsAKeyOfItsOwn) {
    testing::MapTextStorage local;
    const std::string base = "spinville-before-import-2026-12-23-141502";
    EXPECT_EQ(unusedKey(local, base), base);
    local.set(base, "a");
    EXPECT_EQ(unusedKey(local, base), base + "-2");
    local.set(base + "-2", "b");
    EXPECT_EQ(unusedKey(local, base), base + "-3");
}

}  // namespace
}  // namespace spinville
