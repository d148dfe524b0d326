/*
 * Draws a round arrow at the screen's edge toward an object that is out of view, in the city or in
 * a room, and moves the city's camera to it after a tap. Both builds clear the last shown place
 * and hand over to show(), which finds a clear spot, draws there and tells whether it was tapped.
 * In the city a tap stores a glide that update() plays frame by frame, and no arrow is built until
 * it ends. In the room the caller gets the tap and the arrow hides for a moment.
 */
#include "platform/runtime/ui/SignArrow.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/runtime/input/ScreenPoint.h"
#include "platform/runtime/render/SceneMath.h"
#include "platform/runtime/ui/UiRenderer.h"

namespace spinville::runtime {

namespace {

// Below the top bar and the Rewards button, on the 1080 x 1920 canvas.
constexpr float kTopCanvas = 330;
constexpr float kArrowCanvas = 150;  // the arrow's diameter
constexpr float kGlideSeconds = 0.45f;
// How long the room's arrow stays away once tapped, while its tap is handed on.
constexpr float kHandSeconds = 0.6f;

// The room kept between the arrow and what it must not cover, in window points.
constexpr float kClearance = 4;

// The first active match in the scene's order, or null when there is none.
const SceneObject* signForSale(const Scene& scene, const CityFraming& city) {
    for (const SceneObject& entry : scene.objects())
        if (entry.object->tag() == city.signForSaleTag && entry.object->activeInHierarchy())
            return &entry;
    return nullptr;
}

using Area = SignArrow::Area;

// The clearance counts as part of each area, so near misses overlap too. If a ends at x 100, a b
// starting at 103 overlaps (103 < 104) and one starting at 104 does not.
bool overlaps(const Area& a, const Area& b) {
    return a.min.x < b.min.x + b.size.x + kClearance && b.min.x < a.min.x + a.size.x + kClearance &&
           a.min.y < b.min.y + b.size.y + kClearance && b.min.y < a.min.y + a.size.y + kClearance;
}

// Everything on the screen that takes a tap: the controls, and the shapes of the objects with a
// collider (the buildings, the signs, the power pole).
std::vector<Area> tapTargets(const Scene& scene, const ScreenLens& lens,
                             const std::vector<UiBox>& boxes, const std::vector<Area>& controls,
                             glm::vec2 window) {
    std::vector<Area> targets = controls;
    // Boxes of 98% of the window's width or more are left out (392 and up in a window 400 wide),
    // since one that filled the screen would leave the arrow no place at all.
    for (const UiBox& b : boxes)
        if (b.blocking && b.size.x < window.x * 0.98f) targets.push_back({b.min, b.size});
    for (const SceneObject& entry : scene.objects()) {
        const Collider* collider = entry.object->collider();
        if (!collider || !collider->enabled || !entry.object->activeInHierarchy()) continue;
        if (auto bounds = screenBoundsOf(scene, lens, *entry.object, window))
            targets.push_back({bounds->min, bounds->size});
    }
    return targets;
}

// What the arrow centred at `centre` covers, with its price beneath it.
Area footprint(glm::vec2 centre, float radius, glm::vec2 price) {
    // The wider of arrow and price sets the width. Radius 40 with a price of 100 x 30 covers 100 x
    // 110, starting 40 above the centre.
    const float width = std::max(2 * radius, price.x);
    return {{centre.x - width * 0.5f, centre.y - radius}, {width, 2 * radius + price.y}};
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
    // sx and sy are the shares of d that reach the side and the top or bottom edge; the smaller
    // one is met first, and the 1 leaves a target inside the area where it is. For an area from
    // (0, 0) to (200, 100) and a target at (500, 50), d is (400, 0), sx is 0.25 and the result is
    // (200, 50).
    float sx = std::abs(d.x) > 1e-3f ? half.x / std::abs(d.x) : 1e9f;
    float sy = std::abs(d.y) > 1e-3f ? half.y / std::abs(d.y) : 1e9f;
    return centre + d * std::min({sx, sy, 1.0f});
}

void drawArrow(ImDrawList* list, glm::vec2 centre, float radius, glm::vec2 direction, bool held) {
    const float r = held ? radius * 0.92f : radius;
    list->AddCircleFilled(im(centre + glm::vec2(0, radius * 0.08f)), r, IM_COL32(0, 0, 0, 70), 32);
    list->AddCircleFilled(im(centre), r, IM_COL32(255, 193, 7, 255), 32);  // the sign's gold
    list->AddCircle(im(centre), r, IM_COL32(120, 80, 0, 255), 32, radius * 0.08f);
    // A zero direction can't be normalized. show() never passes one: the target is out of view
    // while the centre lies inside the view.
    glm::vec2 d = glm::normalize(direction), side{-d.y, d.x};
    glm::vec2 tip = centre + d * r * 0.55f, back = centre - d * r * 0.35f;
    list->AddTriangleFilled(im(tip), im(back + side * r * 0.45f), im(back - side * r * 0.45f),
                            IM_COL32(62, 39, 35, 255));
}

// The price beneath the arrow: a coin and the amount on a dark pill.
glm::vec2 priceSize(ImFont* font, const std::string& price, float textSize) {
    // A zero size shrinks the footprint to the arrow alone.
    if (price.empty()) return {0, 0};
    const ImVec2 text = font->CalcTextSizeA(textSize, FLT_MAX, 0, price.c_str());
    // Must agree with drawPrice, which starts the text 1.35 text sizes in, after the coin; the
    // remaining 0.55 is the margin on the right.
    return {text.x + textSize * 1.9f, textSize * 1.45f};
}

void drawPrice(ImDrawList* list, ImFont* font, const std::string& price, glm::vec2 top,
               float textSize, glm::vec2 size) {
    const glm::vec2 min{top.x - size.x * 0.5f, top.y};
    list->AddRectFilled(im(min), im(min + size), IM_COL32(26, 28, 41, 225), size.y * 0.5f);
    const float coin = textSize * 0.38f;
    ui::coinIcon(list, {min.x + textSize * 0.4f + coin, min.y + size.y * 0.5f}, coin);
    const glm::vec2 at{min.x + textSize * 1.35f, min.y + (size.y - textSize) * 0.5f};
    list->AddText(font, textSize, im(at), IM_COL32(255, 213, 79, 255), price.c_str());
    ui::noteText(price, at, textSize);
}

}  // namespace

void SignArrow::build(Scene& scene, const ScreenLens& lens, const std::vector<UiBox>& boxes,
                      const std::vector<Area>& controls, const CanvasFit& fit,
                      const CityFraming& city, const PriceOf& priceOf) {
    // Cleared first, so that every early return leaves no stale place behind. buildInRoom clears
    // the same two fields, so of two builds in one frame only the later one's result stays.
    shownAt_.reset();
    shownArea_.reset();
    const SceneObject* sign = signForSale(scene, city);
    if (!sign || !city.inCity() || cityPanelShown(boxes, city) || glide_) return;
    const glm::vec3 at = glm::vec3(worldMatrix(*sign->object) * glm::vec4(0, 0, 0, 1));
    if (show(scene, lens, boxes, controls, fit, *sign, at, priceOf, "sign-arrow"))
        startGlide(scene, lens.lift(), at, fit.window, city);
}

bool SignArrow::buildInRoom(Scene& scene, const ScreenLens& lens, const std::vector<UiBox>& boxes,
                            const std::vector<Area>& controls, const CanvasFit& fit,
                            const SceneObject* sign, const GameObject* target,
                            const PriceOf& priceOf, float dt) {
    shownAt_.reset();
    shownArea_.reset();
    // Counts down before any early return, so the wait runs on even while there is no sign or
    // target. It needs a call each frame.
    handing_ = std::max(0.0f, handing_ - dt);
    if (!sign || !target || !target->activeInHierarchy() || handing_ > 0) return false;
    const glm::vec3 at = glm::vec3(worldMatrix(*target) * glm::vec4(0, 0, 0, 1));
    if (!show(scene, lens, boxes, controls, fit, *sign, at, priceOf, "room-arrow")) return false;
    // At 60 frames a second the arrow stays away for about 36 frames.
    handing_ = kHandSeconds;
    return true;
}

bool SignArrow::show(Scene& scene, const ScreenLens& lens, const std::vector<UiBox>& boxes,
                     const std::vector<Area>& controls, const CanvasFit& fit,
                     const SceneObject& sign, glm::vec3 at, const PriceOf& priceOf,
                     const char* name) {
    const glm::vec2 window = fit.window;
    std::optional<glm::vec2> drawn =
        worldToScreen(cameraPose(scene.mainCamera(), lens.lift()), at, window);
    if (!drawn) return false;
    // Scaled with the canvas, but never smaller across than the least size of a control.
    const float radius = std::max(kArrowCanvas * fit.scale, kMinControlPoints) * 0.5f;
    const float top = fit.toWindow({0, kTopCanvas}).y - fit.spareHeight;
    // Only the object's middle point is tested, and a point above `top` counts as out of view
    // although it is on the screen.
    const bool inView =
        drawn->x >= 0 && drawn->x < window.x && drawn->y >= top && drawn->y < window.y;
    if (inView) return false;

    ImFont* font = ImGui::GetFont();
    const std::string price = priceOf ? priceOf(sign).value_or("") : "";
    const float textSize = ui::textFloor() * 1.1f;
    const glm::vec2 priceArea = priceSize(font, price, textSize);
    const float halfWidth = std::max(radius, priceArea.x * 0.5f);
    // Limits for the arrow's centre that keep the price on the screen as well. In a window 400
    // wide, with radius 30 and a price 80 wide, halfWidth is 40 and x runs from 49 to 351.
    const glm::vec2 areaMin{halfWidth + radius * 0.3f, top + radius},
        areaMax{window.x - halfWidth - radius * 0.3f, window.y - radius * 1.3f - priceArea.y};
    if (areaMax.x <= areaMin.x || areaMax.y <= areaMin.y) return false;

    // The place at the edge toward the sign, else the nearest one to it that covers nothing the
    // player may tap.
    const std::vector<Area> targets = tapTargets(scene, lens, boxes, controls, window);
    const glm::vec2 wanted = edgeToward(areaMin, areaMax, *drawn);
    std::optional<glm::vec2> best;
    float bestDistance = FLT_MAX;
    // Candidates stand on a grid of half-radius steps from areaMin, so the arrow may end up a
    // little beside `wanted` even when nothing is in the way.
    const float step = radius * 0.5f;
    for (float y = areaMin.y; y <= areaMax.y; y += step)
        for (float x = areaMin.x; x <= areaMax.x; x += step) {
            const glm::vec2 centre{x, y};
            const float distance = glm::length(centre - wanted);
            // The cheap test comes first and spares the check against all targets. Of two places
            // equally near, the one found first stays.
            if (distance >= bestDistance) continue;
            const Area covers = footprint(centre, radius, priceArea);
            if (std::none_of(targets.begin(), targets.end(),
                             [&](const Area& t) { return overlaps(covers, t); })) {
                best = centre;
                bestDistance = distance;
            }
        }
    if (!best) return false;  // nowhere clear: no arrow rather than one in the way

    const glm::vec2 centre = *best;
    const glm::vec2 min = centre - radius, size{2 * radius, 2 * radius};
    const Area covers = footprint(centre, radius, priceArea);
    ImGui::SetNextWindowPos(im(covers.min));
    ImGui::SetNextWindowSize(im(covers.size));
    ImGui::Begin((std::string("##") + name).c_str(), nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBackground |
                     ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoFocusOnAppearing);
    // Brought to the front each frame so that no other ImGui window lies over the button and takes
    // its tap.
    ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    ImGui::SetCursorScreenPos(im(covers.min));
    // True on the frame the press is let go over the button, not when it begins.
    const bool released = ImGui::InvisibleButton("arrow", im(covers.size));
    ui::noteControl(name, covers.min, covers.size);
    ImDrawList* list = ImGui::GetWindowDrawList();
    // The direction is taken from the place finally chosen, so the arrow still points at the
    // object after moving aside. IsItemActive() refers to the last item, so this must follow the
    // button directly.
    drawArrow(list, centre, radius, *drawn - centre, ImGui::IsItemActive());
    if (!price.empty())
        drawPrice(list, font, price, {centre.x, min.y + size.y + 2}, textSize, priceArea);
    ImGui::End();
    shownAt_ = centre;
    shownArea_ = covers;
    return released;
}

// The camera moves over the ground as a pan does, until the sign stands in the middle of the
// view, as far as the pan's bounds allow.
void SignArrow::startGlide(Scene& scene, float lift, glm::vec3 sign, glm::vec2 window,
                           const CityFraming& city) {
    GameObject* camera = scene.mainCamera();
    if (!camera) return;
    CameraPose pose = cameraPose(camera, lift);
    Ray middle = screenRay(pose, window * 0.5f, window);
    // A view ray almost level with the ground meets it nowhere useful, and the division below
    // would blow up.
    if (std::abs(middle.direction.y) < 1e-4f) return;
    // Distance along the middle ray to the level plane at the sign's height; `ground` is the point
    // the camera looks at there.
    const float t = (sign.y - middle.origin.y) / middle.direction.y;
    const glm::vec3 ground = middle.origin + middle.direction * t;
    // Shifting the camera by the gap between sign and ground point brings the sign to the middle
    // without changing height or angle. If the ray lands at x 2 and the sign is at x 10, the
    // camera moves 8 along x, before the bounds are applied.
    const glm::vec3 to = city.keepInPanBounds(
        *camera, pose.position + glm::vec3(sign.x - ground.x, 0, sign.z - ground.z));
    glide_ = Glide{pose.position, to, 0};
}

void SignArrow::update(Scene& scene, float dt, bool pressed, const CityFraming& city) {
    GameObject* camera = scene.mainCamera();
    if (!glide_ || !camera) return;
    // The camera stays where the glide had brought it, so the player's own pan goes on from there
    // without a jump.
    if (pressed || !city.inCity()) {
        glide_.reset();
        return;
    }
    glide_->seconds += dt;
    const float t = std::min(glide_->seconds / kGlideSeconds, 1.0f);
    // Fast at first, then slowing: halfway through the time, eased is 1 - 0.125 = 0.875 of the
    // way.
    const float eased = 1 - (1 - t) * (1 - t) * (1 - t);
    const glm::vec3 p = glm::mix(glide_->from, glide_->to, eased);
    camera->transform().setPosition({p.x, p.y, p.z});
    // t is capped at 1, so the last step has put the camera exactly on `to` before the glide is
    // dropped.
    if (t >= 1) glide_.reset();
}

}  // namespace spinville::runtime
