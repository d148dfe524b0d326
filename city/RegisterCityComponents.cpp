#include "platform/core/ComponentRegistry.h"

namespace spinville {

void registerCityComponents(ComponentRegistry& registry) {
    (void)registry;
}

}  // namespace spinville
