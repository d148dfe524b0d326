/*
 * Makes Screenshot available to scenes with supersize as its one registered field; the running
 * file number, shotindex, stays internal.
 */
#include "tools/RegisterToolComponents.h"
#include "platform/core/ComponentRegistry.h"
#include "tools/Screenshot.h"

namespace spinville {

void registerToolComponents(ComponentRegistry& registry) {
    registry.add<Screenshot>("Screenshot").field("supersize", &Screenshot::supersize);
}

}  // namespace spinville
