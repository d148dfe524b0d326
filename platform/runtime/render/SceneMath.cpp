/*
 * Carries positions between the scene, whose cameras look along +z, and OpenGL's clip space and
 * the screen's pixels. worldToScreen goes through the view and projection matrices, while
 * screenRay works the same lens backwards by hand, so a change to the projection has to be made in
 * both or taps will miss what is drawn.
 */
#include "platform/runtime/render/SceneMath.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace spinville::runtime {

glm::vec3 worldScale(const GameObject& object) {
    glm::vec3 s{1, 1, 1};
    // Scales multiply axis by axis up to the root; turns between parent and child are not taken
    // into account.
    for (const GameObject* o = &object; o; o = o->parent()) s *= toGlm(o->transform().localScale());
    return s;
}

glm::mat4 worldMatrix(const GameObject& object) {
    const Transform& t = object.transform();
    glm::mat4 m = glm::translate(glm::mat4(1), toGlm(t.position()));
    m *= glm::mat4_cast(toGlm(t.rotation()));
    return glm::scale(m, worldScale(object));
}

CameraPose cameraPose(const GameObject* camera, float lift) {
    CameraPose pose;
    pose.lift = lift;
    if (!camera) {
        pose.position = {0, 10, -10};
        pose.rotation = toGlm(quatFromEuler({45, 0, 0}));
        return pose;
    }
    pose.position = toGlm(camera->transform().position());
    pose.rotation = toGlm(camera->transform().rotation());
    return pose;
}

glm::mat4 viewMatrix(const CameraPose& camera) {
    glm::mat4 toCamera = glm::mat4_cast(glm::inverse(camera.rotation)) *
                         glm::translate(glm::mat4(1), -camera.position);
    // Mirrors z, because glm::perspective expects the view along -z. The mirroring also reverses
    // the winding of triangles.
    return glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * toCamera;
}

// The shift is applied to clip coordinates, so after the division by w it is the same at any
// depth: a lift of 0.1 moves the picture up by a tenth of its height.
glm::mat4 projectionMatrix(const CameraPose& camera, float aspect) {
    // Normalised device coordinates span 2 across the screen.
    return glm::translate(glm::mat4(1), glm::vec3(0, 2.0f * camera.lift, 0)) *
           glm::perspective(glm::radians(camera.fovYDegrees), aspect, camera.nearPlane,
                            camera.farPlane);
}

Ray screenRay(const CameraPose& camera, glm::vec2 pixel, glm::vec2 viewport) {
    float w = viewport.x > 0 ? viewport.x : 1.0f;
    float h = viewport.y > 0 ? viewport.y : 1.0f;
    float ndcX = 2.0f * pixel.x / w - 1.0f;
    // Pixels count downwards and the lift is taken off again: with a lift of 0.1 the middle row
    // gives -0.2.
    float ndcY = 1.0f - 2.0f * pixel.y / h - 2.0f * camera.lift;
    float tanHalf = std::tan(glm::radians(camera.fovYDegrees) * 0.5f);
    glm::vec3 local{ndcX * tanHalf * (w / h), ndcY * tanHalf, 1.0f};
    return {camera.position, glm::normalize(camera.rotation * local)};
}

std::optional<glm::vec2> worldToScreen(const CameraPose& camera, glm::vec3 point,
                                       glm::vec2 viewport) {
    glm::vec4 clip = projectionMatrix(camera, viewport.x / viewport.y) * viewMatrix(camera) *
                     glm::vec4(point, 1);
    // At or behind the camera's plane the division would fail or mirror the point onto the screen.
    if (clip.w <= 0) return std::nullopt;
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return glm::vec2((ndc.x + 1) * 0.5f * viewport.x, (1 - ndc.y) * 0.5f * viewport.y);
}

}  // namespace spinville::runtime
