#pragma once
// Turns a click or touch on the 3D view into the object it taps: the nearest collider of an
// active object that the ray through the pointer hits.
#include <optional>
#include <string_view>

#include "platform/runtime/render/SceneMath.h"
#include "platform/scene/Scene.h"

namespace spinville::runtime {

// Distance along `ray` to the unit primitive of `kind` (box, plane, sphere, cylinder, ring;
// anything else is taken as a box) placed by `model`; nullopt when the ray misses it.
std::optional<float> hitDistance(std::string_view kind, const glm::mat4& model, const Ray& ray);

// The nearest object whose collider is enabled and which is active in the hierarchy; null
// when the ray hits none.
GameObject* pickCollider(const Scene& scene, const Ray& ray);

}  // namespace spinville::runtime
