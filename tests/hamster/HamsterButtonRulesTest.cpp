// The hamster-purchase button follows the selected wheel: a tier-2 wheel takes a second
// hamster, a tier-3 wheel a second and a third; every other selection leaves the button alone.
#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "hamster/HamsterButtonRules.h"

namespace spinville {
namespace {

struct Case {
    const char* what;
    int32_t code;
    int slot;  // the slot whose count is set (all others hold `others`)
    int32_t count;
    int32_t others;
    std::optional<bool> want;
};

constexpr std::optional<bool> kOn = true;
constexpr std::optional<bool> kOff = false;
constexpr std::optional<bool> kKeep = std::nullopt;

const Case kCases[] = {
    {"tier 2 with its first hamster takes a second", 21, 1, 1, 0, kOn},
    {"tier 2 with two is full", 21, 1, 2, 0, kOff},
    {"tier 2 on slot 3 with one hamster", 23, 3, 1, 3, kOn},
    {"tier 2 on slot 3 with two hamsters", 23, 3, 2, 1, kOff},
    {"tier 2 with no hamster: no rule", 22, 2, 0, 1, kKeep},
    {"tier 2 holding three: no rule", 29, 9, 3, 1, kKeep},
    {"tier 3 with one hamster", 31, 1, 1, 0, kOn},
    {"tier 3 with two hamsters takes a third", 35, 5, 2, 0, kOn},
    {"tier 3 with no hamster counts as room", 34, 4, 0, 3, kOn},
    {"tier 3 with three is full", 39, 9, 3, 1, kOff},
    {"slot 10 tier 2 reads Cark", 20, 10, 1, 2, kOn},
    {"slot 10 tier 2 full", 20, 10, 2, 1, kOff},
    {"slot 10 tier 3 with two", 30, 10, 2, 3, kOn},
    {"slot 10 tier 3 full", 30, 10, 3, 1, kOff},
    {"the default code 20 with no wheel on slot 10", 20, 10, 0, 1, kKeep},
    {"tier 1 codes have no rule", 11, 1, 1, 1, kKeep},
    {"slot 10 tier 1 has no rule", 10, 10, 1, 1, kKeep},
    {"a code outside the wheel codes", 40, 1, 1, 1, kKeep},
    {"a negative code", -1, 1, 1, 1, kKeep},
};

TEST(HamsterButton, FollowsTheSelectedWheelAndItsHamsters) {
    for (const Case& c : kCases) {
        std::array<int32_t, 10> counts;
        counts.fill(c.others);
        counts[c.slot - 1] = c.count;
        EXPECT_EQ(hamsterButtonState(c.code, counts), c.want) << c.what;
    }
}

TEST(HamsterButton, OnlyTheSelectedSlotsCountMatters) {
    // Every other slot full or empty: only slot 6's count decides for code 26.
    for (int32_t others : {0, 1, 2, 3}) {
        std::array<int32_t, 10> counts;
        counts.fill(others);
        counts[5] = 1;
        EXPECT_EQ(hamsterButtonState(26, counts), kOn) << "others " << others;
        counts[5] = 2;
        EXPECT_EQ(hamsterButtonState(26, counts), kOff) << "others " << others;
    }
}

}  // namespace
}  // namespace spinville
