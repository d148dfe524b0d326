#pragma once
// Scripted input: key and button changes are queued and take effect at the start of the next
// frame, so a "went down" flag is true for exactly one frame. The pointer moves at once.
#include <array>
#include <cstddef>
#include <vector>

#include "platform/services/Input.h"

namespace spinville {

class HeadlessInput final : public Input {
  public:
    Vec3 pointerPosition() const override { return pointer_; }
    bool primaryButtonDown() const override { return button_.down; }
    bool primaryButtonHeld() const override { return button_.held; }
    bool keyDown(Key key) const override { return keys_[index(key)].down; }
    bool keyUp(Key key) const override { return keys_[index(key)].up; }

    void movePointer(Vec3 pixels) { pointer_ = pixels; }
    void queueKey(Key key, bool down) { queued_.push_back({false, key, down}); }
    void queueButton(bool down) { queued_.push_back({true, Key::Count, down}); }
    // Called before each frame: clears last frame's edges, applies what was queued.
    void beginFrame();
    void reset() { *this = HeadlessInput{}; }

  private:
    struct State {
        bool held = false, down = false, up = false;
    };
    struct Change {
        bool button;
        Key key;
        bool down;
    };
    static constexpr std::size_t keyCount = static_cast<std::size_t>(Key::Count);
    static std::size_t index(Key key) { return static_cast<std::size_t>(key) % keyCount; }
    static void apply(State& s, bool down);

    Vec3 pointer_{};
    State button_;
    std::array<State, keyCount> keys_{};
    std::vector<Change> queued_;
};

// Both pointer-over-UI tests answer what the script last said.
class FixedPointerOverUi final : public PointerOverUi {
  public:
    bool raycastHitsUi() override { return over_; }
    bool pointerOverUiElement() override { return over_; }
    void set(bool over) { over_ = over; }

  private:
    bool over_ = false;
};

}  // namespace spinville
