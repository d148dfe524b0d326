#pragma once
// The next parcel's buy sign may stand off the screen (a phone shows under three of the city's
// five columns). Then an arrow at the screen's edge points to it, and a tap on the arrow glides
// the city's camera there, within the bounds the player's own pan keeps to.
#include <optional>

#include <glm/glm.hpp>

#include "platform/runtime/app/Presentation.h"
#include "platform/runtime/camera/RoomLens.h"
#include "platform/runtime/ui/UiLayout.h"
#include "platform/scene/Scene.h"

struct ImFont;

namespace spinville::runtime {

class SignArrow {
  public:
    // Builds the arrow while the sign for sale is off the screen in the city; a tap on it starts
    // the glide. `lens` is the screen's, `boxes` the UI as laid out this frame.
    void build(Scene& scene, const ScreenLens& lens, const std::vector<UiBox>& boxes,
               const CanvasFit& fit, const CityFraming& city);
    // Moves the camera along the glide; a press of the player's own ends it.
    void update(Scene& scene, float dt, bool pressed, const CityFraming& city);
    // Where the arrow is drawn, while it is.
    std::optional<glm::vec2> arrowPoint() const { return shownAt_; }
    bool gliding() const { return glide_.has_value(); }

  private:
    struct Glide {
        glm::vec3 from, to;
        float seconds = 0;
    };
    void startGlide(Scene& scene, float lift, glm::vec3 sign, glm::vec2 window,
                    const CityFraming& city);

    std::optional<glm::vec2> shownAt_;
    std::optional<Glide> glide_;
};

}  // namespace spinville::runtime
