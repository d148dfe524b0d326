#pragma once
// Depth pan of the city (while it is the current view): vertical pointer travel moves the
// object along world z.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace spinville {

class SehirKamera : public Component {
  public:
    void update() override;

    // ---- scene fields, in declaration order ----
    float dragSpeed = 2;

  private:
    Vec3 dragOrigin{};

  public:
    bool cameraDragging = true;
    float outerLeft = -10;
    float outerRight = 10;
};

}  // namespace spinville
