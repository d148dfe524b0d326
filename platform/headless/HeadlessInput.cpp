/*
 * Turns queued changes into held state and one-frame edges.
 */
#include "platform/headless/HeadlessInput.h"

namespace spinville {

void HeadlessInput::apply(State& s, bool down) {
    // Repeating the current state gives no edge; a press and release queued together set both
    // flags.
    if (down && !s.held) s.down = true;
    if (!down && s.held) s.up = true;
    s.held = down;
}

void HeadlessInput::beginFrame() {
    button_.down = button_.up = false;
    for (State& k : keys_) k.down = k.up = false;
    for (const Change& c : queued_) apply(c.button ? button_ : keys_[index(c.key)], c.down);
    queued_.clear();
}

}  // namespace spinville
