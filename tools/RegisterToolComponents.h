#pragma once
// Registers the tools' component types (the screenshot key) under the names the scene files use;
// game/RegisterComponents.cpp calls it.
#include "platform/core/ComponentRegistry.h"

namespace spinville {

void registerToolComponents(ComponentRegistry& registry);

}  // namespace spinville
