/*
 * Finds the window point at an object's middle: the centre of its box for a UI object, its
 * projected origin for one in the 3D scene.
 */
#include "platform/runtime/ScreenPoint.h"

#include "platform/runtime/SceneMath.h"

namespace spinville::runtime {

std::optional<glm::vec2> screenPointOf(const Scene& scene, const GameObject& object,
                                       const std::vector<UiBox>& boxes, glm::vec2 window) {
    if (!object.activeInHierarchy()) return std::nullopt;
    std::optional<glm::vec2> point;
    const SceneObject* entry = scene.entry(object);
    if (entry && entry->ui) {
        for (const UiBox& box : boxes)
            if (box.object == &object) point = box.min + box.size * 0.5f;
    } else {
        glm::vec3 centre = glm::vec3(worldMatrix(object) * glm::vec4(0, 0, 0, 1));
        point = worldToScreen(cameraPose(scene.mainCamera()), centre, window);
    }
    // The right and bottom edges are exclusive: in a window 1080 wide, x = 1079.5 counts and 1080
    // does not. A UI object without a box also ends here.
    if (!point || point->x < 0 || point->y < 0 || point->x >= window.x || point->y >= window.y)
        return std::nullopt;
    return point;
}

}  // namespace spinville::runtime
