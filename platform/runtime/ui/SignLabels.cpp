/*
 * Writes prices over the sign boards by projecting three points of each board's face to the screen
 * and fitting a coin and text between them. Each call goes through the whole scene and keeps
 * nothing from one frame to the next. The text faces the screen flat, whatever the board's tilt;
 * only its size follows the board's width.
 */
#include "platform/runtime/ui/SignLabels.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>

#include "platform/runtime/ui/DrawnMarks.h"
#include "platform/runtime/ui/UiRenderer.h"

namespace spinville::runtime {

namespace {

// The sign board's writing area, in metres on its face (x across, y up, z the face).
constexpr float kHalfWidth = 1.0f, kFaceZ = -0.1f;

glm::vec3 onFace(const glm::mat4& rigid, glm::vec3 local) {
    return glm::vec3(rigid * glm::vec4(local, 1));
}

}  // namespace

void drawSignLabels(ImDrawList* list, ImFont* font, const Scene& scene, const CameraPose& camera,
                    glm::vec2 viewport, std::string_view signModel, const SignPrice& priceOf,
                    const SignAffordable& affordable) {
    for (const SceneObject& entry : scene.objects()) {
        // An empty `signModel` labels nothing, where a plain comparison would match shapes that
        // have no model.
        if (signModel.empty() || entry.shape.model != signModel ||
            !entry.object->activeInHierarchy())
            continue;
        std::optional<std::string> text = priceOf(entry);
        if (!text) continue;
        const std::string& price = *text;
        glm::mat4 world = worldMatrix(*entry.object);
        glm::mat4 rigid = world;
        // Takes the scale out of the three axes, so the board's measures stay metres however the
        // object is scaled: an axis (0, 2, 0) becomes (0, 1, 0). The fourth column, the position,
        // is left alone.
        for (int i = 0; i < 3; ++i) rigid[i] = world[i] / glm::length(glm::vec3(world[i]));
        auto left = worldToScreen(camera, onFace(rigid, {-kHalfWidth, 0, kFaceZ}), viewport);
        auto right = worldToScreen(camera, onFace(rigid, {kHalfWidth, 0, kFaceZ}), viewport);
        auto mid = worldToScreen(camera, onFace(rigid, {0, 0, kFaceZ}), viewport);
        if (!left || !right || !mid) continue;
        float width = glm::length(*right - *left);
        // Too narrow on the screen to carry a price. Above this, a width of 100 gives text of 36
        // and a width of 200 is capped at 64, unless the floor is higher.
        if (width < 24) continue;
        // As large as the board allows, and never below the UI's smallest text.
        float textSize = std::max(std::min(width * 0.36f, 64.0f), ui::textFloor());
        float coin = textSize * 0.42f;
        ImVec2 extent = font->CalcTextSizeA(textSize, FLT_MAX, 0, price.c_str());
        float total = coin * 2.3f + extent.x;
        // The left end of coin and text together, at mid height. With textSize 50 and text 100
        // wide, coin is 21, total 148.3 and start lies 74.15 left of the middle.
        glm::vec2 start = *mid - glm::vec2(total * 0.5f, 0);
        // `affordable` may be empty, and then each price is drawn as out of reach; `priceOf` must
        // be set.
        const bool within = affordable && affordable(entry);
        // The plate goes into the list before coin and text, because later shapes cover earlier
        // ones.
        if (within) {
            const glm::vec2 pad{textSize * 0.25f, textSize * 0.12f};
            glm::vec2 plateMin = start - glm::vec2(pad.x, extent.y * 0.5f + pad.y);
            glm::vec2 plateMax = start + glm::vec2(total + pad.x, extent.y * 0.5f + pad.y);
            list->AddRectFilled(ImVec2(plateMin.x, plateMin.y), ImVec2(plateMax.x, plateMax.y),
                                IM_COL32(46, 125, 50, 235), textSize * 0.3f);
        }
        ui::noteMark({"sign",
                      entry.object->name(),
                      within ? "affordable" : "out of reach",
                      start - glm::vec2(0, extent.y * 0.5f),
                      {total, extent.y}});
        ui::coinIcon(list, start + glm::vec2(coin, 0), coin);
        ImVec2 at(start.x + coin * 2.3f, mid->y - extent.y * 0.5f);
        list->AddText(font, textSize, ImVec2(at.x + 1, at.y + 2),
                      within ? IM_COL32(0, 40, 0, 120) : IM_COL32(60, 40, 20, 60), price.c_str());
        list->AddText(font, textSize, at,
                      within ? IM_COL32(255, 255, 255, 255) : IM_COL32(93, 64, 55, 170),
                      price.c_str());
        ui::noteText(price, {at.x, at.y}, textSize);
    }
}

}  // namespace spinville::runtime
