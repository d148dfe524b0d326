#include "platform/runtime/ui/SignLabels.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>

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
                    glm::vec2 viewport, std::string_view signModel, const SignPrice& priceOf) {
    for (const SceneObject& entry : scene.objects()) {
        if (signModel.empty() || entry.shape.model != signModel ||
            !entry.object->activeInHierarchy())
            continue;
        std::optional<std::string> text = priceOf(entry);
        if (!text) continue;
        const std::string& price = *text;
        glm::mat4 world = worldMatrix(*entry.object);
        glm::mat4 rigid = world;
        for (int i = 0; i < 3; ++i) rigid[i] = world[i] / glm::length(glm::vec3(world[i]));
        auto left = worldToScreen(camera, onFace(rigid, {-kHalfWidth, 0, kFaceZ}), viewport);
        auto right = worldToScreen(camera, onFace(rigid, {kHalfWidth, 0, kFaceZ}), viewport);
        auto mid = worldToScreen(camera, onFace(rigid, {0, 0, kFaceZ}), viewport);
        if (!left || !right || !mid) continue;
        float width = glm::length(*right - *left);
        if (width < 24) continue;
        // As large as the board allows, and never below the UI's smallest text.
        float textSize = std::max(std::min(width * 0.36f, 64.0f), ui::textFloor());
        float coin = textSize * 0.42f;
        ImVec2 extent = font->CalcTextSizeA(textSize, FLT_MAX, 0, price.c_str());
        float total = coin * 2.3f + extent.x;
        glm::vec2 start = *mid - glm::vec2(total * 0.5f, 0);
        ui::coinIcon(list, start + glm::vec2(coin, 0), coin);
        ImVec2 at(start.x + coin * 2.3f, mid->y - extent.y * 0.5f);
        list->AddText(font, textSize, ImVec2(at.x + 1, at.y + 2), IM_COL32(60, 40, 20, 90),
                      price.c_str());
        list->AddText(font, textSize, at, IM_COL32(93, 64, 55, 255), price.c_str());
        ui::noteText(price, {at.x, at.y}, textSize);
    }
}

}  // namespace spinville::runtime
