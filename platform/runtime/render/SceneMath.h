#pragma once
// Matrices of the scene: object transforms, the main camera, and rays through screen pixels.
// The scene uses the game engines' usual axes (x right, y up, z forward, rotations as numbers
// on those axes); the view matrix turns them into OpenGL eye space, which looks down -z.
#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"

namespace spinville::runtime {

inline glm::vec3 toGlm(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline glm::quat toGlm(Quat q) {
    return glm::quat(q.w, q.x, q.y, q.z);
}

// Product of the local scales up the parent chain, as the engine places children.
glm::vec3 worldScale(const GameObject& object);
// World position, rotation and scale as one matrix.
glm::mat4 worldMatrix(const GameObject& object);

struct CameraPose {
    glm::vec3 position{0, 0, 0};
    glm::quat rotation{1, 0, 0, 0};
    float fovYDegrees = 60.0f;
    float nearPlane = 0.3f;
    float farPlane = 600.0f;
    // The view drawn higher on the screen by this fraction of its height (a lens shift: the
    // camera itself stays where the game put it).
    float lift = 0.0f;
};

// The pose of the camera object with the view raised by `lift` (see CameraPose::lift); a
// default pose when there is no camera.
CameraPose cameraPose(const GameObject* camera, float lift = 0.0f);
glm::mat4 viewMatrix(const CameraPose& camera);
glm::mat4 projectionMatrix(const CameraPose& camera, float aspect);

struct Ray {
    glm::vec3 origin;
    glm::vec3 direction;  // unit length
};

// The ray from the camera through `pixel` (window pixels, origin top left) of a view of
// `viewport` pixels.
Ray screenRay(const CameraPose& camera, glm::vec2 pixel, glm::vec2 viewport);

// Where a world point is drawn, in window pixels (origin top left); nullopt behind the camera.
std::optional<glm::vec2> worldToScreen(const CameraPose& camera, glm::vec3 point,
                                       glm::vec2 viewport);

}  // namespace spinville::runtime
