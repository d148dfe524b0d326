#pragma once
// The game's models, by the names its scene gives them (a shape's "model", an image's
// "picture"): the 25 buildings, the town's props and the hamster room's.
#include <string>

#include "platform/core/ComponentRegistry.h"

namespace spinville::look {

void registerModels(ComponentRegistry& registry);

// The name of building n's model at growth step `step` (1 to growth::kSteps).
std::string grownModel(int building, int step);

}  // namespace spinville::look
