#pragma once
// Registers the city's component types (SehirScriptler, the building, pole and parcel taps) under
// the names the scene files use; game/RegisterComponents.cpp calls it.
#include "platform/core/ComponentRegistry.h"

namespace spinville {

void registerCityComponents(ComponentRegistry& registry);

}  // namespace spinville
