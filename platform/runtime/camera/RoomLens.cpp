#include "platform/runtime/camera/RoomLens.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace spinville::runtime {

namespace {

// Half the width across an upright screen shows in the room, as the tangent of its angle: two
// whole wheels (and a little margin) at the room's camera place.
constexpr float kRoomHalfWidth = 0.2685f;
// How much less the camera looks down in the room on an upright screen, in degrees.
constexpr float kRoomTiltUp = 8.0f;
// Screens at or beyond this width / height take the upright lens whole; a square or wider
// screen keeps the game's own.
constexpr float kUprightAspect = 0.7f;

}  // namespace

CameraPose roomLens(CameraPose pose, float roomShare, float aspect) {
    float upright = std::clamp((1.0f - aspect) / (1.0f - kUprightAspect), 0.0f, 1.0f);
    float weight = std::clamp(roomShare, 0.0f, 1.0f) * upright;
    if (weight <= 0 || !(aspect > 0)) return pose;
    float uprightFov = glm::degrees(2.0f * std::atan(kRoomHalfWidth / aspect));
    pose.fovYDegrees += (uprightFov - pose.fovYDegrees) * weight;
    glm::quat tilt = glm::angleAxis(glm::radians(-kRoomTiltUp * weight), glm::vec3(1, 0, 0));
    pose.rotation = pose.rotation * tilt;
    return pose;
}

CameraPose ScreenLens::pose(const Scene& scene, float aspect) const {
    CameraPose pose = cameraPose(scene.mainCamera(), lift_);
    const GameObject* city = scene.find(places_.city);
    const GameObject* room = scene.find(places_.room);
    if (!scene.mainCamera() || !city || !room) return pose;
    float cityHeight = city->transform().position().y;
    float roomHeight = room->transform().position().y;
    if (roomHeight == cityHeight) return pose;
    float share = (pose.position.y - cityHeight) / (roomHeight - cityHeight);
    return roomLens(pose, share, aspect);
}

}  // namespace spinville::runtime
