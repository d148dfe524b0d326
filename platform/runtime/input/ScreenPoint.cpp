/*
 * Projects scene objects through the given lens into window points, and finds small objects by
 * where they appear. screenPointOf yields one point to tap, while screenBoundsOf wraps a rectangle
 * round an object's projected unit box. smallTargetNear builds on those bounds to test a pointer
 * position against undersized targets. Nothing is kept between calls, so the boxes, lens and
 * window passed in must belong to the same picture.
 */
#include "platform/runtime/input/ScreenPoint.h"

#include "platform/runtime/camera/RoomLens.h"
#include "platform/runtime/render/SceneMath.h"

namespace spinville::runtime {

std::optional<glm::vec2> screenPointOf(const Scene& scene, const ScreenLens& lens,
                                       const GameObject& object, const std::vector<UiBox>& boxes,
                                       glm::vec2 window) {
    if (!object.activeInHierarchy()) return std::nullopt;
    std::optional<glm::vec2> point;
    const SceneObject* entry = scene.entry(object);
    // A UI element is placed only by its laid-out box; without one in `boxes` the point stays
    // empty and the result is nullopt.
    if (entry && entry->ui) {
        for (const UiBox& box : boxes)
            if (box.object == &object) point = box.min + box.size * 0.5f;
    } else {
        glm::vec3 centre = glm::vec3(worldMatrix(object) * glm::vec4(0, 0, 0, 1));
        point = worldToScreen(lens.pose(scene, window.x / window.y), centre, window);
    }
    // The range is half open: in a window 800 points wide, x = 0 counts as inside and x = 800 as
    // outside.
    if (!point || point->x < 0 || point->y < 0 || point->x >= window.x || point->y >= window.y)
        return std::nullopt;
    return point;
}

std::optional<ScreenBounds> screenBoundsOf(const Scene& scene, const ScreenLens& lens,
                                           const GameObject& object, glm::vec2 window) {
    if (!object.activeInHierarchy()) return std::nullopt;
    CameraPose camera = lens.pose(scene, window.x / window.y);
    glm::mat4 world = worldMatrix(object);
    // Reversed extremes, so the first projected corner replaces both.
    glm::vec2 low(1e30f), high(-1e30f);
    // Each bit of `corner` picks one axis's side: 5 (binary 101) gives (0.5, -0.5, 0.5).
    for (int corner = 0; corner < 8; ++corner) {
        glm::vec3 local((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                        (corner & 4) ? 0.5f : -0.5f);
        auto point = worldToScreen(camera, glm::vec3(world * glm::vec4(local, 1)), window);
        if (!point) return std::nullopt;
        low = glm::min(low, *point);
        high = glm::max(high, *point);
    }
    return ScreenBounds{low, high - low};
}

GameObject* smallTargetNear(const Scene& scene, const ScreenLens& lens, glm::vec2 at,
                            glm::vec2 window) {
    GameObject* nearest = nullptr;
    float nearestDistance = 0;
    for (const SceneObject& entry : scene.objects()) {
        GameObject& object = *entry.object;
        const Collider* collider = object.collider();
        if (!collider || !collider->enabled || entry.ui) continue;
        std::optional<ScreenBounds> bounds = screenBoundsOf(scene, lens, object, window);
        if (!bounds) continue;
        // Only a target big enough in both directions is left out; a tall, thin pole still
        // qualifies through its width.
        if (bounds->size.x >= kMinControlPoints && bounds->size.y >= kMinControlPoints) continue;
        glm::vec2 min = bounds->min, size = bounds->size;
        growToTouchSize(min, size);
        if (at.x < min.x || at.y < min.y || at.x > min.x + size.x || at.y > min.y + size.y)
            continue;
        const float distance = glm::length(at - (min + size * 0.5f));
        // Distance is measured on the screen, not in depth. On a tie the object earlier in the
        // scene's list stays.
        if (!nearest || distance < nearestDistance) {
            nearest = &object;
            nearestDistance = distance;
        }
    }
    return nearest;
}

}  // namespace spinville::runtime
