#pragma once
// Where an object of the scene is drawn on the screen, for tests that tap it as a player would:
// a UI element's centre, a 3D object's collider centre (its position when it has no collider)
// as the main camera shows it through `lens`.
#include <optional>

#include <glm/glm.hpp>

#include "platform/runtime/camera/RoomLens.h"
#include "platform/runtime/ui/UiLayout.h"
#include "platform/scene/Scene.h"

namespace spinville::runtime {

// In window points (CSS pixels in a page), origin top left; nullopt when the object is hidden,
// behind the camera or outside the window of `window` points. `boxes` is the UI as last laid
// out.
std::optional<glm::vec2> screenPointOf(const Scene& scene, const ScreenLens& lens,
                                       const GameObject& object, const std::vector<UiBox>& boxes,
                                       glm::vec2 window);

// The rectangle a 3D object's shape (its unit box, placed by its transform) covers on the
// screen, as {min, size} in window points; nullopt when it is hidden or partly behind the
// camera. It may reach past the window's edges.
struct ScreenBounds {
    glm::vec2 min{0, 0}, size{0, 0};
};
std::optional<ScreenBounds> screenBoundsOf(const Scene& scene, const ScreenLens& lens,
                                           const GameObject& object, glm::vec2 window);

// A small tap target (an object with a collider drawn less than a fingertip across, a sign or
// a pole) whose area, grown about its middle to a fingertip's size, holds `at`: the nearest
// such, null for none. How the object looks does not change.
GameObject* smallTargetNear(const Scene& scene, const ScreenLens& lens, glm::vec2 at,
                            glm::vec2 window);

}  // namespace spinville::runtime
