#pragma once
// The ten wheel slots of the hamster room: one row of constants per slot, read by the wheel
// selection, the hamster purchase, the wheel upgrade and the wheel purchase alike, and by the
// room's scene generator (scripts/gen_hamster_scene.py reads the slot count, the tiers and the
// markers' places from here).
#include <array>
#include <cstdint>
#include <string>

#include "platform/core/Math.h"

namespace spinville {

inline constexpr int kWheelSlotCount = 10;
inline constexpr int kMaxWheelTier = 3;

struct WheelSlot {
    float wheelPrice;         // price of the slot's wheel (coins)
    float upgradePriceTier1;  // upgrade tier 1 -> 2
    float upgradePriceTier2;  // upgrade tier 2 -> 3
    float hamsterPrice;       // a tier-2 wheel's second hamster, a tier-3 wheel's second
    float thirdHamsterPrice;  // a tier-3 wheel's third hamster
    Vec3 markerPosition;      // world position of the slot's selection marker
};

// Index slot - 1.
inline constexpr std::array<WheelSlot, kWheelSlotCount> kWheelSlots{{
    {1e-8f, 5e-6f, 1e-5f, 1e-5f, 2e-5f, {55.44721f, 66.6f, -35.45801f}},
    {1e-6f, 1.2e-5f, 2.5e-5f, 2.5e-5f, 5e-5f, {64.15f, 66.6f, -27.4f}},
    {5e-6f, 2.5e-5f, 1.25e-4f, 1.25e-4f, 2.5e-4f, {73.1f, 66.6f, -35.5f}},
    {2.5e-5f, 1.25e-4f, 3e-4f, 3e-4f, 6e-4f, {81.3f, 66.6f, -25.7f}},
    {2.5e-4f, 0.012f, 0.0245f, 0.0245f, 0.05f, {89.3f, 66.6f, -35.5f}},
    {0.001625f, 0.06f, 0.09f, 0.09f, 0.18f, {97.4f, 66.6f, -26.3f}},
    {0.00312f, 2.0f, 3.5f, 3.5f, 7.0f, {106.4f, 66.6f, -33.7f}},
    {0.016f, 50.0f, 75.0f, 75.0f, 150.0f, {114.9f, 66.6f, -25.2f}},
    {0.08f, 1200.0f, 1800.0f, 1800.0f, 3600.0f, {122.7f, 66.6f, -33.6f}},
    {0.4f, 150000.0f, 225000.0f, 225000.0f, 450000.0f, {132.2f, 66.6f, -26.6f}},
}};

inline const WheelSlot& wheelSlot(int slot) {
    return kWheelSlots[slot - 1];
}

// World rotation of every selection marker (Euler degrees).
inline constexpr Vec3 kMarkerRotation{-90.0f, 0.0f, -214.569f};

// Power rate added by a wheel bought or upgraded, and by a hamster bought.
inline constexpr float kWheelPowerStep = 1.2e-8f;
inline constexpr float kHamsterPowerStep = 1e-8f;

// Selection code of a wheel: 10 x tier + (slot mod 10); slot 10 has the codes
// 10, 20, 30.
inline constexpr int32_t selectionCode(int slot, int tier) {
    return 10 * tier + slot % 10;
}

// Tag of a wheel object: "Cark", the tier digit, the last digit of the slot
// ("Cark21", "Cark30").
inline std::string wheelTag(int slot, int tier) {
    return "Cark" + std::to_string(tier) + std::to_string(slot % 10);
}

// Tag of a slot's platform: "Platform1" ... "Platform10".
inline std::string platformTag(int slot) {
    return "Platform" + std::to_string(slot);
}

}  // namespace spinville
