#pragma once
// Registers the views' component types (the cameras and the switch between city and hamster room)
// under the names the scene files use; game/RegisterComponents.cpp calls it.
#include "platform/core/ComponentRegistry.h"

namespace spinville {

void registerViewComponents(ComponentRegistry& registry);

}  // namespace spinville
