#pragma once
// The tutorial's steps, in the order the player takes them, each with the hint the city shows
// while the player is on it. The stored value "ogretici" (GameData::Ogretici) holds the step,
// 0 to 7; on step s the scene shows hint s + 1 (ogretici1 ... ogretici7). The scene generator
// (scripts/gen_city_scene.py) reads the hint texts from the table below.
#include <array>
#include <cstdint>
#include <string_view>

namespace spinville::tutorial {

// The step numbers are stored: never renumber them.
enum Step : int32_t {
    kBuyFirstParcel = 0,    // buy the first parcel, then tap its farm
    kUpgradeFirstFarm = 1,  // open the farm with power, then upgrade it
    kEnterHamsterRoom = 2,  // the first step that may enter the hamster room
    kTapFirstPlatform = 3,
    kBuyFirstWheel = 4,
    kBoostWheels = 5,       // tap the room's floor
    kLeaveHamsterRoom = 6,  // the first step that may leave the room
    kFinished = 7,
};

struct Hint {
    Step step;
    std::string_view text;
};

// clang-format off
inline constexpr std::array<Hint, kFinished> kHints = {{
    {kBuyFirstParcel,   "Tap the yellow sign to buy the parcel, then tap the farm."},
    {kUpgradeFirstFarm, "Open the farm with power, then upgrade it with coins."},
    {kEnterHamsterRoom, "Tap the blue hamster building."},
    {kTapFirstPlatform, "Tap the first platform."},
    {kBuyFirstWheel,    "Buy the first wheel."},
    {kBoostWheels,      "Tap the floor to make the hamsters run faster."},
    {kLeaveHamsterRoom, "Press City to go back to the city."},
}};
// clang-format on

// The hint shown on `step`, 1 to 7 (ogretici1 ... ogretici7).
constexpr int hintOf(Step step) {
    return static_cast<int>(step) + 1;
}

}  // namespace spinville::tutorial
