#include "platform/runtime/input/Picking.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace spinville::runtime {

namespace {

constexpr float kMiss = std::numeric_limits<float>::infinity();
// Half depth of a ring's hit box: a tap anywhere on the wheel's disc counts.
constexpr float kRingHalfDepth = 0.15f;

// Entry distance of the ray into the axis-aligned box [lo, hi]; kMiss when it misses.
float slab(glm::vec3 o, glm::vec3 d, glm::vec3 lo, glm::vec3 hi) {
    float enter = -kMiss, leave = kMiss;
    for (int a = 0; a < 3; ++a) {
        if (std::abs(d[a]) < 1e-12f) {
            if (o[a] < lo[a] || o[a] > hi[a]) return kMiss;
            continue;
        }
        float t1 = (lo[a] - o[a]) / d[a], t2 = (hi[a] - o[a]) / d[a];
        enter = std::max(enter, std::min(t1, t2));
        leave = std::min(leave, std::max(t1, t2));
    }
    if (leave < std::max(enter, 0.0f)) return kMiss;
    return std::max(enter, 0.0f);
}

float sphere(glm::vec3 o, glm::vec3 d) {
    float a = glm::dot(d, d), b = glm::dot(o, d), c = glm::dot(o, o) - 0.25f;
    float disc = b * b - a * c;
    if (disc < 0 || a == 0) return kMiss;
    float root = std::sqrt(disc);
    float t = (-b - root) / a;
    if (t < 0) t = (-b + root) / a;
    return t < 0 ? kMiss : t;
}

// Unit cylinder: radius 0.5 around y, from y = -0.5 to 0.5.
float cylinder(glm::vec3 o, glm::vec3 d) {
    float best = kMiss;
    float a = d.x * d.x + d.z * d.z;
    if (a > 1e-12f) {
        float b = o.x * d.x + o.z * d.z, c = o.x * o.x + o.z * o.z - 0.25f;
        float disc = b * b - a * c;
        if (disc >= 0) {
            float root = std::sqrt(disc);
            for (float t : {(-b - root) / a, (-b + root) / a}) {
                float y = o.y + t * d.y;
                if (t >= 0 && y >= -0.5f && y <= 0.5f) best = std::min(best, t);
            }
        }
    }
    if (std::abs(d.y) > 1e-12f) {
        for (float capY : {-0.5f, 0.5f}) {
            float t = (capY - o.y) / d.y;
            glm::vec3 p = o + t * d;
            if (t >= 0 && p.x * p.x + p.z * p.z <= 0.25f) best = std::min(best, t);
        }
    }
    // A ray that starts inside counts as a hit at once.
    if (o.x * o.x + o.z * o.z <= 0.25f && std::abs(o.y) <= 0.5f) best = 0;
    return best;
}

}  // namespace

std::optional<float> hitDistance(std::string_view kind, const glm::mat4& model, const Ray& ray) {
    // A degenerate (zero-scale) object cannot be hit.
    if (std::abs(glm::determinant(glm::mat3(model))) < 1e-12f) return std::nullopt;
    glm::mat4 toLocal = glm::inverse(model);
    glm::vec3 o = glm::vec3(toLocal * glm::vec4(ray.origin, 1));
    glm::vec3 d = glm::vec3(toLocal * glm::vec4(ray.direction, 0));
    float t;
    if (kind == "sphere")
        t = sphere(o, d);
    else if (kind == "cylinder")
        t = cylinder(o, d);
    else if (kind == "ring")
        t = slab(o, d, {-0.5f, -0.5f, -kRingHalfDepth}, {0.5f, 0.5f, kRingHalfDepth});
    else
        t = slab(o, d, glm::vec3(-0.5f), glm::vec3(0.5f));
    if (t == kMiss) return std::nullopt;
    // The local parameter is also the world one: the direction was mapped, not normalised.
    return t;
}

GameObject* pickCollider(const Scene& scene, const Ray& ray) {
    GameObject* nearest = nullptr;
    float nearestDistance = kMiss;
    for (const SceneObject& entry : scene.objects()) {
        GameObject& object = *entry.object;
        Collider* collider = object.collider();
        if (!collider || !collider->enabled || !object.activeInHierarchy()) continue;
        auto t = hitDistance(entry.shape.kind, worldMatrix(object), ray);
        if (t && *t < nearestDistance) {
            nearestDistance = *t;
            nearest = &object;
        }
    }
    return nearest;
}

}  // namespace spinville::runtime
