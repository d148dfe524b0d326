#pragma once
// Sideways pan of the hamster room (while it is the current view); also the Delete key that
// erases the stored settings.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace spinville {

class KameraKaydir : public Component {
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
