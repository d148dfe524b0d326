// Keys reach the UI's text boxes however briefly they are held.
#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <cstring>
#include <string>

#include "platform/runtime/sdl/GlWindow.h"
#include "platform/runtime/ui/UiRenderer.h"
#include "tests/support/Sanitizers.h"

namespace spinville::runtime {
namespace {

SDL_Event keyEvent(Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

class UiKeys : public ::testing::Test {
  protected:
    void SetUp() override {
        if (testing::builtWithSanitizers())
            GTEST_SKIP() << "the graphics driver's own leaks would fail the sanitizer build";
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
    }
    void TearDown() override { unsetenv("SDL_VIDEODRIVER"); }

    // One frame with a focused text box holding `box_`.
    void frame() {
        ui_.beginFrame({0, 0});
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(200, 100));
        ImGui::Begin("box");
        if (!focused_) ImGui::SetKeyboardFocusHere();
        focused_ = true;
        ImGui::InputText("##text", box_, sizeof box_);
        ImGui::End();
        ui_.endFrame();
    }

    std::unique_ptr<GlWindow> window_;
    UiRenderer ui_;
    char box_[32] = "abcdef";
    bool focused_ = false;
};

// A phone keyboard's backspace goes down and up at once, between two frames.
TEST_F(UiKeys, AKeyLetGoInTheFrameItWentDownInStillCounts) {
    auto hold = [this](SDL_Scancode key) {
        ui_.processEvent(keyEvent(SDL_KEYDOWN, key));
        frame();
        ui_.processEvent(keyEvent(SDL_KEYUP, key));
        frame();
    };
    for (int i = 0; i < 3; ++i) frame();
    hold(SDL_SCANCODE_END);  // the cursor after the text, nothing selected
    ui_.processEvent(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE));
    ui_.processEvent(keyEvent(SDL_KEYUP, SDL_SCANCODE_BACKSPACE));
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_STREQ(box_, "abcde");
    // Three taps between two frames are three presses.
    for (int i = 0; i < 3; ++i) {
        ui_.processEvent(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE));
        ui_.processEvent(keyEvent(SDL_KEYUP, SDL_SCANCODE_BACKSPACE));
    }
    for (int i = 0; i < 8; ++i) frame();
    EXPECT_STREQ(box_, "ab");
    // Held over a frame, a key is one press as before.
    hold(SDL_SCANCODE_BACKSPACE);
    EXPECT_STREQ(box_, "a");
}

}  // namespace
}  // namespace spinville::runtime
