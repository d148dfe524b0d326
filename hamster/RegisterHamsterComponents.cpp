#include "platform/core/ComponentRegistry.h"

namespace spinville {

void registerHamsterComponents(ComponentRegistry& registry) {
    (void)registry;
}

}  // namespace spinville
