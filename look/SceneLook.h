#pragma once
// What the 3D view draws beyond the scene's shapes: each building's step as it grows (from its
// level), the lots for sale each in a look of their own, and the country round the city.
#include "platform/runtime/app/Presentation.h"

namespace spinville::look {

runtime::SceneLook sceneLook();

}  // namespace spinville::look
