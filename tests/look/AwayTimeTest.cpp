// The times the screen writes out: how long the player was away, the time a doubling has left.
#include <gtest/gtest.h>

#include "look/AwayTime.h"
#include "look/RewardCaptions.h"

namespace spinville::look {
namespace {

TEST(ShownTimes, AwayInTheLargestUnitsAndTimeLeftInMinutesAndSeconds) {
    const struct {
        double seconds;
        const char* away;
        const char* left;
    } cases[] = {
        {-5, "You were away 0 s", "0:00"},   // a clock set back
        {0.4, "You were away 0 s", "0:01"},  // time left counts up to the whole second
        {59, "You were away 59 s", "0:59"},
        {60, "You were away 1 min", "1:00"},
        {899.2, "You were away 14 min", "15:00"},
        {3600 + 12 * 60 + 5, "You were away 1 h 12 min", "72:05"},
        {86400, "You were away 1 day 0 h", "1440:00"},
        {3 * 86400 + 4 * 3600, "You were away 3 days 4 h", "4560:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(awayText(c.seconds), c.away) << c.seconds;
        EXPECT_EQ(minutesAndSeconds(c.seconds), c.left) << c.seconds;
    }
}

}  // namespace
}  // namespace spinville::look
