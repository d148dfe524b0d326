// The settings panel's buttons are where the panel says they are (the page's tests tap there), at
// every window shape, and a tap there does what the button says.
#include <gtest/gtest.h>
#include <imgui.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/ui/SettingsPanel.h"
#include "platform/runtime/ui/UiRenderer.h"

namespace spinville::runtime {
namespace {

// An ImGui context of its own, drawing nothing: the panel is built and its controls read back.
class SettingsPanelTest : public ::testing::TestWithParam<glm::vec2> {
  protected:
    void SetUp() override {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(window().x, window().y);
        ui::keepNotesIn(&notes_);
        font_ = io.Fonts->AddFontDefault();
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        io.Fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
        // The rows that the save codes add under the settings, as in the game.
        for (const char* label : {"Export save", "Import save"}) panel_.addAction({label, {}});
    }
    void TearDown() override { ImGui::DestroyContext(); }

    glm::vec2 window() const { return GetParam(); }
    CanvasFit fit() const { return fitCanvas(window().x, window().y); }

    // One frame at `now` seconds with the pointer at `at`, its button down or not.
    void frame(glm::vec2 at, bool down) {
        ImGuiIO& io = ImGui::GetIO();
        io.DeltaTime = 1.0f / 60;
        io.MousePos = ImVec2(at.x, at.y);
        io.MouseDown[0] = down;
        ImGui::NewFrame();
        notes_.controls.clear();
        panel_.build(font_, fit(), window(), settings_, now_);
        drawn_ = notes_.controls;
        ImGui::EndFrame();
        now_ += 1.0 / 60;
    }
    // A finger resting on `at`, then a press and a release there, each in a frame of its own.
    void tap(glm::vec2 at) {
        frame(at, false);
        frame(at, true);
        frame(at, false);
    }
    // Opens the panel with the gear and lets it slide into place.
    void open() {
        tap(SettingsPanel::gearRect(fit()).centre());
        ASSERT_TRUE(panel_.isOpen());
        now_ += 1;
        frame({0, 0}, false);
    }
    // The `nth` control drawn with that text in the last frame.
    std::optional<ScreenRect> drawn(const std::string& text, int nth = 0) const {
        for (const ui::DrawnControl& c : drawn_)
            if (c.name == text && nth-- == 0) return ScreenRect{c.min, c.size};
        return std::nullopt;
    }

    ImFont* font_ = nullptr;
    SettingsPanel panel_;
    Settings settings_;
    double now_ = 0;
    ui::FrameNotes notes_;  // this context's, as the UI renderer keeps the game's
    std::vector<ui::DrawnControl> drawn_;
};

void expectSameRect(const std::optional<ScreenRect>& drawn, const ScreenRect& said,
                    const std::string& what) {
    ASSERT_TRUE(drawn) << what << " is not drawn";
    EXPECT_NEAR(drawn->min.x, said.min.x, 0.01f) << what;
    EXPECT_NEAR(drawn->min.y, said.min.y, 0.01f) << what;
    EXPECT_NEAR(drawn->size.x, said.size.x, 0.01f) << what;
    EXPECT_NEAR(drawn->size.y, said.size.y, 0.01f) << what;
}

TEST_P(SettingsPanelTest, TheCloseButtonAndEveryChoiceAreDrawnWhereThePanelSays) {
    ASSERT_NO_FATAL_FAILURE(open());
    expectSameRect(drawn("X"), panel_.closeRect(fit()), "the close button");
    const char* const rows[][2] = {{"On", "Off"}, {"On", "Off"}, {"30", "60"}, {"Auto", "Full"}};
    for (int row = 0; row < 4; ++row)
        for (int choice = 0; choice < 2; ++choice) {
            // Music and sounds share their texts: the second "On" is the sounds' one.
            int nth = row == 1 ? 1 : 0;
            expectSameRect(drawn(rows[row][choice], nth), panel_.choiceRect(fit(), row, choice),
                           "row " + std::to_string(row) + " choice " + std::to_string(choice));
        }
}

TEST_P(SettingsPanelTest, ATapOnAChoiceThenOnTheCloseButtonTakesTheChoiceAndCloses) {
    ASSERT_NO_FATAL_FAILURE(open());
    tap(panel_.choiceRect(fit(), 0, 1).centre());  // music off
    EXPECT_FALSE(settings_.music);
    EXPECT_TRUE(panel_.isOpen());
    tap(panel_.closeRect(fit()).centre());
    EXPECT_FALSE(panel_.isOpen());
    frame({0, 0}, false);
    EXPECT_TRUE(drawn("gear"));
}

// Phones upright (the smallest, where controls grow to a fingertip, and tall ones), a phone on
// its side and a desktop window.
INSTANTIATE_TEST_SUITE_P(WindowShapes, SettingsPanelTest,
                         ::testing::Values(glm::vec2(390, 844), glm::vec2(320, 568),
                                           glm::vec2(412, 915), glm::vec2(844, 390),
                                           glm::vec2(1280, 720)),
                         [](const ::testing::TestParamInfo<glm::vec2>& shape) {
                             return std::to_string(static_cast<int>(shape.param.x)) + "x" +
                                    std::to_string(static_cast<int>(shape.param.y));
                         });

}  // namespace
}  // namespace spinville::runtime
