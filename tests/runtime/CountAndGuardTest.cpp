// The coin counter's count up to a gain, and the advert's guard against a tap meant for the
// game.
#include <gtest/gtest.h>

#include "platform/runtime/input/AdvertGuard.h"
#include "platform/runtime/ui/CoinCountUp.h"

namespace spinville::runtime {
namespace {

constexpr double kFrame = 1.0 / 30;

TEST(CoinCountUp, TheSteadyIncomeShowsAsItIsAndAGainIsCountedUpToOverASecond) {
    CoinCountUp count;
    double balance = 100;
    count.update(balance, 5, 0, kFrame);
    // A tick of the income (a fifth of its second) shows at once.
    balance += 1;
    count.update(balance, 5, 0, kFrame);
    EXPECT_FALSE(count.differs());
    EXPECT_EQ(count.shown(), 101);
    // A bonus of five minutes' income is counted up to.
    balance += 1500;
    count.update(balance, 5, 0, kFrame);
    ASSERT_TRUE(count.gainBegun());
    EXPECT_DOUBLE_EQ(*count.gainBegun(), 1500);
    EXPECT_TRUE(count.counting());
    double last = count.shown();
    EXPECT_GT(last, 101);
    EXPECT_LT(last, balance);
    for (int frame = 0; frame < 20; ++frame) {
        count.update(balance, 5, 0, kFrame);
        EXPECT_FALSE(count.gainBegun());
        EXPECT_GE(count.shown(), last);
        EXPECT_LE(count.shown(), balance);
        last = count.shown();
    }
    for (int frame = 0; frame < 20; ++frame) count.update(balance, 5, 0, kFrame);
    EXPECT_FALSE(count.differs());
    EXPECT_EQ(count.shown(), balance);
}

TEST(CoinCountUp, APaymentDuringACountEndsItAtTheBalance) {
    CoinCountUp count;
    count.update(0, 1, 0, kFrame);
    count.update(1000, 1, 0, kFrame);
    ASSERT_TRUE(count.counting());
    count.update(10, 1, 0, kFrame);  // nearly everything spent on an upgrade
    EXPECT_FALSE(count.counting());
    EXPECT_EQ(count.shown(), 10);
}

TEST(CoinCountUp, ACreditNotShownYetStaysOutUntilItIsThenCountsUpHoweverSmall) {
    CoinCountUp count;
    // The offline box's 3 coins were credited at the launch; the income is 5 a second.
    count.update(103, 5, 3, kFrame);
    EXPECT_TRUE(count.differs());
    EXPECT_EQ(count.shown(), 100);
    count.update(104, 5, 3, kFrame);
    EXPECT_EQ(count.shown(), 101);
    // Collected: counted up from what was shown.
    count.update(104, 5, 0, kFrame);
    ASSERT_TRUE(count.gainBegun());
    EXPECT_DOUBLE_EQ(*count.gainBegun(), 3);
    EXPECT_GT(count.shown(), 101);
    EXPECT_LT(count.shown(), 104);
}

TEST(AdvertGuard, ATouchBeforeTheAdvertOrInItsFirstHalfSecondNeverReachesIt) {
    struct Case {
        const char* what;
        double pressedAt;  // seconds after the advert came up; negative: before it
        bool takes;
    };
    const Case cases[] = {
        {"held from before the advert", -0.2, false},
        {"begun as it comes up", 0.0, false},
        {"begun in its first moment", 0.45, false},
        {"begun after its first half second", 0.55, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdvertGuard guard;
        const double shownAt = 10;
        if (c.pressedAt < 0) guard.update(std::nullopt, shownAt + c.pressedAt, true);
        for (double t = 0; t <= 1.0; t += kFrame) {
            const bool pressed = c.pressedAt >= 0 && t >= c.pressedAt && t < c.pressedAt + kFrame;
            guard.update(shownAt, shownAt + t, pressed);
        }
        EXPECT_EQ(guard.takesInput(), c.takes);
        EXPECT_FALSE(guard.quiet());
    }
}

TEST(AdvertGuard, EachAdvertStartsQuietAgain) {
    AdvertGuard guard;
    guard.update(10.0, 11.0, true);
    EXPECT_TRUE(guard.takesInput());
    guard.update(std::nullopt, 12.0, false);
    EXPECT_FALSE(guard.takesInput());
    guard.update(80.0, 80.1, false);
    EXPECT_TRUE(guard.quiet());
    EXPECT_FALSE(guard.takesInput());
}

}  // namespace
}  // namespace spinville::runtime
