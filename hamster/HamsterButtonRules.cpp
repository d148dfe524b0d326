/*
 * Finds the selected wheel by trying each slot and tier against the selection code, then judges
 * its hamster count by the rules for that tier.
 */
#include "hamster/HamsterButtonRules.h"

#include "state/WheelSlots.h"

namespace spinville {

namespace {

// Slot 10 is tested before slots 1 to 9.
constexpr std::array<int, kWheelSlotCount> kRuleSlotOrder{10, 1, 2, 3, 4, 5, 6, 7, 8, 9};

bool onRule(int tier, int32_t count) {
    return tier == 2 ? count == 1 : count <= 2;
}
bool offRule(int tier, int32_t count) {
    return tier == 2 ? count == 2 : count > 2;
}

}  // namespace

std::optional<bool> hamsterButtonState(int32_t selectionCode,
                                       const std::array<int32_t, kWheelSlotCount>& hamsterCounts) {
    std::optional<bool> state;
    // Off rules run in the second pass and so would override an on. With two hamsters, a tier-2
    // wheel gives false and a tier-3 wheel true.
    for (bool on : {true, false})
        for (int slot : kRuleSlotOrder)
            for (int tier : {2, 3}) {
                if (selectionCode != spinville::selectionCode(slot, tier)) continue;
                int32_t count = hamsterCounts[slot - 1];
                if (on ? onRule(tier, count) : offRule(tier, count)) state = on;
            }
    return state;
}

}  // namespace spinville
