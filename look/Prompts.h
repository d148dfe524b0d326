#pragma once
// What the player can do now and what comes next, from the game's values: the buildings,
// signs and buttons within reach, the next goal, the buttons that play an advert; and the
// coin counter and the room's tap boost as the screen shows them.
#include "platform/runtime/app/Presentation.h"

namespace spinville::look {

runtime::Prompts prompts();
runtime::CoinCounter coinCounter();
runtime::TapBoost tapBoost();

}  // namespace spinville::look
