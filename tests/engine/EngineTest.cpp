// The engine's lifecycle, frame order, deferred calls, taps and button presses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/TestWorld.h"

namespace spinville::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Probe logs each event as "object.event" into the list that take() returns and empties. The three
// objects are active roots, so the lines come in file order.
const char* kThreeProbes = R"({"objects": [
  {"name": "a", "components": [{"type": "Probe"}]},
  {"name": "b", "components": [{"type": "Probe"}]},
  {"name": "c", "components": [{"type": "Probe"}]}
]})";

TEST(EngineLifecycle, EveryComponentIsCreatedBeforeAnyStartsAndNoFrameRuns) {
    TestWorld w;
    w.launch(kThreeProbes);
    EXPECT_THAT(w.take(),
                ElementsAre("a.awake", "b.awake", "c.awake", "a.start", "b.start", "c.start"));
}

TEST(EngineLifecycle, PauseReachesEveryComponentAndDestroyEndsTheScene) {
    TestWorld w;
    w.launch(kThreeProbes);
    // Left pending on purpose, so that destroy() has a call to drop. The ten frames at the end
    // cover 0.2 s, past its due time of 0.1 s, and must still log nothing.
    w.probe("a").invoke("Ping", 0.1f);
    w.take();
    w.engine.pause(true);
    w.engine.pause(false);
    EXPECT_THAT(w.take(),
                ElementsAre("a.pause", "b.pause", "c.pause", "a.resume", "b.resume", "c.resume"));
    w.engine.destroy();
    EXPECT_THAT(w.take(), ElementsAre("a.destroy", "b.destroy", "c.destroy"));
    EXPECT_FALSE(w.engine.hasScene());
    EXPECT_EQ(w.engine.pendingCalls(), 0u);  // deferred calls of destroyed components are gone
    w.frames(10);
    EXPECT_THAT(w.take(), IsEmpty());
}

TEST(EngineFrame, UpdatesRunInSceneOrderOnlyForEnabledComponentsOnActiveObjects) {
    TestWorld w;
    // "hiddenChild" is itself active and is held back by its parent alone; "off" is active but its
    // component is disabled. "last" has two Probes, and each is updated.
    w.launch(R"({"objects": [
      {"name": "root", "active": false},
      {"name": "hiddenChild", "parent": "root", "components": [{"type": "Probe"}]},
      {"name": "first", "components": [{"type": "Probe"}]},
      {"name": "off", "components": [{"type": "Probe", "enabled": false}]},
      {"name": "last", "components": [{"type": "Probe"}, {"type": "Probe"}]}
    ]})");
    w.take();
    w.frames(1);
    EXPECT_THAT(w.take(), ElementsAre("first.update", "last.update", "last.update"));
    // Both switches take effect in the very next frame. "hiddenChild" then runs first because it
    // stands first in the file, not because of when it was shown.
    w.object("root").setActive(true);
    w.object("first").setActive(false);
    w.frames(1);
    EXPECT_THAT(w.take(), ElementsAre("hiddenChild.update", "last.update", "last.update"));
}

TEST(EngineFrame, DueCallsRunAfterEveryUpdateByDueTimeThenSchedulingOrder) {
    TestWorld w;
    w.launch(kThreeProbes);
    w.take();
    // Frames last 0.02 s. The first reaches the two calls due at 0.02 s, where b goes before a
    // because it was scheduled earlier. The second reaches those due at 0.04 s, c before b for the
    // same reason. Neither pair follows the scene order, so a sort by object would fail here.
    w.probe("c").invoke("Ping", 0.04f);
    w.probe("b").invoke("Pong", 0.02f);
    w.probe("a").invoke("Ping", 0.02f);
    w.probe("b").invoke("Ping", 0.04f);
    w.frames(1);
    EXPECT_THAT(w.take(), ElementsAre("a.update", "b.update", "c.update", "b.Pong", "a.Ping"));
    w.frames(1);
    EXPECT_THAT(w.take(), ElementsAre("a.update", "b.update", "c.update", "c.Ping", "b.Ping"));
}

TEST(EngineFrame, ACallScheduledWhileDueCallsRunWaitsForALaterFrame) {
    TestWorld w;
    w.launch(kThreeProbes);
    w.take();
    // The handler schedules a Ping that shows up one frame later, not in the same round of due
    // calls. A handler that keeps scheduling itself without delay therefore cannot hold up a frame
    // for ever.
    w.probe("a").invoke("ScheduleNow", 0);
    w.frames(1);
    EXPECT_THAT(w.take(), ElementsAre("a.update", "b.update", "c.update", "a.ScheduleNow"));
    w.frames(1);
    EXPECT_THAT(w.take(), ElementsAre("a.update", "b.update", "c.update", "a.Ping"));
}

TEST(DeferredCalls, AOnceCallRunsInTheFirstFrameThatReachesItsTime) {
    TestWorld w;
    w.launch(kThreeProbes);
    w.probe("a").invoke("Ping", 0.1f);
    w.probe("b").invoke("Ping", 0.55f);
    w.take();
    int pingA = 0, pingB = 0;
    // Forty frames make 0.8 s, well past both due times. A call that ran a second time would
    // overwrite the frame number noted here, and one that never ran would leave 0.
    for (int frame = 1; frame <= 40; ++frame) {
        w.frames(1);
        for (const std::string& line : w.take()) {
            if (line == "a.Ping") pingA = frame;
            if (line == "b.Ping") pingB = frame;
        }
    }
    EXPECT_EQ(pingA, 5);   // 5 x 0.02 s = 0.1 s exactly, not one frame late
    EXPECT_EQ(pingB, 28);  // 0.55 s falls inside frame 28 (0.54 .. 0.56)
    EXPECT_EQ(w.engine.pendingCalls(), 0u);
}

TEST(DeferredCalls, ARepeatingCallKeepsItsPeriodOverManyFramesWithoutDrift) {
    TestWorld w;
    w.launch(kThreeProbes);
    // The due times of a fall exactly on the ends of frames, so even a tiny error piling up over
    // the periods would move a call into a neighbouring frame. Those of b fall in the middle of a
    // frame, 0.01 s from either end.
    w.probe("a").invokeRepeating("Ping", 0.2f, 0.2f);
    w.probe("b").invokeRepeating("Ping", 0.05f, 0.3f);
    w.take();
    std::vector<int> framesA, framesB;
    for (int frame = 1; frame <= 3000; ++frame) {  // one minute at 50 frames a second
        w.frames(1);
        for (const std::string& line : w.take()) {
            if (line == "a.Ping") framesA.push_back(frame);
            if (line == "b.Ping") framesB.push_back(frame);
        }
    }
    // Sixty seconds hold 60 / 0.2 = 300 calls, the last one due right at the end of frame 3000.
    ASSERT_EQ(framesA.size(), 300u);
    for (size_t i = 0; i < framesA.size(); ++i) EXPECT_EQ(framesA[i], 10 * int(i + 1)) << i;
    // b: due at 0.05 + 0.3 k, which lies inside frame ceil((0.05 + 0.3 k) / 0.02).
    ASSERT_EQ(framesB.size(), 200u);
    // For k = 0 the call is due at 0.05 s, and 0.05 / 0.02 = 2.5 gives frame 3. Each period of 0.3
    // s adds 15 frames, so the last, k = 199, runs in frame 2988.
    for (size_t k = 0; k < framesB.size(); ++k) EXPECT_EQ(framesB[k], 3 + 15 * int(k)) << k;
}

TEST(DeferredCalls, ALongFrameRunsEveryPeriodThatFallsDueInIt) {
    TestWorld w;
    w.launch(kThreeProbes);
    w.probe("a").invokeRepeating("Ping", 0.2f, 0.2f);
    w.take();
    // One frame of a full second takes in the calls due at 0.2, 0.4, 0.6, 0.8 and 1.0 s, the last
    // exactly at its end. The updates still run just once.
    w.engine.frame(1.0f);
    EXPECT_THAT(w.take(), ElementsAre("a.update", "b.update", "c.update", "a.Ping", "a.Ping",
                                      "a.Ping", "a.Ping", "a.Ping"));
    w.frames(10);
    std::vector<std::string> next = w.take();
    EXPECT_EQ(std::count(next.begin(), next.end(), "a.Ping"), 1);  // 1.2 s, not earlier
}

TEST(DeferredCalls, CancelStopsEveryPendingCallOfThatNameOfThatComponentOnly) {
    TestWorld w;
    w.launch(kThreeProbes);
    // A once call and a repeating one share the name Ping, and a single cancel has to remove both.
    // The Pong of a and the Ping of b differ in name or component and must survive.
    Probe& a = w.probe("a");
    a.invoke("Ping", 0.1f);
    a.invokeRepeating("Ping", 0.02f, 0.02f);
    a.invoke("Pong", 0.1f);
    w.probe("b").invoke("Ping", 0.1f);
    a.cancelInvoke("Ping");
    // Also needed to drop the awake and start lines, which the filter on "update" would let
    // through.
    w.take();
    w.frames(10);
    std::vector<std::string> ran;
    for (const std::string& line : w.take())
        if (line.find("update") == std::string::npos) ran.push_back(line);
    EXPECT_THAT(ran, ElementsAre("a.Pong", "b.Ping"));
}

TEST(DeferredCalls, AHandlerCancellingItsOwnRepeatingCallStopsIt) {
    TestWorld w;
    w.launch(kThreeProbes);
    Probe& a = w.probe("a");
    a.invokeRepeating("Ping", 0.02f, 0.02f);
    // The Pings of frames 1 and 2 have run by then. In frame 3 the next Ping is already due when
    // the cancel runs, and it must still be withdrawn, so a cancel has to reach calls whose turn
    // in the current frame is yet to come.
    a.invoke("CancelPing", 0.05f);
    w.take();
    w.frames(10);
    std::vector<std::string> ran;
    for (const std::string& line : w.take())
        if (line.find("update") == std::string::npos) ran.push_back(line);
    // In frame 3 (0.06 s) the cancel, due at 0.05 s, runs before the Ping due at 0.06 s.
    EXPECT_THAT(ran, ElementsAre("a.Ping", "a.Ping", "a.CancelPing"));
}

TEST(DeferredCalls, AnUnknownHandlerNameWarnsOnceAndRunsNothing) {
    TestWorld w;
    w.launch(kThreeProbes);
    Probe& a = w.probe("a");
    // The missing handler is reached in three ways: a once call, a repeating one and a direct
    // call. Together they may log one warning, and the repeating call must not stay pending.
    a.invoke("Nothing", 0.02f);
    a.invokeRepeating("Nothing", 0.02f, 0.02f);
    w.engine.callHandler(a, "Nothing");
    w.frames(5);
    ASSERT_EQ(w.log.lines().size(), 1u);
    EXPECT_EQ(w.log.lines()[0].level, MemoryLog::Level::Warning);
    EXPECT_EQ(w.log.lines()[0].text, "Probe has no handler Nothing");
    EXPECT_EQ(w.engine.pendingCalls(), 0u);
}

// Each object after "open" breaks one condition: its collider is disabled, it has none, or its
// parent is inactive. "open" has two Probes to show that a tap reaches both.
const char* kTapScene = R"({"objects": [
  {"name": "open", "collider": {}, "components": [{"type": "Probe"}, {"type": "Probe"}]},
  {"name": "disabled", "collider": {"enabled": false}, "components": [{"type": "Probe"}]},
  {"name": "bare", "components": [{"type": "Probe"}]},
  {"name": "hiddenParent", "active": false},
  {"name": "hidden", "parent": "hiddenParent", "collider": {}, "components": [{"type": "Probe"}]}
]})";

TEST(EngineTap, ReachesEveryComponentOfAnActiveObjectWithAnEnabledCollider) {
    TestWorld w;
    w.launch(kTapScene);
    w.take();
    for (const char* name : {"open", "disabled", "bare", "hidden"}) w.engine.tap(w.object(name));
    EXPECT_THAT(w.take(), ElementsAre("open.tap", "open.tap"));
    // Lifting the one obstacle of each object is enough for the tap to arrive.
    w.object("disabled").collider()->enabled = true;
    w.object("hiddenParent").setActive(true);
    w.engine.tap(w.object("disabled"));
    w.engine.tap(w.object("hidden"));
    EXPECT_THAT(w.take(), ElementsAre("disabled.tap", "hidden.tap"));
}

// "one" holds the only Probe, so the handlers need no "target". "two" gives Holder the references
// it requires, with "objects" as an empty list, which is accepted.
const char* kButtonScene = R"({"objects": [
  {"name": "one", "sound": {}, "particles": {}, "animator": {}, "collider": {}, "renderer": {},
   "components": [{"type": "Probe"}]},
  {"name": "two", "components": [{"type": "Holder", "fields": {
     "object": "one", "label": "go", "button": "go", "sound": "one", "particles": "one",
     "animator": "one", "collider": "one", "renderer": "one", "transform": "one",
     "material": "m", "clip": "c", "probe": "one", "objects": []}}]},
  {"name": "panel", "ui": {"kind": "panel"}},
  {"name": "go", "parent": "panel", "ui": {"kind": "button", "text": "Go", "handler": "Probe.Pong"}},
  {"name": "locked", "ui": {"kind": "button", "handler": "Probe.Ping", "interactable": false}},
  {"name": "plain", "ui": {"kind": "button"}}
],
"materials": [{"name": "m"}], "clips": [{"name": "c"}]})";

TEST(EnginePress, RunsTheBoundHandlerOnlyWhenShownAndInteractable) {
    TestWorld w;
    w.launch(kButtonScene);
    w.take();
    w.engine.press(w.object("go"));
    w.engine.press(w.object("locked"));
    // A button without a handler can be pressed and nothing happens.
    w.engine.press(w.object("plain"));
    EXPECT_THAT(w.take(), ElementsAre("one.Pong"));
    // Hiding the panel hides "go" beneath it, so this press is dropped. Only the unlocked button
    // then adds a line.
    w.object("panel").setActive(false);
    w.engine.press(w.object("go"));
    w.object("locked").button()->interactable = true;
    w.engine.press(w.object("locked"));
    EXPECT_THAT(w.take(), ElementsAre("one.Ping"));
    // A button with a text can be read through label() too.
    EXPECT_EQ(w.object("go").label()->text, "Go");
}

TEST(EngineRandom, RangeIsUniformInBoundsAndRepeatsForTheSameSeed) {
    TestWorld w1, w2;
    std::vector<int> counts(6);
    for (int i = 0; i < 6000; ++i) {
        // Both worlds start from the same seed and must draw in step. The upper bound is
        // exclusive, so the values are -2 to 3, and the two ASSERTs below keep the index a + 2
        // within the six counters.
        int a = w1.engine.randomRange(-2, 4);
        ASSERT_EQ(a, w2.engine.randomRange(-2, 4));
        ASSERT_GE(a, -2);
        ASSERT_LT(a, 4);
        ++counts[a + 2];
    }
    // The spread of such a count is about 29, so 150 leaves some five times that on either side.
    for (int c : counts) EXPECT_NEAR(c, 1000, 150);
    // An empty range yields its lower bound.
    EXPECT_EQ(w1.engine.randomRange(5, 5), 5);
    // The first values for seed 1 are fixed on every platform.
    TestWorld w3;
    // A fresh world is needed because w1 has already drawn. The standard library's distributions
    // may differ between platforms, so a change of the generator or of the way it maps to a range
    // shows up here.
    std::vector<int> first;
    for (int i = 0; i < 5; ++i) first.push_back(w3.engine.randomRange(0, 100));
    EXPECT_THAT(first, ElementsAre(45, 39, 24, 68, 63));
}

TEST(EngineScreen, ScreenVectorsBecomeFractionsOfTheScreen) {
    TestWorld w;
    w.engine.setScreenSize(1080, 1920);
    // 540 / 1080 = 0.5 and -96 / 1920 = -0.05. The input may be a movement rather than a point, so
    // negative values pass through unclamped.
    Vec3 v = w.engine.screenToViewport({540, -96, 0});
    EXPECT_FLOAT_EQ(v.x, 0.5f);
    EXPECT_FLOAT_EQ(v.y, -0.05f);
}

TEST(EngineParts, ParticleEffectsAndSoundsPlayForTheirLengthInGameTime) {
    TestWorld w;
    w.launch(R"({"clips": [{"name": "ding", "length": 0.1}],
      "objects": [{"name": "fx", "particles": {"duration": 0.5}, "sound": {}}]})");
    GameObject& fx = w.object("fx");
    EXPECT_FALSE(fx.particles()->isPlaying());
    fx.particles()->play();
    fx.sound()->playOneShot(*w.engine.scene().findClip("ding"), 0.4f);
    EXPECT_TRUE(fx.particles()->isPlaying());
    EXPECT_TRUE(fx.sound()->isPlaying());
    // Five frames make 0.1 s, the exact length of the clip, so the sound has just ended. The
    // effect ends with frame 25, at 0.5 s.
    w.frames(5);
    EXPECT_TRUE(fx.particles()->isPlaying());
    EXPECT_FALSE(fx.sound()->isPlaying());
    w.frames(20);
    EXPECT_FALSE(fx.particles()->isPlaying());
    auto played = w.audio.takePlayed();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].clip, "ding");
    EXPECT_EQ(played[0].volume, 0.4f);
}

}  // namespace
}  // namespace spinville::test
