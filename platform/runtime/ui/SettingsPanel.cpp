/*
 * Shows a gear button while the settings are closed and the settings panel while they are open.
 * build() chooses by open_: releasing the gear sets it and starts the slide, and the panel then
 * writes the player's choices straight into the caller's Settings, returning true when a value
 * changed. The drawing and the public rect methods share the same geometry helpers, so the rects
 * match the drawn buttons once the slide is over. Positions are worked out in canvas units and
 * scaled to the window.
 */
#include "platform/runtime/ui/SettingsPanel.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

#include "platform/runtime/ui/UiRenderer.h"

namespace spinville::runtime {

namespace {

// Canvas units (the 1080 x 1920 reference canvas).
constexpr glm::vec2 kGearMin{920, 24}, kGearSize{136, 146};
constexpr float kPanelWidth = 880, kTitleHeight = 170, kRowHeight = 172, kBottomPad = 50;
constexpr float kFootnoteHeight = 130;
constexpr float kControlHeight = 136, kSegmentWidth = 190, kSideMargin = 48;
// Music, sounds, frame rate and the 3D view's detail; the actions' rows follow.
constexpr int kSettingRows = 4;
constexpr ImGuiWindowFlags kOverlayFlags =
    ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
    ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoBringToFrontOnFocus |
    ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoScrollWithMouse;

ImVec2 im(glm::vec2 v) {
    return {v.x, v.y};
}

struct Choice {
    const char* text;
    bool chosen;
};

// `height` has to be the height the panel is drawn with, since it is centred by it: 908 units put
// its top at (1920 - 908) / 2 = 506, and its left edge is at 100.
glm::vec2 panelMin(const CanvasFit& fit, float height, float lift) {
    return fit.toWindow(
        {(kCanvasWidth - kPanelWidth) * 0.5f, (kCanvasHeight - height) * 0.5f + lift * 90.0f});
}

ScreenRect choiceAt(glm::vec2 panel, float s, int row, int choice) {
    glm::vec2 size = glm::vec2(kSegmentWidth, kControlHeight) * s;
    float gap = 16 * s;
    float right = panel.x + (kPanelWidth - kSideMargin) * s;
    float top = panel.y + (kTitleHeight + kRowHeight * static_cast<float>(row) +
                           (kRowHeight - kControlHeight) * 0.5f) *
                              s;
    // Counted from the right margin at 880 - 48 = 832: choice 0 spans 436 to 626 and choice 1
    // spans 642 to 832, before any growth to touch size. Row 2 has its buttons at 170 + 344 + 18 =
    // 532 below the panel's top.
    glm::vec2 min(right - 2 * size.x - gap + static_cast<float>(choice) * (size.x + gap), top);
    growToTouchSize(min, size);
    return {min, size};
}

ScreenRect closeAt(glm::vec2 panel, float s) {
    glm::vec2 size = glm::vec2(136, 136) * s;
    // The button ends 24 units from the panel's right edge and, at 24 + 136 = 160, stays within
    // the title's height of 170.
    glm::vec2 min = panel + glm::vec2(kPanelWidth * s - size.x - 24 * s, 24 * s);
    growToTouchSize(min, size);
    return {min, size};
}

// Two side-by-side buttons of a row, the chosen one green; the index of the one released, or
// -1.
int segmented(ImDrawList* list, ImFont* font, const char* id, const Choice (&choices)[2],
              glm::vec2 panel, int row, float s) {
    int released = -1;
    for (int i = 0; i < 2; ++i) {
        // Both buttons are called "choice" in every row, so the row's id and the index are pushed
        // to give ImGui a different id for each.
        ImGui::PushID(id);
        ImGui::PushID(i);
        ScreenRect r = choiceAt(panel, s, row, i);
        auto look = choices[i].chosen ? ui::ButtonLook::Chosen : ui::ButtonLook::Choice;
        if (ui::button(list, font, "choice", choices[i].text, r.min, r.size, look, s)) released = i;
        ImGui::PopID();
        ImGui::PopID();
    }
    return released;
}

}  // namespace

// On the canvas the gear spans x 920 to 1056, which leaves a margin of 24 at the right.
ScreenRect SettingsPanel::gearRect(const CanvasFit& fit) {
    // At the top right, keeping to the window's top edge like the top bar.
    glm::vec2 min = fit.toWindow(kGearMin) - glm::vec2(0, fit.spareHeight);
    glm::vec2 size = kGearSize * fit.scale;
    growToTouchSize(min, size);
    return {min, size};
}

int SettingsPanel::rows() const {
    return kSettingRows + static_cast<int>(actions_.size());
}

// Each action adds a row: two actions and a footnote give 170 + 6 * 172 + 50 + 130 = 1382 units.
// Drawing, choiceRect() and closeRect() all rely on this one sum.
float SettingsPanel::height() const {
    return kTitleHeight + kRowHeight * static_cast<float>(rows()) + kBottomPad +
           (footnote_ ? kFootnoteHeight : 0);
}

// Gives the place at rest, with a lift of 0; during the slide the drawn buttons are still lower.
ScreenRect SettingsPanel::choiceRect(const CanvasFit& fit, int row, int choice) const {
    return choiceAt(panelMin(fit, height(), 0), fit.scale, row, choice);
}

ScreenRect SettingsPanel::closeRect(const CanvasFit& fit) const {
    return closeAt(panelMin(fit, height(), 0), fit.scale);
}

bool SettingsPanel::animating(double now) const {
    return open_ && now - openedAt_ < ui::kPanelInSeconds;
}

bool SettingsPanel::build(ImFont* font, const CanvasFit& fit, glm::vec2 windowSize,
                          Settings& settings, double now) {
    // The gear's release only sets open_, so the panel itself first appears with the next call.
    if (!open_) {
        buildGear(fit, now);
        return false;
    }
    return buildPanel(font, fit, windowSize, settings, now);
}

void SettingsPanel::buildGear(const CanvasFit& fit, double now) {
    const float s = fit.scale;
    const ScreenRect gear = gearRect(fit);
    const glm::vec2 min = gear.min, size = gear.size;
    ImGui::SetNextWindowPos(im(min));
    // The window is no larger than the gear, so ImGui claims no touch elsewhere for it.
    ImGui::SetNextWindowSize(im(size));
    ImGui::Begin("##settings-gear", nullptr, kOverlayFlags);
    ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    ImDrawList* list = ImGui::GetWindowDrawList();
    ImGui::SetCursorScreenPos(im(min));
    ui::noteControl("gear", min, size);
    bool released = ImGui::InvisibleButton("gear", im(size));
    bool held = ImGui::IsItemActive();
    // The shorter side sets the radius, so the circle fits a box that is not square: 136 by 146
    // gives 68.
    float r = std::min(size.x, size.y) * 0.5f;
    glm::vec2 c = min + size * 0.5f;
    list->AddCircleFilled(im(c + glm::vec2(0, 4 * s)), r * 0.92f, IM_COL32(0, 0, 0, 60), 32);
    list->AddCircleFilled(im(c), r * 0.92f, IM_COL32(26, 28, 40, held ? 220 : 170), 32);
    ui::gearIcon(list, c, r * (held ? 0.52f : 0.58f), IM_COL32(236, 239, 241, 255));
    ImGui::End();
    if (released) {
        open_ = true;
        openedAt_ = now;
    }
}

bool SettingsPanel::buildPanel(ImFont* font, const CanvasFit& fit, glm::vec2 windowSize,
                               Settings& settings, double now) {
    const float s = fit.scale;
    float lift = ui::slideIn(now - openedAt_);
    // Everything on the panel is placed from this sliding corner, so the buttons take touches
    // where they are drawn even during the slide.
    glm::vec2 min = panelMin(fit, height(), lift);
    glm::vec2 size = glm::vec2(kPanelWidth, height()) * s;

    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(im(windowSize));
    ImGui::Begin("##settings", nullptr, kOverlayFlags);
    ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    ImDrawList* list = ImGui::GetWindowDrawList();
    list->AddRectFilled(ImVec2(0, 0), im(windowSize),
                        IM_COL32(10, 12, 22, static_cast<int>(150 * (1 - lift))));
    ui::card(list, min, min + size, IM_COL32(28, 31, 43, 240), s);

    bool changed = false;
    // The title centred between the close button and its mirror, as on the game's panels.
    ui::fittedText(list, font, "Settings", min + glm::vec2(170, 30) * s,
                   glm::vec2(kPanelWidth - 340, 110) * s, IM_COL32_WHITE, 64 * s, true,
                   ui::kMinTextCanvas * s);
    const ScreenRect close = closeAt(min, s);
    // Closing takes effect on the next call. The rest of this frame is still built, because the
    // window has to reach its End().
    if (ui::button(list, font, "close", "X", close.min, close.size, ui::ButtonLook::Close, s))
        open_ = false;

    auto rowTop = [&](int row) {
        return min.y + (kTitleHeight + kRowHeight * static_cast<float>(row)) * s;
    };
    auto rowLabel = [&](int row, const char* text) {
        ui::fittedText(list, font, text, {min.x + kSideMargin * s, rowTop(row)},
                       glm::vec2(400, kRowHeight) * s, IM_COL32(236, 239, 241, 255), 56 * s, false,
                       ui::kMinTextCanvas * s);
    };

    rowLabel(0, "Music");
    // Index 0 is On, so `i == 0` is the new value. A press on the half already chosen changes
    // nothing and is not reported; -1 means that neither was released.
    if (int i = segmented(list, font, "music", {{"On", settings.music}, {"Off", !settings.music}},
                          min, 0, s);
        i >= 0 && settings.music != (i == 0)) {
        settings.music = i == 0;
        changed = true;
    }
    rowLabel(1, "Sounds");
    if (int i = segmented(list, font, "sounds",
                          {{"On", settings.sounds}, {"Off", !settings.sounds}}, min, 1, s);
        i >= 0 && settings.sounds != (i == 0)) {
        settings.sounds = i == 0;
        changed = true;
    }
    rowLabel(2, "Frame rate");
    // A rate other than 30 or 60 lights neither button, and it stays until one of them is pressed.
    if (int i = segmented(list, font, "rate",
                          {{"30", settings.frameRate == 30}, {"60", settings.frameRate == 60}}, min,
                          2, s);
        i >= 0) {
        int rate = i == 0 ? 30 : 60;
        // Keeps a change already noted by a row above.
        changed = changed || settings.frameRate != rate;
        settings.frameRate = rate;
    }
    // Auto: the 3D view is drawn with fewer pixels while frames run slow; Full: never.
    rowLabel(3, "3D detail");
    // The order is the reverse of the On and Off rows: the second button, Full, is the one that
    // sets the flag.
    if (int i = segmented(list, font, "detail",
                          {{"Auto", !settings.fullResolution}, {"Full", settings.fullResolution}},
                          min, 3, s);
        i >= 0 && settings.fullResolution != (i == 1)) {
        settings.fullResolution = i == 1;
        changed = true;
    }
    for (size_t a = 0; a < actions_.size(); ++a) {
        int row = kSettingRows + static_cast<int>(a);
        glm::vec2 at{min.x + kSideMargin * s,
                     rowTop(row) + (kRowHeight - kControlHeight) * 0.5f * s};
        glm::vec2 buttonSize{size.x - 2 * kSideMargin * s, kControlHeight * s};
        // The action buttons share one id, and two labels might be equal, so the index keeps them
        // apart for ImGui.
        ImGui::PushID(static_cast<int>(a));
        // An action without a function still shows its button, which then does nothing. run() is
        // called in the middle of this window and of the walk over actions_, so it needs that list
        // left as it is.
        if (ui::button(list, font, "action", actions_[a].label, at, buttonSize,
                       ui::ButtonLook::Action, s) &&
            actions_[a].run)
            actions_[a].run();
        ImGui::PopID();
    }

    // height() reserves the footnote's space whenever the function is set, even for an empty line,
    // so the panel does not jump as the text comes and goes.
    if (footnote_) {
        const std::string line = footnote_();
        const float top = kTitleHeight + kRowHeight * static_cast<float>(rows());
        if (!line.empty())
            ui::fittedText(list, font, line, min + glm::vec2(kSideMargin, top) * s,
                           glm::vec2(kPanelWidth - 2 * kSideMargin, kFootnoteHeight) * s,
                           IM_COL32(207, 216, 220, 255), 40 * s, true, ui::kMinTextCanvas * s);
    }

    // Escape (a phone's back button) closes it too.
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false)) open_ = false;

    // A touch beside the panel closes it; one on the panel's empty parts does nothing. This
    // comes last so that the panel's own buttons take their touches first.
    ImGui::SetCursorScreenPos(ImVec2(0, 0));
    if (ImGui::InvisibleButton("veil", im(windowSize))) {
        glm::vec2 p{ImGui::GetIO().MousePos.x, ImGui::GetIO().MousePos.y};
        // The veil lies under the panel as well, so a release on an empty part of it arrives here
        // too, and the point of release tells the two apart. The right and bottom edges count as
        // outside.
        bool inside = p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y;
        if (!inside) open_ = false;
    }
    ImGui::End();
    return changed;
}

}  // namespace spinville::runtime
