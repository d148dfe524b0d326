#include "platform/runtime/ui/SignArrow.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

#include "platform/runtime/render/SceneMath.h"
#include "platform/runtime/ui/UiRenderer.h"

namespace spinville::runtime {

namespace {

// Below the top bar and the Rewards button, on the 1080 x 1920 canvas.
constexpr float kTopCanvas = 330;
constexpr float kArrowCanvas = 150;  // the arrow's diameter
constexpr float kGlideSeconds = 0.45f;

const GameObject* signForSale(const Scene& scene, const CityFraming& city) {
    for (const SceneObject& entry : scene.objects())
        if (entry.object->tag() == city.signForSaleTag && entry.object->activeInHierarchy())
            return entry.object.get();
    return nullptr;
}

bool cityPanelShown(const std::vector<UiBox>& boxes, const CityFraming& city) {
    for (const UiBox& b : boxes)
        for (const std::string& panel : city.panels)
            if (b.object->name() == panel) return true;
    return false;
}

ImVec2 im(glm::vec2 v) {
    return {v.x, v.y};
}

// Where the line from the middle of `area` toward `target` leaves the area.
glm::vec2 edgeToward(glm::vec2 areaMin, glm::vec2 areaMax, glm::vec2 target) {
    glm::vec2 centre = (areaMin + areaMax) * 0.5f, half = (areaMax - areaMin) * 0.5f;
    glm::vec2 d = target - centre;
    float sx = std::abs(d.x) > 1e-3f ? half.x / std::abs(d.x) : 1e9f;
    float sy = std::abs(d.y) > 1e-3f ? half.y / std::abs(d.y) : 1e9f;
    return centre + d * std::min({sx, sy, 1.0f});
}

void drawArrow(ImDrawList* list, glm::vec2 centre, float radius, glm::vec2 direction, bool held) {
    const float r = held ? radius * 0.92f : radius;
    list->AddCircleFilled(im(centre + glm::vec2(0, radius * 0.08f)), r, IM_COL32(0, 0, 0, 70), 32);
    list->AddCircleFilled(im(centre), r, IM_COL32(255, 193, 7, 255), 32);  // the sign's gold
    list->AddCircle(im(centre), r, IM_COL32(120, 80, 0, 255), 32, radius * 0.08f);
    glm::vec2 d = glm::normalize(direction), side{-d.y, d.x};
    glm::vec2 tip = centre + d * r * 0.55f, back = centre - d * r * 0.35f;
    list->AddTriangleFilled(im(tip), im(back + side * r * 0.45f), im(back - side * r * 0.45f),
                            IM_COL32(62, 39, 35, 255));
}

}  // namespace

void SignArrow::build(Scene& scene, const ScreenLens& lens, const std::vector<UiBox>& boxes,
                      const CanvasFit& fit, const CityFraming& city) {
    shownAt_.reset();
    const GameObject* sign = signForSale(scene, city);
    if (!sign || !city.inCity() || cityPanelShown(boxes, city) || glide_) return;
    const glm::vec2 window = fit.window;
    const glm::vec3 at = glm::vec3(worldMatrix(*sign) * glm::vec4(0, 0, 0, 1));
    std::optional<glm::vec2> drawn =
        worldToScreen(cameraPose(scene.mainCamera(), lens.lift()), at, window);
    if (!drawn) return;
    const float radius = kArrowCanvas * 0.5f * fit.scale;
    const float top = fit.toWindow({0, kTopCanvas}).y - fit.spareHeight;
    const glm::vec2 areaMin{radius * 1.3f, top + radius}, areaMax = window - radius * 1.3f;
    const bool inView =
        drawn->x >= 0 && drawn->x < window.x && drawn->y >= top && drawn->y < window.y;
    if (inView || areaMax.x <= areaMin.x || areaMax.y <= areaMin.y) return;

    const glm::vec2 centre = edgeToward(areaMin, areaMax, *drawn);
    const glm::vec2 min = centre - radius, size{2 * radius, 2 * radius};
    ImGui::SetNextWindowPos(im(min));
    ImGui::SetNextWindowSize(im(size));
    ImGui::Begin("##sign-arrow", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBackground |
                     ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoFocusOnAppearing);
    ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    ImGui::SetCursorScreenPos(im(min));
    const bool released = ImGui::InvisibleButton("arrow", im(size));
    drawArrow(ImGui::GetWindowDrawList(), centre, radius, *drawn - centre, ImGui::IsItemActive());
    ImGui::End();
    shownAt_ = centre;
    if (released) startGlide(scene, lens.lift(), at, window, city);
}

// The camera moves over the ground as a pan does, until the sign stands in the middle of the
// view, as far as the pan's bounds allow.
void SignArrow::startGlide(Scene& scene, float lift, glm::vec3 sign, glm::vec2 window,
                           const CityFraming& city) {
    GameObject* camera = scene.mainCamera();
    if (!camera) return;
    CameraPose pose = cameraPose(camera, lift);
    Ray middle = screenRay(pose, window * 0.5f, window);
    if (std::abs(middle.direction.y) < 1e-4f) return;
    const float t = (sign.y - middle.origin.y) / middle.direction.y;
    const glm::vec3 ground = middle.origin + middle.direction * t;
    const glm::vec3 to = city.keepInPanBounds(
        *camera, pose.position + glm::vec3(sign.x - ground.x, 0, sign.z - ground.z));
    glide_ = Glide{pose.position, to, 0};
}

void SignArrow::update(Scene& scene, float dt, bool pressed, const CityFraming& city) {
    GameObject* camera = scene.mainCamera();
    if (!glide_ || !camera) return;
    if (pressed || !city.inCity()) {
        glide_.reset();
        return;
    }
    glide_->seconds += dt;
    const float t = std::min(glide_->seconds / kGlideSeconds, 1.0f);
    const float eased = 1 - (1 - t) * (1 - t) * (1 - t);
    const glm::vec3 p = glm::mix(glide_->from, glide_->to, eased);
    camera->transform().setPosition({p.x, p.y, p.z});
    if (t >= 1) glide_.reset();
}

}  // namespace spinville::runtime
