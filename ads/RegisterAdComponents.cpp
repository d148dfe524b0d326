#include "platform/core/ComponentRegistry.h"

namespace spinville {

void registerAdComponents(ComponentRegistry& registry) {
    (void)registry;
}

}  // namespace spinville
