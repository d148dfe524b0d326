// The headless backends: the scripted ad service, input edges and the virtual clock.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/headless/HeadlessInput.h"
#include "platform/headless/ScriptedAdService.h"
#include "platform/headless/VirtualClock.h"

namespace spinville {
namespace {

using ::testing::ElementsAre;

// Shared by the listeners, so that the order of their calls shows across objects. Each test that
// reads it clears it first.
std::vector<std::string> heard;

// Logs the finish first and only then changes the registrations, calling back into the service
// while that is still notifying. Listeners are registered by address, so one has to outlive its
// registration, and the view of its name is good only as long as the listener itself.
struct Listener : AdListener {
    Listener(std::string name, AdService& ads) : name(std::move(name)), ads(ads) {}
    void onAdFinish(std::string_view placement, AdResult) override {
        heard.push_back(name + ":" + std::string(placement));
        for (Listener* other : dropOnFinish) ads.removeListener(other);
        if (addOnFinish) ads.addListener(addOnFinish);
    }
    std::string_view adListenerName() const override { return name; }
    std::string name;
    AdService& ads;
    std::vector<Listener*> dropOnFinish;
    Listener* addOnFinish = nullptr;
};

TEST(ScriptedAds, ListenersFormASetAndHearTheFinishInNameOrder) {
    heard.clear();
    ScriptedAdService ads;
    // Registered as c, a, b, while the order expected below is that of the names. The repeated add
    // and the repeated remove must change nothing.
    Listener c("rewardUpgrade", ads), a("rewardAd", ads), b("rewardKatla", ads);
    ads.addListener(&c);
    ads.addListener(&a);
    ads.addListener(&b);
    ads.addListener(&a);
    ads.removeListener(&b);
    ads.removeListener(&b);
    EXPECT_EQ(ads.describe(), "ad=none listeners=rewardAd,rewardUpgrade");
    // Nobody is told either: the log checked below has only the lines of the second finish.
    EXPECT_FALSE(ads.finish(AdResult::Finished));  // nothing plays
    ads.show("Rewarded_Android");
    EXPECT_EQ(ads.describe(), "ad=Rewarded_Android listeners=rewardAd,rewardUpgrade");
    EXPECT_TRUE(ads.finish(AdResult::Finished));
    EXPECT_THAT(heard, ElementsAre("rewardAd:Rewarded_Android", "rewardUpgrade:Rewarded_Android"));
    EXPECT_EQ(ads.describe(), "ad=none listeners=rewardAd,rewardUpgrade");
}

TEST(ScriptedAds, EveryListenerRegisteredAtTheEndHearsItWhateverTheOthersChange) {
    heard.clear();
    ScriptedAdService ads;
    Listener a("a", ads), b("b", ads), late("late", ads);
    // By name a hears the finish before b and removes it before its turn, yet b must still be
    // called. The service therefore has to go by the listeners registered when the ad ended, which
    // also keeps "late" from hearing this one.
    a.dropOnFinish = {&a, &b};  // a hands over: unregisters everybody, registers late
    a.addOnFinish = &late;
    ads.addListener(&a);
    ads.addListener(&b);
    ads.show("Katla_Android");
    ads.finish(AdResult::Skipped);
    EXPECT_THAT(heard, ElementsAre("a:Katla_Android", "b:Katla_Android"));
    EXPECT_EQ(ads.describe(), "ad=none listeners=late");
}

TEST(ScriptedAds, PlacementsAreReadyUntilTheScriptSaysNo) {
    ScriptedAdService ads;
    EXPECT_TRUE(ads.isReady("Rewarded_Android"));
    ads.setReady("Rewarded_Android", false);
    EXPECT_FALSE(ads.isReady("Rewarded_Android"));
    EXPECT_TRUE(ads.isReady("Katla_Android"));
    ads.reset();  // a new game process: readiness is the script's and stays
    EXPECT_FALSE(ads.isReady("Rewarded_Android"));
}

TEST(HeadlessInputEdges, AChangeTakesEffectInTheNextFrameAndAnEdgeLastsOneFrame) {
    HeadlessInput input;
    input.queueKey(Key::Delete, true);
    input.queueButton(true);
    // Queued changes stay invisible until beginFrame() takes them in.
    EXPECT_FALSE(input.keyDown(Key::Delete));
    input.beginFrame();
    EXPECT_TRUE(input.keyDown(Key::Delete));
    EXPECT_FALSE(input.keyDown(Key::Space));
    EXPECT_TRUE(input.primaryButtonDown());
    EXPECT_TRUE(input.primaryButtonHeld());
    // With nothing new queued, this frame ends the two down edges, while the button counts as held
    // until its release is taken in.
    input.beginFrame();
    EXPECT_FALSE(input.keyDown(Key::Delete));
    EXPECT_FALSE(input.primaryButtonDown());
    EXPECT_TRUE(input.primaryButtonHeld());
    input.queueKey(Key::Delete, false);
    input.queueButton(false);
    input.beginFrame();
    EXPECT_TRUE(input.keyUp(Key::Delete));
    EXPECT_FALSE(input.primaryButtonHeld());
    input.beginFrame();
    EXPECT_FALSE(input.keyUp(Key::Delete));
    // The pointer moves at once, without a beginFrame().
    input.movePointer({3, 4, 0});
    EXPECT_EQ(input.pointerPosition().x, 3.0f);
}

TEST(VirtualClockText, ReadsAndWritesLocalTimes) {
    auto t = parseIsoLocalTime("2026-01-01 12:00:00");
    ASSERT_TRUE(t);
    // The seconds count from the start of 1970 with the local time read as it stands, without a
    // zone offset.
    EXPECT_EQ(t->micros, int64_t{1767268800} * 1000000);
    EXPECT_EQ(formatIsoLocalTime(*t), "2026-01-01 12:00:00");
    // The extra 1.5 s show as one second: fractions are cut off, not rounded.
    EXPECT_EQ(formatIsoLocalTime(LocalTime{t->micros + 1500000}), "2026-01-01 12:00:01");
    EXPECT_EQ(formatIsoLocalTime(*parseIsoLocalTime("2024-02-29 23:59:59")), "2024-02-29 23:59:59");
    // An hour before 1970 gives a negative count, where the division into days has to round down
    // to reach the day before.
    EXPECT_EQ(formatIsoLocalTime(*parseIsoLocalTime("1969-12-31 23:00:00")), "1969-12-31 23:00:00");
    // In turn: no leap year, month 13, hour 24, a T as separator, a month of one digit and a
    // trailing space.
    for (const char* bad : {"2026-02-29 00:00:00", "2026-13-01 00:00:00", "2026-01-01 24:00:00",
                            "2026-01-01T12:00:00", "2026-1-01 12:00:00", "2026-01-01 12:00:00 "})
        EXPECT_FALSE(parseIsoLocalTime(bad)) << bad;
}

}  // namespace
}  // namespace spinville
