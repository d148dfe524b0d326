#include "platform/core/ComponentRegistry.h"

namespace spinville {

void registerOfflineComponents(ComponentRegistry& registry) {
    (void)registry;
}

}  // namespace spinville
