/*
 * Draws the badges, the video marks and the goal line from what the game's prompt hooks report.
 * update() copies the affordable names and the goal text and keeps a pointer to the prompts; the
 * two drawing methods only read that state, so update() comes before them in a frame and its
 * Prompts object has to outlive the drawing. decorate() handles one UI box at a time, while
 * drawOverScene() finds objects of the scene by name and places their badges and the goal line
 * itself. Marks are also reported through ui::noteMark() with the area they take.
 */
#include "platform/runtime/ui/PromptMarks.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "platform/runtime/input/ScreenPoint.h"
#include "platform/runtime/ui/DrawnMarks.h"
#include "platform/runtime/ui/UiRenderer.h"

namespace spinville::runtime {

namespace {

ImVec2 im(glm::vec2 v) {
    return {v.x, v.y};
}

// The badge's size on the 1080-wide canvas, and the goal line's place under the top bar and
// the Rewards button (and the doubling's time left beside it).
constexpr float kBadgeRadius = 34.0f;
constexpr glm::vec2 kGoalMin{24, 362};
// From x 24 the widest line ends at 24 + 1032 = 1056, which leaves the same margin of 24 at the
// right of the canvas.
constexpr float kGoalHeight = 78.0f, kGoalMaxWidth = 1032.0f, kGoalText = 42.0f;

// A gentle bob, so that a badge catches the eye without moving far.
float bob(double time) {
    // In fractions of the badge's radius: 0.12 of 34 is about 4 canvas units each way, and one
    // swing takes about 1.6 seconds.
    return static_cast<float>(std::sin(time * 4.0)) * 0.12f;
}

bool named(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// Every part is a fraction of `radius`, so the badge keeps its proportions at any scale. The
// shadow reaches 0.14 + 1.08 = 1.22 radii below the centre, a little outside the square that
// callers report.
void ui::badge(ImDrawList* list, glm::vec2 centre, float radius) {
    list->AddCircleFilled(im(centre + glm::vec2(0, radius * 0.14f)), radius * 1.08f,
                          IM_COL32(0, 0, 0, 70), 24);
    list->AddCircleFilled(im(centre), radius, IM_COL32(255, 255, 255, 255), 24);
    list->AddCircleFilled(im(centre), radius * 0.82f, IM_COL32(67, 160, 71, 255), 24);
    const ImU32 white = IM_COL32(255, 255, 255, 255);
    list->AddTriangleFilled(im(centre + radius * glm::vec2(0, -0.6f)),
                            im(centre + radius * glm::vec2(0.48f, -0.02f)),
                            im(centre + radius * glm::vec2(-0.48f, -0.02f)), white);
    list->AddRectFilled(im(centre + radius * glm::vec2(-0.2f, -0.06f)),
                        im(centre + radius * glm::vec2(0.2f, 0.56f)), white, radius * 0.06f);
}

void ui::videoMark(ImDrawList* list, glm::vec2 centre, float radius) {
    const ImU32 ink = IM_COL32(255, 255, 255, 240), back = IM_COL32(27, 94, 32, 220);
    list->AddRectFilled(im(centre - radius * glm::vec2(1.15f, 0.8f)),
                        im(centre + radius * glm::vec2(1.15f, 0.8f)), back, radius * 0.3f);
    list->AddRectFilled(im(centre + radius * glm::vec2(-0.85f, -0.45f)),
                        im(centre + radius * glm::vec2(0.3f, 0.45f)), ink, radius * 0.12f);
    list->AddTriangleFilled(im(centre + radius * glm::vec2(0.35f, 0)),
                            im(centre + radius * glm::vec2(0.85f, -0.45f)),
                            im(centre + radius * glm::vec2(0.85f, 0.45f)), ink);
}

// Either hook may be unset. The list or the goal is then emptied rather than left as it was, so
// nothing of an earlier frame stays marked.
void PromptMarks::update(const Engine& engine, const Prompts& prompts) {
    prompts_ = &prompts;
    affordable_ = prompts.affordable ? prompts.affordable(engine) : std::vector<std::string>{};
    goal_ = prompts.nextGoal ? prompts.nextGoal(engine) : std::string();
}

void PromptMarks::clear() {
    affordable_.clear();
    goal_.clear();
}

void PromptMarks::decorate(ImDrawList* list, const UiBox& box, float scale, double time) const {
    if (box.kind != UiElement::Kind::Button) return;
    const GameObject& object = *box.object;
    if (prompts_ && prompts_->playsAdvert && prompts_->playsAdvert(object)) {
        // A low button gets a smaller mark: at scale 1, a height of 100 gives a radius of 20, and
        // from 140 up it stays at 28.
        const float r = std::min(28.0f * scale, box.size.y * 0.2f);
        const glm::vec2 centre = box.min + glm::vec2(r * 1.6f, r * 1.3f);
        ui::videoMark(list, centre, r);
        ui::noteMark({"video", object.name(), "", centre - r * 1.15f, glm::vec2(r * 2.3f)});
    }
    if (named(affordable_, object.name())) {
        const float r = kBadgeRadius * scale;
        // The badge sits half a radius in from the right edge and 0.18 to 0.42 radii below the top
        // as it bobs, so it overhangs the button's corner.
        const glm::vec2 centre = box.min + glm::vec2(box.size.x - r * 0.5f, r * (0.3f + bob(time)));
        ui::badge(list, centre, r);
        ui::noteMark({"badge", object.name(), "", centre - r, glm::vec2(r * 2)});
    }
}

void PromptMarks::drawOverScene(ImDrawList* list, ImFont* font, const Scene& scene,
                                const ScreenLens& lens, const std::vector<UiBox>& boxes,
                                const CanvasFit& fit, double time) const {
    const float s = fit.scale;
    for (const std::string& name : affordable_) {
        const GameObject* object = nullptr;
        // UI entries are skipped here, as decorate() marks the buttons. When several 3D objects
        // share the name, the last one gets the badge.
        for (const SceneObject& entry : scene.objects())
            if (entry.object->name() == name && !entry.ui) object = entry.object.get();
        if (!object) continue;
        std::optional<ScreenBounds> bounds = screenBoundsOf(scene, lens, *object, fit.window);
        if (!bounds) continue;
        const float r = kBadgeRadius * s;
        glm::vec2 centre{bounds->min.x + bounds->size.x * 0.5f,
                         bounds->min.y - r * (0.4f + bob(time))};
        // A badge that would leave the window at the left, right or bottom is dropped. At the top
        // it is moved down to y = r instead, so an object reaching above the window keeps its
        // badge.
        if (centre.x < r || centre.x > fit.window.x - r || centre.y > fit.window.y - r) continue;
        centre.y = std::max(centre.y, r);
        // A badge under a panel or a button would mark something the player cannot reach.
        if (const UiBox* over = topmostAt(boxes, centre); over && over->blocking) continue;
        ui::badge(list, centre, r);
        ui::noteMark({"badge", name, "", centre - r, glm::vec2(r * 2)});
    }
    if (goal_.empty()) return;
    const float textSize = std::max(kGoalText, ui::kMinTextCanvas) * s;
    glm::vec2 min = fit.toWindow(kGoalMin) - glm::vec2(0, fit.spareHeight);
    // The box is 12 units wider than the text at each side, and the text's own box below takes the
    // same 12 off again: at scale 1, a text 600 wide gets a box of 624.
    glm::vec2 size{std::min(ui::textWidth(font, goal_, textSize) + 24 * s, kGoalMaxWidth * s),
                   kGoalHeight * s};
    list->AddRectFilled(im(min), im(min + size), IM_COL32(26, 28, 41, 205), size.y * 0.5f);
    ui::fittedText(list, font, goal_, min + glm::vec2(12 * s, 0), size - glm::vec2(24 * s, 0),
                   IM_COL32(255, 236, 179, 255), textSize, true, ui::kMinTextCanvas * s);
    ui::noteMark({"goal", "", goal_, min, size});
}

}  // namespace spinville::runtime
