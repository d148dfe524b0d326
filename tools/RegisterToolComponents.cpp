#include "platform/core/ComponentRegistry.h"

namespace spinville {

void registerToolComponents(ComponentRegistry& registry) {
    (void)registry;
}

}  // namespace spinville
