// The frame pacing: the full rate while something moves or the player touches, half of it two
// seconds after the last of that, and the player's cap over both.
#include <gtest/gtest.h>

#include "platform/runtime/app/FramePacer.h"

namespace spinville::runtime {
namespace {

// Draws frames every `step` seconds from `from` up to (not including) `to`.
double play(FramePacer& p, double from, double to, double step, bool busy) {
    double t = from;
    for (; t < to - 1e-9; t += step) p.frameDrawn(t, busy);
    return t;
}

TEST(FramePacer, GoesIdleTwoSecondsAfterTheLastBusyFrameAndWakesAtOnce) {
    struct Step {
        double at;
        bool busy;
        PaceState after;
    };
    // A game that starts, sits still, is touched, and sits still again.
    const Step steps[] = {
        {0.0, false, PaceState::Active},  // the first frame counts as busy
        {1.9, false, PaceState::Active},
        {2.0, false, PaceState::Idle},  // two seconds with nothing
        {5.0, false, PaceState::Idle},
        {5.1, true, PaceState::Active},  // a touch, a glide or a panel: at once
        {6.0, false, PaceState::Active},
        {7.09, false, PaceState::Active},
        {7.1, false, PaceState::Idle},
        {7.2, true, PaceState::Active},
    };
    FramePacer p;
    for (const Step& s : steps) {
        p.frameDrawn(s.at, s.busy);
        EXPECT_EQ(p.state(), s.after) << "at " << s.at;
        EXPECT_DOUBLE_EQ(p.frameSeconds(), s.after == PaceState::Active ? 1.0 / 60 : 1.0 / 30)
            << "at " << s.at;
    }
}

TEST(FramePacer, TheThirtyFramesSettingCapsBothStates) {
    FramePacer p;
    p.setMaxFrameRate(30);
    p.frameDrawn(0, true);
    EXPECT_EQ(p.state(), PaceState::Active);
    EXPECT_DOUBLE_EQ(p.frameSeconds(), 1.0 / 30);
    p.frameDrawn(3, false);
    EXPECT_EQ(p.state(), PaceState::Idle);
    EXPECT_DOUBLE_EQ(p.frameSeconds(), 1.0 / 30);
    p.setMaxFrameRate(60);
    EXPECT_DOUBLE_EQ(p.frameSeconds(), 1.0 / 30);  // idle stays at half the rate
    p.frameDrawn(3.1, true);
    EXPECT_DOUBLE_EQ(p.frameSeconds(), 1.0 / 60);
}

TEST(FramePacer, EachStateKeepsTheAverageRateOfItsFramesAndAPauseIsNoFrame) {
    FramePacer p;
    double t = play(p, 0, 1, 1.0 / 60, true);  // a second of dragging
    t = play(p, t, t + 2, 1.0 / 60, false);    // still the full rate while it settles
    t = play(p, t, t + 4, 1.0 / 30, false);    // idle
    EXPECT_NEAR(p.tally(PaceState::Active).rate(), 60, 0.5);
    EXPECT_NEAR(p.tally(PaceState::Idle).rate(), 30, 0.5);
    int idleFrames = p.tally(PaceState::Idle).frames;
    EXPECT_NEAR(idleFrames, 120, 2);

    // Ten minutes in the background count nowhere; the player is back, so it is busy.
    p.paused();
    p.frameDrawn(t + 600, false);
    EXPECT_EQ(p.state(), PaceState::Active);
    EXPECT_EQ(p.tally(PaceState::Idle).frames, idleFrames);
    EXPECT_LT(p.tally(PaceState::Active).seconds + p.tally(PaceState::Idle).seconds, 8);

    FramePacer fresh;
    EXPECT_EQ(fresh.tally(PaceState::Idle).rate(), 0);  // nothing drawn: no rate, no division
}

}  // namespace
}  // namespace spinville::runtime
