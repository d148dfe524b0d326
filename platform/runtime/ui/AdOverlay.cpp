#include "platform/runtime/ui/AdOverlay.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <cmath>
#include <string>

#include "platform/runtime/ui/DrawnMarks.h"
#include "platform/runtime/ui/UiRenderer.h"

namespace spinville::runtime {

namespace {

ImVec2 im(glm::vec2 v) {
    return {v.x, v.y};
}

constexpr glm::vec2 kCloseMin{290, 1300}, kCloseSize{500, 170};
constexpr glm::vec2 kSkipMin{776, 24}, kSkipSize{280, 146};

}  // namespace

glm::vec2 advertSkipPoint(const CanvasFit& fit) {
    return fit.toWindow(kSkipMin + kSkipSize * 0.5f) - glm::vec2(0, fit.spareHeight);
}

glm::vec2 advertClosePoint(const CanvasFit& fit) {
    return fit.toWindow(kCloseMin + kCloseSize * 0.5f);
}

void drawAdvert(TestAdService& ads, const std::string& purpose, ImFont* font, const CanvasFit& fit,
                glm::vec2 windowSize, double time, const AdvertGuard& guard) {
    if (!ads.showing()) return;
    const float s = fit.scale;
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(im(windowSize));
    ImGui::Begin("##advert", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBackground |
                     ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNav);
    ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    ImDrawList* list = ImGui::GetWindowDrawList();
    list->AddRectFilledMultiColor(ImVec2(0, 0), im(windowSize), IM_COL32(40, 30, 90, 255),
                                  IM_COL32(40, 30, 90, 255), IM_COL32(200, 80, 120, 255),
                                  IM_COL32(200, 80, 120, 255));

    // What the advert shows slides up into place as the game's panels do.
    const glm::vec2 rise{0, ui::slideIn(time - ads.showing()->startedAt) * 90.0f * s};
    auto at = [&](glm::vec2 canvas) { return fit.toWindow(canvas) + rise; };

    // A wheel that spins while the advert plays.
    glm::vec2 center = at({540, 760});
    float r = 230 * s;
    list->AddCircle(im(center), r, IM_COL32(255, 255, 255, 200), 40, 14 * s);
    for (int i = 0; i < 6; ++i) {
        float a = static_cast<float>(time) * 2.5f + static_cast<float>(i) * 1.0472f;
        list->AddLine(im(center), im(center + r * glm::vec2(std::cos(a), std::sin(a))),
                      IM_COL32(255, 255, 255, 150), 6 * s);
    }
    ui::coinIcon(list, center, 70 * s);

    ui::fittedText(list, font, "Test advert", at({80, 230}), glm::vec2(920, 120) * s,
                   IM_COL32_WHITE, 90 * s, true);
    ui::fittedText(list, font, purpose, at({80, 360}), glm::vec2(920, 90) * s,
                   IM_COL32(255, 220, 120, 255), 64 * s, true);

    double left = ads.secondsLeft();
    std::string status = left > 0 ? "Ends in " + std::to_string(static_cast<int>(std::ceil(left)))
                                  : "Thanks for watching!";
    ui::fittedText(list, font, status, at({80, 1080}), glm::vec2(920, 100) * s, IM_COL32_WHITE,
                   64 * s, true);

    // The same buttons as the game's: Skip a quiet one at the top right (where the top bar's
    // gear is), Close red once the advert has run.
    // A touch that began before the advert came up, or in its first moment, was meant for the
    // game: the buttons let it pass (grey while they wait).
    const bool live = guard.takesInput();
    const std::string placement = ads.showing()->placement;
    const ui::ButtonLook skipLook =
        guard.quiet() ? ui::ButtonLook::Disabled : ui::ButtonLook::Choice;
    if (ui::button(list, font, "skip", "Skip", at(kSkipMin) - glm::vec2(0, fit.spareHeight),
                   kSkipSize * s, skipLook, s) &&
        live)
        ads.skip();
    else if (left <= 0 &&
             ui::button(list, font, "close", "Close", at(kCloseMin), kCloseSize * s,
                        ui::ButtonLook::Close, s) &&
             live)
        ads.close();
    ui::noteMark({"advert", placement, live ? "live" : "waiting", {0, 0}, windowSize});
    ImGui::End();
}

}  // namespace spinville::runtime
