#pragma once
// The animators' motions as the window draws them. An animator only changes how an object is
// drawn, never its transform: the game reads transforms, and taps hit the resting pose.
//
//   spin  turns round the object's own z axis (a wheel on its axle)
//   bob   squashes, stretches and hops on its base (a running hamster, a busy building)
#include <string_view>
#include <unordered_map>

#include <glm/glm.hpp>

#include "platform/scene/Scene.h"

namespace spinville::desktop {

// Turns per second of `spin`, and cycles per second of `bob`, at playback speed 1.
inline constexpr float kSpinTurnsPerSecond = 0.5f;
inline constexpr float kBobCyclesPerSecond = 1.6f;

// The motion's pose at `phase` (cycles or turns played so far), applied in the object's unit
// space before its world matrix.
glm::mat4 motionPose(std::string_view motion, float phase);

class Animation {
  public:
    // Advances every enabled animator of an active object by dt times its speed.
    void update(const Scene& scene, float dt);
    // The pose to draw `entry` in: identity without an animator.
    glm::mat4 pose(const SceneObject& entry) const;
    float phase(const GameObject& object) const;

  private:
    std::unordered_map<const GameObject*, float> phase_;
};

}  // namespace spinville::desktop
