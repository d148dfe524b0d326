#pragma once
// The game's models, by the names its scene gives them (a shape's "model", an image's
// "picture"): the 25 buildings, the town's props and the hamster room's.
#include "platform/core/ComponentRegistry.h"

namespace spinville::look {

void registerModels(ComponentRegistry& registry);

}  // namespace spinville::look
