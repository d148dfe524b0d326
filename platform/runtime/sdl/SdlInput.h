#pragma once
// Pointer and keys from SDL events, as the game reads them in a frame; touches arrive as the
// same pointer (SDL turns them into mouse events). Both pointer-over-UI tests ask ImGui.
#include <array>

#include <SDL.h>
#include <glm/glm.hpp>

#include "platform/services/Input.h"

namespace spinville::runtime {

class SdlInput final : public Input {
  public:
    Vec3 pointerPosition() const override;
    bool primaryButtonDown() const override { return !blocked_ && button_.down; }
    bool primaryButtonHeld() const override { return !blocked_ && (button_.held || button_.down); }
    bool keyDown(Key key) const override { return keys_[index(key)].down; }
    bool keyUp(Key key) const override { return keys_[index(key)].up; }

    // Clears last frame's edges and reads where the pointer is now.
    void beginFrame();
    void handle(const SDL_Event& event);
    // While something covers the game (a full-screen advert) the game sees no pointer; keys
    // still reach it (Space takes a picture of the advert too).
    void setBlocked(bool blocked) { blocked_ = blocked; }
    // The window's size in points and its drawable size in pixels, for pixel positions.
    void setWindowSize(int width, int height, int drawableWidth, int drawableHeight);

    // Pointer in window points, origin top left.
    glm::vec2 pointer() const { return pointer_; }
    bool pressedThisFrame() const { return button_.down; }
    bool heldNow() const { return button_.held; }

  private:
    struct State {
        bool held = false, down = false, up = false;
    };
    static constexpr size_t kKeyCount = static_cast<size_t>(Key::Count);
    static size_t index(Key key) { return static_cast<size_t>(key) % kKeyCount; }
    static void press(State& s, bool down);

    glm::vec2 pointer_{0, 0};
    State button_;
    std::array<State, kKeyCount> keys_{};
    bool blocked_ = false;
    int width_ = 1, height_ = 1, drawableWidth_ = 1, drawableHeight_ = 1;
};

class ImGuiPointerOverUi final : public PointerOverUi {
  public:
    bool raycastHitsUi() override;
    bool pointerOverUiElement() override;
};

}  // namespace spinville::runtime
