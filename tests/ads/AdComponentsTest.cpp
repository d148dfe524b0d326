// The advert components in the game's own scene: their service settings, and the doubling check
// that reads the stored start only when it changed.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include "ads/intreklamtimer.h"
#include "ads/rewardAd.h"
#include "ads/rewardKatla.h"
#include "ads/rewardUpgrade.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/headless/VirtualClock.h"
#include "platform/locale/IcuLocale.h"
#include "platform/store/MemoryStore.h"
#include "sim/ScriptRunner.h"
#include "state/GameData.h"

namespace spinville {
namespace {

// An en-US locale that counts the date texts it parses.
class CountingLocale final : public Locale {
  public:
    explicit CountingLocale(int& parses) : inner_(makeIcuLocale("en-US")), parses_(parses) {}
    std::string formatDateTime(LocalTime t) override { return inner_->formatDateTime(t); }
    std::optional<LocalTime> parseDateTime(std::string_view text) override {
        // Counted before the parse, so a text that fails to parse counts too.
        ++parses_;
        return inner_->parseDateTime(text);
    }
    std::string decimalMark() override { return inner_->decimalMark(); }

  private:
    std::unique_ptr<Locale> inner_;
    int& parses_;
};

class AdComponents : public ::testing::Test {
  protected:
    AdComponents() {
        registerGameComponents(registry_);
        SimOptions options;
        // The tests' clock times are worked out from this fixed noon start.
        options.now = *parseIsoLocalTime("2026-01-01 12:00:00");
        runner_ = std::make_unique<ScriptRunner>(
            options, registry_,
            [](Log& log) -> std::unique_ptr<KeyValueStore> {
                // The settings live in memory only, so a test leaves nothing on disk.
                return std::make_unique<MemoryStore>(log);
            },
            std::make_unique<CountingLocale>(parses_), out_);
    }

    void run(std::string_view line) { runner_->execute(line); }
    template <class C>
    C& component(const char* object) {
        // The object has to be in the running scene, so the tests launch the game before they ask
        // for a component.
        C* c = runner_->engine()->find(object)->getComponent<C>();
        EXPECT_NE(c, nullptr) << object;
        return *c;
    }

    ComponentRegistry registry_;
    // Declared before the runner and so destroyed after it: the locale handed to the runner holds
    // a reference to this counter.
    int parses_ = 0;
    std::ostringstream out_;
    std::unique_ptr<ScriptRunner> runner_;
};

TEST_F(AdComponents, AllFourUseTheBuildsGameIdentifierInTestModeWithTheirOwnPlacement) {
    run("launch");
    struct Row {
        const std::string& gameId;
        bool testMode;
        const std::string& placement;
        const char* expected;
    };
    auto& ad = component<rewardAd>("rewardAd");
    auto& katla = component<rewardKatla>("rewardKatla");
    auto& upgrade = component<rewardUpgrade>("rewardUpgrade");
    auto& timer = component<intreklamtimer>("intreklamtimer");
    const Row rows[] = {
        {ad.gameId, ad.testMode, ad.mySurfacingId, "Rewarded_Android"},
        {katla.gameId, katla.testMode, katla.mySurfacingId, "Katla_Android"},
        {upgrade.gameId, upgrade.testMode, upgrade.mySurfacingId, "Upgrade_Android"},
        {timer.gameId, timer.testMode, timer.mySurfacingId_int, "Interstitial_Android"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.gameId, SPINVILLE_AD_GAME_ID) << row.expected;
        // The comparison above only ties the component to the build's setting; this one also
        // demands that the value is exactly seven digits.
        EXPECT_TRUE(std::regex_match(row.gameId, std::regex("[0-9]{7}"))) << row.gameId;
        EXPECT_TRUE(row.testMode) << row.expected;
        EXPECT_EQ(row.placement, row.expected);
    }
}

TEST_F(AdComponents, DoublingCheckParsesTheStoredStartOnlyWhenItChanges) {
    run("launch");
    run("call rewardKatla.ShowRewardedVideo");
    run("ad finish finished");
    // Taken after the advert has finished, so that parses made during launch and the advert stay
    // out of the count.
    int before = parses_;
    for (int i = 0; i < 200; ++i) run("frame");
    // 200 frames with an unchanged text cost one parse, not 200.
    EXPECT_EQ(parses_ - before, 1);
    EXPECT_EQ(GameData::Katlandihazir.get(), 2);

    // Another start (written by hand, one minute later): parsed once more, and it counts.
    run("store-set KATLANDI text 1/1/2026 12:01:00 PM");
    // The new text adds a single parse over these 50 frames, which brings the total to 2.
    for (int i = 0; i < 50; ++i) run("frame");
    EXPECT_EQ(parses_ - before, 2);
    // 12:01:00 plus 899 s is 12:15:59, the last second at which the doubling must still hold.
    // Counted from the first start at noon, it would be over by now, so this also shows that the
    // new start is used.
    run("clock set \"2026-01-01 12:15:59\"");
    run("frame");
    EXPECT_EQ(GameData::Katlandimi.get(), 1) << "899 s after the new start";
    run("clock set \"2026-01-01 12:16:00\"");
    // The check runs within a frame, so setting the clock alone would not change the flag. At
    // 12:16:00 the full 900 s have passed.
    run("frame");
    EXPECT_EQ(GameData::Katlandimi.get(), 0);
    // Reaching the end takes no further parse, since only the time moved and the text stayed the
    // same.
    EXPECT_EQ(parses_ - before, 2);
}

}  // namespace
}  // namespace spinville
