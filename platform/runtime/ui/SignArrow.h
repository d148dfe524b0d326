#pragma once
// The next parcel's buy sign may stand off the screen (a phone shows under three of the city's
// five columns). Then an arrow at the screen's edge points to it, and a tap on the arrow glides
// the city's camera there, within the bounds the player's own pan keeps to. The arrow carries
// the sign's price, and stands where it covers nothing the player may tap: no building, no sign,
// no control.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/runtime/app/Presentation.h"
#include "platform/runtime/camera/RoomLens.h"
#include "platform/runtime/ui/UiLayout.h"
#include "platform/scene/Scene.h"

struct ImFont;

namespace spinville::runtime {

class SignArrow {
  public:
    // A rectangle on the screen, in window points.
    struct Area {
        glm::vec2 min{0, 0}, size{0, 0};
    };
    using PriceOf = std::function<std::optional<std::string>(const SceneObject&)>;

    // Builds the arrow while the sign for sale is off the screen in the city; a tap on it starts
    // the glide. `lens` is the screen's, `boxes` the UI as laid out this frame, `controls` the
    // runtime's own controls beside it (the settings' gear); `priceOf` gives the sign's price.
    void build(Scene& scene, const ScreenLens& lens, const std::vector<UiBox>& boxes,
               const std::vector<Area>& controls, const CanvasFit& fit, const CityFraming& city,
               const PriceOf& priceOf);
    // The hamster room's arrow: while `target` (the slot for sale) has its middle off the
    // screen, an arrow at the edge points to it with the price of its `sign`. True when it is
    // tapped; the arrow then keeps away for a moment, so that the tap can be handed to the
    // target with nothing of the UI over it.
    bool buildInRoom(Scene& scene, const ScreenLens& lens, const std::vector<UiBox>& boxes,
                     const std::vector<Area>& controls, const CanvasFit& fit,
                     const SceneObject* sign, const GameObject* target, const PriceOf& priceOf,
                     float dt);
    // Moves the camera along the glide; a press of the player's own ends it.
    void update(Scene& scene, float dt, bool pressed, const CityFraming& city);
    // Where the arrow is drawn, while it is.
    std::optional<glm::vec2> arrowPoint() const { return shownAt_; }
    // What the arrow and its price cover, while it is drawn.
    std::optional<Area> arrowArea() const { return shownArea_; }
    bool gliding() const { return glide_.has_value(); }

  private:
    struct Glide {
        glm::vec3 from, to;
        float seconds = 0;
    };
    void startGlide(Scene& scene, float lift, glm::vec3 sign, glm::vec2 window,
                    const CityFraming& city);
    // Draws the arrow toward `at` where it covers nothing that takes a tap, unless `at` is in
    // view; true when it is tapped.
    bool show(Scene& scene, const ScreenLens& lens, const std::vector<UiBox>& boxes,
              const std::vector<Area>& controls, const CanvasFit& fit, const SceneObject& sign,
              glm::vec3 at, const PriceOf& priceOf, const char* name);

    std::optional<glm::vec2> shownAt_;
    std::optional<Area> shownArea_;
    std::optional<Glide> glide_;
    float handing_ = 0;
};

}  // namespace spinville::runtime
