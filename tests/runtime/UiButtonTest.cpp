// Every tap reaches the UI's buttons, however quick: a press and its release between two frames,
// two taps between two frames, a release and the next press in one frame.
#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <vector>

#include "platform/runtime/sdl/GlWindow.h"
#include "platform/runtime/ui/UiRenderer.h"
#include "tests/support/Sanitizers.h"

namespace spinville::runtime {
namespace {

// Feeds hand-made SDL mouse events to a UiRenderer and draws frames with two ImGui buttons in a
// hidden window. Events go in between frames, and `pressed_` collects the names of the buttons in
// the order ImGui reports them pressed. ImGui counts a press when the mouse button is released
// over the widget, so going down and coming up must both be noticed, even when they arrive
// together. The tests therefore run several frames after the events before they compare.
SDL_Event buttonEvent(bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

class UiButton : public ::testing::Test {
  protected:
    void SetUp() override {
        if (testing::builtWithSanitizers())
            GTEST_SKIP() << "the graphics driver's own leaks would fail the sanitizer build";
        // Set before the window opens, because SDL picks its video driver when video starts.
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowSettings settings;
        settings.width = 270;
        settings.height = 480;
        settings.hidden = true;
        settings.msaa = 0;
        std::string error;
        window_ = GlWindow::open(settings, error);
        if (!window_ || !ui_.init(window_->sdl(), window_->context(), error))
            GTEST_SKIP() << "no OpenGL ES 3 context here: " << error;
        // ImGui finds the window under the pointer from earlier frames, so the buttons must have
        // been drawn before the first event.
        for (int i = 0; i < 3; ++i) frame();
    }
    void TearDown() override { unsetenv("SDL_VIDEODRIVER"); }

    // One frame with two buttons side by side, the game's pointer resting at `pointer_`.
    void frame() {
        ui_.beginFrame(pointer_);
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(200, 100));
        ImGui::Begin("buttons", nullptr, ImGuiWindowFlags_NoDecoration);
        // Apart from the window's padding, "left" spans x 0 to 100 and "right" 100 to 200, so taps
        // at 50 and 150 land well inside.
        if (ImGui::Button("left", ImVec2(100, 100))) pressed_.push_back("left");
        ImGui::SameLine(0, 0);
        if (ImGui::Button("right", ImVec2(100, 100))) pressed_.push_back("right");
        ImGui::End();
        ui_.endFrame();
    }
    void tap(int x, int y) {
        ui_.processEvent(buttonEvent(true, x, y));
        ui_.processEvent(buttonEvent(false, x, y));
        pointer_ = {static_cast<float>(x), static_cast<float>(y)};
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    // Declared before `ui_`, so the renderer is destroyed while its window and context still
    // exist.
    std::unique_ptr<GlWindow> window_;
    UiRenderer ui_;
    glm::vec2 pointer_{0, 0};
    std::vector<std::string> pressed_;
};

TEST_F(UiButton, ATapWithinOneFrameIsAPress) {
    tap(50, 50);
    frames(3);
    EXPECT_EQ(pressed_, (std::vector<std::string>{"left"}));
}

TEST_F(UiButton, TwoTapsWithinOneFrameAreTwoPressesWhereEachWent) {
    tap(50, 50);
    // When the first frame runs, `pointer_` is already at 150, so "left" can only come from the
    // position the first tap's events carry.
    tap(150, 50);
    frames(6);
    EXPECT_EQ(pressed_, (std::vector<std::string>{"left", "right"}));
}

TEST_F(UiButton, AReleaseAndTheNextPressInOneFrameAreBothSeen) {
    ui_.processEvent(buttonEvent(true, 150, 50));
    pointer_ = {150, 50};
    frames(2);
    // Both events precede a single frame while `pointer_` still rests at 150: the release must end
    // the press on "right", and the new press must begin on "left" at 50.
    ui_.processEvent(buttonEvent(false, 150, 50));
    ui_.processEvent(buttonEvent(true, 50, 50));
    frames(1);
    ui_.processEvent(buttonEvent(false, 50, 50));
    pointer_ = {50, 50};
    frames(4);
    EXPECT_EQ(pressed_, (std::vector<std::string>{"right", "left"}));
}

}  // namespace
}  // namespace spinville::runtime
