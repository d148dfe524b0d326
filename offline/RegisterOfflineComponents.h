#pragma once
// Registers the offline earnings' component types under the names the scene files use;
// game/RegisterComponents.cpp calls it.
#include "platform/core/ComponentRegistry.h"

namespace spinville {

void registerOfflineComponents(ComponentRegistry& registry);

}  // namespace spinville
