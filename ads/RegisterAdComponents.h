#pragma once
// Registers the adverts' component types under the names the scene files use;
// game/RegisterComponents.cpp calls it.
#include "platform/core/ComponentRegistry.h"

namespace spinville {

void registerAdComponents(ComponentRegistry& registry);

}  // namespace spinville
