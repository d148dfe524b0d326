// The 3D view's adaptive scale: down while frames run over their budget, up again when they
// have room, never down within the budget, between one pixel per point and the full screen,
// and back up where a drop did not make the frames faster.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/runtime/render/RenderScale.h"

namespace spinville::runtime {
namespace {

constexpr double kBudget = 1000.0 / 60;

// A renderer whose frames cost `fixedMs` plus `pixelMs` at the full resolution, scaled by the
// pixels drawn, as a fill-bound phone does.
struct FillBoundFrames {
    double fixedMs;
    double pixelMs;
    double at(double scale) const { return fixedMs + pixelMs * scale * scale; }
};

void play(RenderScale& s, const FillBoundFrames& frames, int count, double budget = kBudget) {
    for (int i = 0; i < count; ++i) s.frameDrawn(frames.at(s.scale()), budget);
}

TEST(RenderScale, NeverDropsWhileFramesAreWithinTheBudget) {
    // Just within the budget, just under it with jitter, and far under it.
    for (double ms : {kBudget, kBudget * 0.99, kBudget * 0.7, 2.0}) {
        RenderScale s;
        s.setPixelsPerPoint(3);
        for (int i = 0; i < 500; ++i) {
            s.frameDrawn(ms * (i % 2 ? 1.0 : 0.98), kBudget);
            ASSERT_EQ(s.scale(), 1.0) << ms << " ms, frame " << i;
        }
    }
}

TEST(RenderScale, DropsUntilTheFramesFitAndStaysThere) {
    RenderScale s;
    s.setPixelsPerPoint(3);
    // 61 ms at ratio 3 in full, nearly all of it filling pixels.
    FillBoundFrames phone{2.0, 59.0};
    play(s, phone, 400);
    EXPECT_LT(s.scale(), 1.0);
    EXPECT_LE(phone.at(s.scale()), kBudget);
    // Settled: the scale holds once the frames fit.
    double settled = s.scale();
    play(s, phone, 400);
    EXPECT_EQ(s.scale(), settled);
}

TEST(RenderScale, KeepsAtLeastOnePixelPerPointAndNeverExceedsTheScreen) {
    struct Case {
        double ratio;
        double lowest;
    };
    for (Case c : {Case{1, 1.0}, Case{2, 0.5}, Case{3, 1.0 / 3}, Case{0.5, 1.0}}) {
        RenderScale s;
        s.setPixelsPerPoint(c.ratio);
        play(s, {200.0, 200.0}, 400);  // hopeless: every frame far over
        EXPECT_DOUBLE_EQ(s.scale(), c.lowest) << "ratio " << c.ratio;
        play(s, {0.5, 0.5}, 2000);  // then plenty of room
        EXPECT_DOUBLE_EQ(s.scale(), 1.0) << "ratio " << c.ratio;
    }
}

TEST(RenderScale, RisesAgainWhenThereIsRoomWithoutOvershooting) {
    RenderScale s;
    s.setPixelsPerPoint(3);
    play(s, {2.0, 80.0}, 300);  // a busy city
    double low = s.scale();
    ASSERT_LT(low, 0.6);
    // A lighter view: full resolution would take 10 ms, well within the budget.
    FillBoundFrames light{1.0, 9.0};
    play(s, light, 2000);
    EXPECT_EQ(s.scale(), 1.0);
    // Each rise kept the frames within the budget: no rise went past what fits.
    RenderScale t;
    t.setPixelsPerPoint(3);
    play(t, {2.0, 80.0}, 300);
    FillBoundFrames medium{2.0, 30.0};  // fits at about 0.68
    for (int i = 0; i < 2000; ++i) {
        t.frameDrawn(medium.at(t.scale()), kBudget);
        ASSERT_LE(medium.at(t.scale()), kBudget * 1.0001) << "frame " << i;
    }
    EXPECT_GT(t.scale(), low);
}

TEST(RenderScale, WaitsForTheRoomToLastBeforeRising) {
    RenderScale s;
    s.setPixelsPerPoint(3);
    play(s, {2.0, 80.0}, 300);
    double low = s.scale();
    // Frames that have room for a while and then none, again and again (a view that is
    // light and heavy by turns): the scale never climbs on the light stretches.
    for (int i = 0; i < 2000; ++i) s.frameDrawn(i % 40 < 20 ? 4.0 : 14.0, kBudget);
    EXPECT_EQ(s.scale(), low);
}

TEST(RenderScale, OneSlowFrameChangesNothing) {
    RenderScale s;
    s.setPixelsPerPoint(3);
    for (int i = 0; i < 200; ++i) s.frameDrawn(i % 20 == 0 ? 120.0 : 8.0, kBudget);
    EXPECT_EQ(s.scale(), 1.0);
}

// Frames that a smaller 3D view does not make faster, as the scale would play them.
struct UnpaidFrames {
    const char* what;
    double (*at)(double scale);
};

TEST(RenderScale, TakesBackADropThatDoesNotPayAndTriesAgainLater) {
    const UnpaidFrames kinds[] = {
        {"bound by something else than the pixels", [](double) { return 25.0; }},
        // Under a software renderer the stretch of the smaller picture over the screen costs
        // about what the full view does.
        {"the stretch costs what it saves",
         [](double scale) { return 2.0 + 20.0 * scale * scale + (scale < 1 ? 20.0 : 0.0); }},
    };
    for (const UnpaidFrames& kind : kinds) {
        RenderScale s;
        s.setPixelsPerPoint(3);
        auto playFor = [&](int frames) {
            int lowered = 0;
            for (int i = 0; i < frames; ++i) {
                s.frameDrawn(kind.at(s.scale()), kBudget);
                if (s.scale() < 1.0) ++lowered;
            }
            return lowered;
        };
        // One try, taken back within a few windows of frames, then the full view holds.
        int tried = playFor(100);
        EXPECT_GT(tried, 0) << kind.what;
        EXPECT_LT(tried, 40) << kind.what;
        EXPECT_EQ(s.scale(), 1.0) << kind.what;
        EXPECT_EQ(playFor(RenderScale::kFirstHoldFrames - 150), 0) << kind.what;
        // After the hold it tries once more, and holds twice as long after that.
        EXPECT_GT(playFor(200), 0) << kind.what;
        EXPECT_EQ(s.scale(), 1.0) << kind.what;
        EXPECT_EQ(playFor(2 * RenderScale::kFirstHoldFrames - 200), 0) << kind.what;
    }
}

TEST(RenderScale, KeepsTheDropsThatPaidAndStopsWhereTheyNoLongerDo) {
    // Filling pixels until the frames meet a floor of 18 ms that no scale lowers.
    auto frames = [](double scale) { return std::max(18.0, 2.0 + 60.0 * scale * scale); };
    RenderScale s;
    s.setPixelsPerPoint(3);
    for (int i = 0; i < 100; ++i) s.frameDrawn(frames(s.scale()), kBudget);
    double paid = s.scale();
    EXPECT_LT(paid, 0.6);
    for (int i = 0; i < RenderScale::kFirstHoldFrames - 150; ++i) {
        s.frameDrawn(frames(s.scale()), kBudget);
        ASSERT_GE(s.scale(), paid) << "frame " << i;
    }
    EXPECT_EQ(s.scale(), paid);
}

TEST(RenderScale, FixedIsAlwaysTheFullResolution) {
    RenderScale s;
    s.setPixelsPerPoint(3);
    s.setFixed(true);
    play(s, {2.0, 80.0}, 300);
    EXPECT_EQ(s.scale(), 1.0);
    // Adaptive again, it starts from the full resolution and adapts from there.
    s.setFixed(false);
    EXPECT_EQ(s.scale(), 1.0);
    play(s, {2.0, 80.0}, 300);
    EXPECT_LT(s.scale(), 1.0);
}

}  // namespace
}  // namespace spinville::runtime
