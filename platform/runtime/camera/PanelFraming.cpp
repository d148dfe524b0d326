#include "platform/runtime/camera/PanelFraming.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/runtime/input/ScreenPoint.h"
#include "platform/runtime/render/SceneMath.h"

namespace spinville::runtime {

namespace {

// Where the free area above the panel begins: below the top bar and the tutorial's hint, on
// the 1080 x 1920 canvas.
constexpr float kFreeAreaTopCanvas = 360;
constexpr float kMaxLift = 0.45f;
constexpr float kHintGapCanvas = 24;
// How far a parcel reaches from its middle.
constexpr float kParcelHalfDepth = 3.0f;
// How quickly the view follows (per second); it settles in about a quarter of a second.
constexpr float kFollowRate = 14.0f;

const UiBox* boxNamed(const std::vector<UiBox>& boxes, std::string_view name) {
    for (const UiBox& b : boxes)
        if (b.object->name() == name) return &b;
    return nullptr;
}

// What stands framed above the building panel: the object the tutorial asks to be tapped, else
// the building the panel shows.
const GameObject* framedObject(const Scene& scene, const CityFraming& city) {
    if (const std::string target = city.tutorialTarget ? city.tutorialTarget() : "";
        !target.empty())
        for (const SceneObject& entry : scene.objects())
            if (entry.object->name() == target && entry.object->activeInHierarchy())
                return entry.object.get();
    const std::string tag = city.shownBuildingTag();
    if (tag.empty()) return nullptr;
    for (const SceneObject& entry : scene.objects())
        if (entry.object->tag() == tag && entry.object->activeInHierarchy())
            return entry.object.get();
    return nullptr;
}

// Where the far edge of the city's back row of parcels is drawn.
std::optional<float> backRowEdge(const Scene& scene, const ScreenLens& lens, glm::vec2 window,
                                 const CityFraming& city) {
    for (const SceneObject& entry : scene.objects()) {
        if (entry.object->name() != city.backRowParcel) continue;
        glm::vec3 far = glm::vec3(worldMatrix(*entry.object) * glm::vec4(0, 0, 0, 1)) +
                        glm::vec3(0, 0, kParcelHalfDepth);
        std::optional<glm::vec2> at =
            worldToScreen(cameraPose(scene.mainCamera(), lens.lift()), far, window);
        return at ? std::optional(at->y) : std::nullopt;
    }
    return std::nullopt;
}

// The tutorial's hint under the top bar, when one is shown in the city.
const UiBox* cityHint(const std::vector<UiBox>& boxes, const CityFraming& city) {
    if (!city.inCity()) return nullptr;
    for (const UiBox& b : boxes)
        if (b.depth == 1 && city.isTutorialHint(b.object->name())) return &b;
    return nullptr;
}

}  // namespace

float PanelFraming::wantedLift(const Scene& scene, const ScreenLens& lens,
                               const std::vector<UiBox>& boxes, const CanvasFit& fit,
                               const CityFraming& city) const {
    const float height = fit.window.y > 0 ? fit.window.y : 1;
    const UiBox* panel = boxNamed(boxes, city.buildingPanel);
    if (!panel) {
        // The city steps down below a hint that would cover its back row of parcels.
        const UiBox* hint = cityHint(boxes, city);
        std::optional<float> row = hint ? backRowEdge(scene, lens, fit.window, city) : std::nullopt;
        if (!row) return 0;
        const float unlifted = *row + lift_ * height;
        const float below = hint->min.y + hint->size.y + kHintGapCanvas * fit.scale;
        return unlifted < below ? -std::min((below - unlifted) / height, kMaxLift) : 0;
    }
    const GameObject* building = framedObject(scene, city);
    if (!building) return 0;
    std::optional<glm::vec2> at = screenPointOf(scene, lens, *building, {}, fit.window);
    if (!at) return lift_;  // off the screen: as it is
    // Where the building stands without the lift.
    const float y = at->y + lift_ * height;
    const float top = fit.toWindow({0, kFreeAreaTopCanvas}).y - fit.spareHeight;
    const float bottom = panel->min.y;
    if (y < bottom - 0.1f * (bottom - top)) return 0;  // in view above the panel already
    const float target = top + 0.55f * (bottom - top);
    return std::clamp((y - target) / height, 0.0f, kMaxLift);
}

void PanelFraming::update(const Scene& scene, const ScreenLens& lens,
                          const std::vector<UiBox>& boxes, const CanvasFit& fit, float dt,
                          const CityFraming& city) {
    const float wanted = wantedLift(scene, lens, boxes, fit, city);
    const float step = 1.0f - std::exp(-kFollowRate * std::max(dt, 0.0f));
    lift_ += (wanted - lift_) * step;
    moving_ = std::abs(wanted - lift_) > 1e-3f;
    if (!moving_) lift_ = wanted;
}

}  // namespace spinville::runtime
