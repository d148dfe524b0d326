#pragma once
// Registers the hamster room's component types under the names the scene files use;
// game/RegisterComponents.cpp calls it.
#include "platform/core/ComponentRegistry.h"

namespace spinville {

void registerHamsterComponents(ComponentRegistry& registry);

}  // namespace spinville
