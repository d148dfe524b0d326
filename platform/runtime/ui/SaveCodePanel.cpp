/*
 * Draws the save-code flow as an ImGui panel and turns button presses into calls on the flow,
 * which alone decides the step. build() compares that step with the one last shown, refills the
 * text box when they differ, draws the step and ends with an invisible button over the whole
 * window. box_ is the buffer ImGui edits: showInBox() writes into it, and an edit in the import
 * step goes back to the flow through setPasted().
 */
#include "platform/runtime/ui/SaveCodePanel.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstring>

#include "platform/runtime/ui/UiRenderer.h"

namespace spinville::runtime {

namespace {

// Canvas units (the 1080 x 1920 reference canvas).
constexpr float kPanelWidth = 960, kSide = 48, kTitleHeight = 170, kBoxHeight = 620;
constexpr float kTextHeight = 230, kButtonHeight = 136, kGap = 36, kBottomPad = 50;
constexpr float kBoxTextCanvas = 42, kFontAtlasPixels = 56;
constexpr size_t kCodeLineWidth = 28;
constexpr unsigned kTextColor = IM_COL32(236, 239, 241, 255);
constexpr unsigned kGoodColor = IM_COL32(160, 230, 140, 255);
constexpr unsigned kBadColor = IM_COL32(255, 150, 130, 255);
// With NoBringToFrontOnFocus a touch does not reorder the windows; build() raises this one itself.
constexpr ImGuiWindowFlags kOverlayFlags =
    ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
    ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoBringToFrontOnFocus |
    ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoScrollWithMouse;

ImVec2 im(glm::vec2 v) {
    return {v.x, v.y};
}

const char* titleOf(SaveCodeFlow::Step step) {
    switch (step) {
        case SaveCodeFlow::Step::Export:
            return "Export save";
        case SaveCodeFlow::Step::Confirm:
        case SaveCodeFlow::Step::Importing:
            return "Replace your game?";
        default:
            return "Import save";
    }
}

// The body's height of each step, between the title and the buttons.
float bodyHeight(SaveCodeFlow::Step step) {
    switch (step) {
        case SaveCodeFlow::Step::Export:
        case SaveCodeFlow::Step::Import:
            return kBoxHeight + kGap + kTextHeight;
        default:
            return kTextHeight * 2;
    }
}

// Where the panel's parts go, from its top left corner.
struct Layout {
    // In window pixels, as are the results of box() and button(). at() takes canvas units, and
    // bodyTop() and buttonsTop() return them, so their results can be passed to at() but not added
    // to `min`.
    glm::vec2 min, size;
    float s;
    glm::vec2 at(float x, float y) const { return min + glm::vec2(x, y) * s; }
    glm::vec2 box() const { return glm::vec2(kPanelWidth - 2 * kSide, kBoxHeight) * s; }
    float bodyTop() const { return kTitleHeight; }
    float buttonsTop() const { return size.y / s - kBottomPad - kButtonHeight; }
    // Button `i` of `count` in the bottom row.
    std::pair<glm::vec2, glm::vec2> button(int i, int count) const {
        // Three buttons share 960 - 96 - 72 = 792 units, 264 each, with left edges at 48, 348 and
        // 648; the last one ends at 912, one side margin from the panel's edge.
        float width = (kPanelWidth - 2 * kSide - kGap * static_cast<float>(count - 1)) /
                      static_cast<float>(count);
        return {at(kSide + (width + kGap) * static_cast<float>(i), buttonsTop()),
                glm::vec2(width, kButtonHeight) * s};
    }
};

}  // namespace

// The break goes before each piece but the first, so none trails: 60 characters at width 28 give
// lines of 28, 28 and 4. `width` must be above zero, or the loop would not advance.
std::string wrappedCode(const std::string& code, size_t width) {
    std::string out;
    for (size_t i = 0; i < code.size(); i += width) {
        if (i > 0) out += '\n';
        out += code.substr(i, width);
    }
    return out;
}

void SaveCodePanel::showInBox(const std::string& code) {
    std::string shown = wrappedCode(code, kCodeLineWidth);
    // The buffer is zeroed first and the copy stops one byte short of its end, so the text in it
    // is always terminated. A longer text is cut in the box only, while the flow keeps what it was
    // given.
    std::fill(box_.begin(), box_.end(), '\0');
    std::memcpy(box_.data(), shown.data(), std::min(shown.size(), box_.size() - 1));
    // The box shows the new text only when ImGui is not editing its own copy of it.
    if (ImGui::GetCurrentContext()) ImGui::ClearActiveID();
}

void SaveCodePanel::paste(const std::string& text) {
    if (flow_.step() != SaveCodeFlow::Step::Import) return;
    // The flow gets the text without the line breaks that showInBox() adds. The box has to be
    // refilled here, because build() does so only when the step changes.
    flow_.setPasted(text);
    showInBox(text);
}

bool SaveCodePanel::animating(double now) const {
    return flow_.open() && now - openedAt_ < ui::kPanelInSeconds;
}

void SaveCodePanel::build(ImFont* font, const CanvasFit& fit, glm::vec2 windowSize, double now) {
    // Taken once for the whole frame: a button below may move the flow on, and the new step is
    // then drawn from the next call.
    const SaveCodeFlow::Step step = flow_.step();
    if (step == SaveCodeFlow::Step::Closed) {
        // Remembering the closed state makes the next opening count as a new step, which refills
        // the box and restarts the slide.
        shown_ = step;
        return;
    }
    if (step != shown_) {
        // A new step shows its own text in the box.
        showInBox(step == SaveCodeFlow::Step::Export ? flow_.code() : flow_.pasted());
        // Only an opening slides in; going from one step to another leaves the panel in place.
        if (shown_ == SaveCodeFlow::Step::Closed) openedAt_ = now;
        shown_ = step;
    }

    const float s = fit.scale;
    // The import step comes to 170 + 886 + 36 + 136 + 50 = 1278 units and the confirmation to 852.
    // The panel is centred by this height, so its top moves between steps.
    const float height = kTitleHeight + bodyHeight(step) + kGap + kButtonHeight + kBottomPad;
    // At a lift of 1 the panel stands 90 units low and the veil behind it is clear; at 0 the panel
    // is centred and the veil has its full alpha of 150.
    float lift = ui::slideIn(now - openedAt_);
    Layout l;
    l.s = s;
    l.min = fit.toWindow(
        {(kCanvasWidth - kPanelWidth) * 0.5f, (kCanvasHeight - height) * 0.5f + lift * 90.0f});
    l.size = glm::vec2(kPanelWidth, height) * s;

    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(im(windowSize));
    ImGui::Begin("##save-code", nullptr, kOverlayFlags);
    // Done on every frame, so among windows that raise themselves like this the last one built is
    // on top.
    ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    ImDrawList* list = ImGui::GetWindowDrawList();
    list->AddRectFilled(ImVec2(0, 0), im(windowSize),
                        IM_COL32(10, 12, 22, static_cast<int>(150 * (1 - lift))));
    ui::card(list, l.min, l.min + l.size, IM_COL32(28, 31, 43, 245), s);
    ui::fittedText(list, font, titleOf(step), l.at(170, 30), glm::vec2(kPanelWidth - 340, 110) * s,
                   IM_COL32_WHITE, 64 * s, true, ui::kMinTextCanvas * s);

    auto text = [&](const std::string& t, float top, unsigned color) {
        ui::fittedText(list, font, t, l.at(kSide, top),
                       glm::vec2(kPanelWidth - 2 * kSide, kTextHeight) * s, color, 50 * s, true,
                       ui::kMinTextCanvas * s);
    };
    auto codeBox = [&](bool editable) {
        ImGui::SetCursorScreenPos(im(l.at(kSide, l.bodyTop())));
        // The input box takes its text size from the window's font scale: at s = 1 that is 42 / 56
        // = 0.75, right as long as the current font is 56 pixels high. It is set back to 1
        // afterwards so that nothing else in the window shrinks.
        ImGui::SetWindowFontScale(kBoxTextCanvas * s / kFontAtlasPixels);
        ImGui::PushStyleColor(ImGuiCol_FrameBg, IM_COL32(16, 18, 28, 255));
        ImGui::PushStyleColor(ImGuiCol_Text, kTextColor);
        ImGuiInputTextFlags flags = editable ? 0 : ImGuiInputTextFlags_ReadOnly;
        bool edited =
            ImGui::InputTextMultiline("##code", box_.data(), box_.size(), im(l.box()), flags);
        ImGui::PopStyleColor(2);
        ImGui::SetWindowFontScale(1.0f);
        return edited;
    };
    auto buttonAt = [&](int i, int count, const char* id, const std::string& label,
                        ui::ButtonLook look) {
        auto [at, size] = l.button(i, count);
        return ui::button(list, font, id, label, at, size, look, s);
    };
    // In canvas units: 170 + 620 + 36 = 826. The text there ends at 1056, one gap above the
    // buttons at 1092.
    const float belowBox = l.bodyTop() + kBoxHeight + kGap;

    switch (step) {
        case SaveCodeFlow::Step::Export:
            codeBox(false);
            text(flow_.note(), belowBox, kTextColor);
            if (buttonAt(0, 2, "copy", "Copy", ui::ButtonLook::Action)) flow_.copyAgain();
            if (buttonAt(1, 2, "close", "Close", ui::ButtonLook::Choice)) flow_.close();
            break;
        case SaveCodeFlow::Step::Import: {
            // An edited text comes back with the line breaks that were put in for showing, so
            // readSaveCode() has to accept them inside a code.
            if (codeBox(true)) flow_.setPasted(box_.data());
            if (flow_.pasted().empty())
                text("Paste a save code into the box.", belowBox, kTextColor);
            else if (flow_.canImport())
                text("This code brings " + describe(flow_.contents().summary) + ".", belowBox,
                     kGoodColor);
            else
                text(flow_.contents().error, belowBox, kBadColor);
            // The text may come back within this call. The Import button below then already goes
            // by the new code, while the message above follows on the next frame.
            if (buttonAt(0, 3, "paste", "Paste", ui::ButtonLook::Choice) && requestPaste_)
                requestPaste_();
            // The disabled look is not what stops an import: askToConfirm() checks canImport()
            // itself.
            if (buttonAt(1, 3, "import", "Import",
                         flow_.canImport() ? ui::ButtonLook::Action : ui::ButtonLook::Disabled))
                flow_.askToConfirm();
            if (buttonAt(2, 3, "cancel", "Cancel", ui::ButtonLook::Choice)) flow_.close();
            break;
        }
        // Importing looks the same as the confirmation while finishImport() is awaited. Its
        // buttons have no effect then, as confirm() and back() act only in the Confirm step.
        case SaveCodeFlow::Step::Confirm:
        case SaveCodeFlow::Step::Importing:
            text("Your game is replaced by the one of the code: " +
                     describe(flow_.contents().summary) + ".",
                 l.bodyTop(), kTextColor);
            text("Your current game is kept as a save code beside the saved game.",
                 l.bodyTop() + kTextHeight, kTextColor);
            if (buttonAt(0, 2, "replace", "Replace", ui::ButtonLook::Action)) flow_.confirm();
            if (buttonAt(1, 2, "back", "Back", ui::ButtonLook::Choice)) flow_.back();
            break;
        case SaveCodeFlow::Step::Result:
            text(flow_.result(), l.bodyTop(), flow_.imported() ? kTextColor : kBadColor);
            if (buttonAt(0, 1, "ok", "OK", ui::ButtonLook::Action)) flow_.close();
            break;
        case SaveCodeFlow::Step::Closed:
            break;
    }

    // Touches beside the panel go nowhere: the game behind it is not tapped.
    ImGui::SetCursorScreenPos(ImVec2(0, 0));
    // It comes last because ImGui gives a touch on overlapping items to the one submitted first,
    // which here is the text box or a button.
    ImGui::InvisibleButton("veil", im(windowSize));
    ImGui::End();
}

}  // namespace spinville::runtime
