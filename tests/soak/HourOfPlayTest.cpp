// The scripted hour of play that bench-frame times (assets/scripts/hour-of-play.sim) must stay a
// real hour of play as the game changes: it runs to the end and gets somewhere in both views.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "platform/core/ComponentRegistry.h"
#include "platform/locale/IcuLocale.h"
#include "platform/store/MemoryStore.h"
#include "sim/ScriptRunner.h"
#include "sim/SimOptions.h"
#include "state/GameData.h"

namespace spinville {
namespace {

TEST(HourOfPlay, TheScriptedHourPlaysThroughTheTutorialAndBuysInBothViews) {
    std::ifstream script(SPINVILLE_SOURCE_DIR "/assets/scripts/hour-of-play.sim");
    ASSERT_TRUE(script) << "assets/scripts/hour-of-play.sim is missing";
    ComponentRegistry registry;
    registerGameComponents(registry);
    std::string error;
    SimOptions options = *parseSimOptions({}, error);
    std::ostringstream out, err;
    ScriptRunner runner(
        options, registry, [](Log& log) { return std::make_unique<MemoryStore>(log); },
        makeIcuLocale("en-US"), out);
    ASSERT_EQ(runner.run(script, err), 0) << err.str();

    EXPECT_EQ(GameData::Ogretici, 7);
    EXPECT_GE(GameData::Parsel, 8);
    int opened = 0;
    for (int n = 1; n <= 25; ++n) opened += GameData::buildingLevel(n) >= 1;
    EXPECT_GE(opened, 8);
    EXPECT_GE(GameData::Carksatildi, 6);
    EXPECT_GT(GameData::Hamsterlimit, GameData::Carksatildi);   // wheels were upgraded
    EXPECT_GT(GameData::HamsterSayisi, GameData::Carksatildi);  // and hamsters bought
    EXPECT_TRUE(runner.store().hasKey("KATLANDI"));             // a doubling was watched
    EXPECT_GT(GameData::Coinartis, 0.0f);
}

}  // namespace
}  // namespace spinville
