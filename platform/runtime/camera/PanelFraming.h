#pragma once
// A building's panel covers the lower part of the screen, where the nearest buildings stand.
// While it is open the view is lifted (see ScreenLens::setLift) so that the building it shows
// stands in the free area above it, and the player sees it open, grow and throw its confetti. While
// the tutorial holds that panel open its close button is drawn disabled (the game says which,
// Presentation::heldByTutorial), as it does nothing then. And while a tutorial hint stands under
// the top bar in the city the view steps down below it, so that the hint does not cover the back
// row.
#include <vector>

#include <glm/glm.hpp>

#include "platform/runtime/app/Presentation.h"
#include "platform/runtime/camera/RoomLens.h"
#include "platform/runtime/ui/UiLayout.h"
#include "platform/scene/Scene.h"

namespace spinville::runtime {

class PanelFraming {
  public:
    // Eases the lift toward what this frame's screen wants; `lens` is the screen's as the last
    // frame left it, `boxes` the UI as last laid out.
    void update(const Scene& scene, const ScreenLens& lens, const std::vector<UiBox>& boxes,
                const CanvasFit& fit, float dt, const CityFraming& city);
    float lift() const { return lift_; }
    // The lift is still on its way: the frame rate stays up.
    bool moving() const { return moving_; }

  private:
    float wantedLift(const Scene& scene, const ScreenLens& lens, const std::vector<UiBox>& boxes,
                     const CanvasFit& fit, const CityFraming& city) const;

    float lift_ = 0;
    bool moving_ = false;
};

}  // namespace spinville::runtime
