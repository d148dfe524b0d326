#pragma once
// What each of the 25 buildings is, village to metropolis, for the smaller line beneath its
// name in the building panel (the name itself is the game's: "Building-7").
#include <string_view>

#include "platform/core/GameObject.h"

namespace spinville::look {

// "Farm", "Bakery", ... for building n (1 to 25); empty outside that range.
std::string_view buildingKind(int n);

// The line beneath `element` in the building panel: the kind of the building it shows, under
// the panel's name label; empty for every other element.
std::string_view panelSubtitle(const GameObject& element);

}  // namespace spinville::look
