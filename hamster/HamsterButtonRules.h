#pragma once
// Which state the hamster-purchase button takes for the selected wheel, by the
// wheel's selection code and the hamster counts of the ten slots.
#include <array>
#include <cstdint>
#include <optional>

#include "state/WheelSlots.h"

namespace spinville {

// hamsterCounts[slot - 1]. A tier-2 wheel with one hamster turns the button on
// and with two turns it off; a tier-3 wheel turns it on while it holds at most
// two and off with three. nullopt when no rule speaks (codes of tier-1 wheels,
// or a count no rule names): the button then keeps the state it had.
std::optional<bool> hamsterButtonState(int32_t selectionCode,
                                       const std::array<int32_t, kWheelSlotCount>& hamsterCounts);

}  // namespace spinville
