#pragma once
// The game as the runtime shows it: its types and models, its state's store, the prices on
// its signs, its lines under buttons and panels, the city's names the screen frames by, its
// camera places and the frame benchmark's full game.
#include "platform/runtime/app/Presentation.h"

namespace spinville::look {

runtime::Presentation presentation();

}  // namespace spinville::look
