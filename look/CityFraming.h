#pragma once
// What the runtime's arrow to the sign for sale and its framing of the building panel are told
// of the city, and which buttons the tutorial holds.
#include "platform/runtime/app/Presentation.h"

namespace spinville::look {

runtime::CityFraming cityFraming();

// While the tutorial waits for the first upgrade, the building panel's close button and the
// backdrop that also closes it do nothing.
bool heldByTutorial(const GameObject& button);

}  // namespace spinville::look
