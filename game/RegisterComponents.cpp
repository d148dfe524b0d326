/*
 * Gathers the component types of the game's subsystems in one registry, by handing that registry
 * to each subsystem's own register function in turn. The fuzz harnesses call it once per process
 * and reuse the filled registry for every input.
 */
#include "ads/RegisterAdComponents.h"
#include "city/RegisterCityComponents.h"
#include "hamster/RegisterHamsterComponents.h"
#include "look/Models.h"
#include "offline/RegisterOfflineComponents.h"
#include "platform/core/ComponentRegistry.h"
#include "tools/RegisterToolComponents.h"
#include "views/RegisterViewComponents.h"

namespace spinville {

// Each subsystem registers its component types in its own Register*.cpp.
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
