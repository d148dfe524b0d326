#include "platform/runtime/input/TapGesture.h"

namespace spinville::runtime {

void TapGesture::press(glm::vec2 at, double seconds) {
    pressed_ = true;
    wandered_ = false;
    downAt_ = at;
    downSeconds_ = seconds;
}

void TapGesture::move(glm::vec2 at) {
    // Once out of reach the press stays a drag, even if the finger comes back.
    if (pressed_ && glm::length(at - downAt_) > kSlopPoints) wandered_ = true;
}

void TapGesture::release(glm::vec2 at, double seconds) {
    if (!pressed_) return;
    move(at);
    pressed_ = false;
    if (!wandered_ && seconds - downSeconds_ <= kMaxSeconds) tap_ = at;
}

void TapGesture::cancel() {
    pressed_ = false;
    tap_.reset();
}

std::optional<glm::vec2> TapGesture::takeTap() {
    std::optional<glm::vec2> tap = tap_;
    tap_.reset();
    return tap;
}

}  // namespace spinville::runtime
