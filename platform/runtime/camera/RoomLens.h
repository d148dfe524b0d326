#pragma once
// The lens the main camera is seen through. The camera's places and glides are the game's;
// its field of view and pitch are the screen's. In the city the game's own lens serves every
// shape of screen. In the hamster room an upright screen is narrow: the room is seen with the
// width across that shows two whole wheels side by side (on a taller or squarer screen the
// view then reaches further up and down), and tilted up so that the wheels sit in the middle
// of the room between the top bar and the City button rather than high over the floor. On the
// way between the city and the room the lens changes with the camera's height.
#include <utility>

#include "platform/runtime/app/Presentation.h"
#include "platform/runtime/render/SceneMath.h"
#include "platform/scene/Scene.h"

namespace spinville::runtime {

// The main camera as this screen shows it: the room's lens between the scene's two camera
// places (none named: the game's own lens everywhere), and the view's lift while a building's
// panel is open. The runtime keeps one for its game; drawing, taps and screen points all take
// their pose from it.
class ScreenLens {
  public:
    ScreenLens() = default;
    explicit ScreenLens(CameraPlaces places) : places_(std::move(places)) {}

    // Raises the view (see CameraPose::lift) for every pose taken from now on.
    void setLift(float lift) { lift_ = lift; }
    float lift() const { return lift_; }

    // The main camera's pose with the lens for a view of `aspect` (width / height).
    CameraPose pose(const Scene& scene, float aspect) const;

  private:
    CameraPlaces places_;
    float lift_ = 0.0f;
};

// The room's lens for a camera `roomShare` of the way (0 to 1) from the city's height to the
// room's, on a view of `aspect`.
CameraPose roomLens(CameraPose pose, float roomShare, float aspect);

}  // namespace spinville::runtime
