#include "platform/runtime/PanelFraming.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "city/BuildingTable.h"
#include "platform/runtime/SceneMath.h"
#include "platform/runtime/ScreenPoint.h"
#include "state/GameData.h"

namespace spinville::runtime {

namespace {

constexpr std::string_view kBuildingPanel = "binaUpgrade";
// The panel's close button and the backdrop that also closes it.
constexpr std::string_view kPanelClosers[] = {"xButton", "arkaTikla"};
// The tutorial's step "open the farm with power, then upgrade it with coins".
constexpr int32_t kFirstUpgradeStep = 1;

// Where the free area above the panel begins: below the top bar and the tutorial's hint, on
// the 1080 x 1920 canvas.
constexpr float kFreeAreaTopCanvas = 360;
constexpr float kMaxLift = 0.45f;
constexpr float kHintGapCanvas = 24;
// The middle parcel of the back row, and how far a parcel reaches from its middle.
constexpr std::string_view kBackRowParcel = "arsa23";
constexpr float kParcelHalfDepth = 3.0f;
constexpr int32_t kCityView = 0;
// How quickly the view follows (per second); it settles in about a quarter of a second.
constexpr float kFollowRate = 14.0f;

const UiBox* boxNamed(const std::vector<UiBox>& boxes, std::string_view name) {
    for (const UiBox& b : boxes)
        if (b.object->name() == name) return &b;
    return nullptr;
}

const GameObject* shownBuilding(const Scene& scene) {
    const int n = GameData::Parselsecili;
    if (n < 1 || n > kBuildingCount) return nullptr;
    const std::string tag = buildingTag(n);
    for (const SceneObject& entry : scene.objects())
        if (entry.object->tag() == tag && entry.object->activeInHierarchy())
            return entry.object.get();
    return nullptr;
}

// Where the far edge of the city's back row of parcels is drawn.
std::optional<float> backRowEdge(const Scene& scene, glm::vec2 window) {
    for (const SceneObject& entry : scene.objects()) {
        if (entry.object->name() != kBackRowParcel) continue;
        glm::vec3 far = glm::vec3(worldMatrix(*entry.object) * glm::vec4(0, 0, 0, 1)) +
                        glm::vec3(0, 0, kParcelHalfDepth);
        std::optional<glm::vec2> at = worldToScreen(cameraPose(scene.mainCamera()), far, window);
        return at ? std::optional(at->y) : std::nullopt;
    }
    return std::nullopt;
}

// The tutorial's hint under the top bar, when one is shown in the city.
const UiBox* cityHint(const std::vector<UiBox>& boxes) {
    if (GameData::Sehirgecis != kCityView) return nullptr;
    for (const UiBox& b : boxes) {
        int step = 0;
        char rest = 0;
        if (b.depth == 1 &&
            std::sscanf(b.object->name().c_str(), "ogretici%d%c", &step, &rest) == 1)
            return &b;
    }
    return nullptr;
}

}  // namespace

float PanelFraming::wantedLift(const Scene& scene, const std::vector<UiBox>& boxes,
                               const CanvasFit& fit) const {
    const float height = fit.window.y > 0 ? fit.window.y : 1;
    const UiBox* panel = boxNamed(boxes, kBuildingPanel);
    if (!panel) {
        // The city steps down below a hint that would cover its back row of parcels.
        const UiBox* hint = cityHint(boxes);
        std::optional<float> row = hint ? backRowEdge(scene, fit.window) : std::nullopt;
        if (!row) return 0;
        const float unlifted = *row + lift_ * height;
        const float below = hint->min.y + hint->size.y + kHintGapCanvas * fit.scale;
        return unlifted < below ? -std::min((below - unlifted) / height, kMaxLift) : 0;
    }
    const GameObject* building = shownBuilding(scene);
    if (!building) return 0;
    std::optional<glm::vec2> at = screenPointOf(scene, *building, {}, fit.window);
    if (!at) return lift_;  // off the screen: as it is
    // Where the building stands without the lift.
    const float y = at->y + lift_ * height;
    const float top = fit.toWindow({0, kFreeAreaTopCanvas}).y - fit.spareHeight;
    const float bottom = panel->min.y;
    if (y < bottom - 0.1f * (bottom - top)) return 0;  // in view above the panel already
    const float target = top + 0.55f * (bottom - top);
    return std::clamp((y - target) / height, 0.0f, kMaxLift);
}

void PanelFraming::update(const Scene& scene, const std::vector<UiBox>& boxes, const CanvasFit& fit,
                          float dt) {
    const float wanted = wantedLift(scene, boxes, fit);
    const float step = 1.0f - std::exp(-kFollowRate * std::max(dt, 0.0f));
    lift_ += (wanted - lift_) * step;
    moving_ = std::abs(wanted - lift_) > 1e-3f;
    if (!moving_) lift_ = wanted;
}

bool heldByTutorial(const GameObject& button) {
    if (GameData::Ogretici != kFirstUpgradeStep) return false;
    return std::find(std::begin(kPanelClosers), std::end(kPanelClosers), button.name()) !=
           std::end(kPanelClosers);
}

}  // namespace spinville::runtime
