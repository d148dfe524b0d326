#include "platform/core/ComponentRegistry.h"

namespace spinville {

void registerViewComponents(ComponentRegistry& registry) {
    (void)registry;
}

}  // namespace spinville
