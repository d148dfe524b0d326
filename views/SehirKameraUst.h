#pragma once
// Sideways pan of the city (while it is the current view): horizontal pointer travel moves
// the object along world x.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace spinville {

class SehirKameraUst : public Component {
  public:
    void update() override;

    // ---- scene fields, in declaration order ----
    float dragSpeed = 2;

  private:
    Vec3 dragOrigin{};

  public:
    bool cameraDragging = true;
    float outerDown = -10;
    float outerUp = 10;
};

}  // namespace spinville
