#pragma once
// The animators' motions as the window draws them. An animator only changes how an object is
// drawn, never its transform: the game reads transforms, and taps hit the resting pose.
//
//   spin   turns round the object's own z axis (a wheel on its axle)
//   bob    squashes, stretches and hops on its base (a busy primitive)
//   parts  moves only the moving parts of the object's model (blades, flags, a radar)
//   walk   walks the object's model round a small loop, arms and legs swinging
//   run    runs on the spot, paws cycling and body bobbing (a hamster in its wheel)
//
// An animator may follow another object's animator's speed ("pace"): a hamster runs as fast
// as its wheel turns. A tapped object also gets a short press squash that springs back.
#include <string_view>
#include <unordered_map>

#include <glm/glm.hpp>

#include "platform/scene/Scene.h"

namespace spinville::runtime {

// Turns per second of `spin`, and cycles per second of the others, at playback speed 1.
inline constexpr float kSpinTurnsPerSecond = 0.5f;
inline constexpr float kBobCyclesPerSecond = 1.6f;
inline constexpr float kPartsCyclesPerSecond = 1.0f;
inline constexpr float kWalkStepsPerSecond = 1.4f;
inline constexpr float kRunStepsPerSecond = 3.0f;
// How long a press squash lasts, and how far it squashes.
inline constexpr float kPressSeconds = 0.45f;
inline constexpr float kPressSquash = 0.92f;

// The motion's pose at `phase` (cycles or turns played so far), applied in the object's unit
// space before its world matrix (for a model in metres: in the model's own space).
glm::mat4 motionPose(std::string_view motion, float phase);
// The press squash `since` seconds after the tap, about the point `base` of the mesh's space.
glm::mat4 pressPose(float since, glm::vec3 base);

class Animation {
  public:
    // Advances every enabled animator of an active object by dt times its speed.
    void update(const Scene& scene, float dt);
    // Starts the press squash of a tapped object.
    void press(const GameObject& object);
    // The pose to draw `entry` in: identity without an animator.
    glm::mat4 pose(const SceneObject& entry) const;
    float phase(const GameObject& object) const;
    // Seconds since `object` was last tapped, or a negative number once its squash is over.
    float pressedFor(const GameObject& object) const;

  private:
    std::unordered_map<const GameObject*, float> phase_;
    std::unordered_map<const GameObject*, double> pressedAt_;
    double time_ = 0;
};

}  // namespace spinville::runtime
