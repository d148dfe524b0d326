/*
 * Fills the registry it is given by passing it to one function per subsystem in turn, then to
 * look::registerModels. Nothing is kept here, so a further subsystem needs both its declaration
 * and its call in registerGameComponents before its types are known to the registry.
 */
#include "look/Models.h"
#include "platform/core/ComponentRegistry.h"

namespace spinville {

// Each subsystem registers its component types in its own Register*.cpp.
void registerHamsterComponents(ComponentRegistry& registry);
void registerCityComponents(ComponentRegistry& registry);
void registerViewComponents(ComponentRegistry& registry);
void registerOfflineComponents(ComponentRegistry& registry);
void registerAdComponents(ComponentRegistry& registry);
void registerToolComponents(ComponentRegistry& registry);

void registerGameComponents(ComponentRegistry& registry) {
    registerHamsterComponents(registry);
    registerCityComponents(registry);
    registerViewComponents(registry);
    registerOfflineComponents(registry);
    registerAdComponents(registry);
    registerToolComponents(registry);
    look::registerModels(registry);
}

}  // namespace spinville
