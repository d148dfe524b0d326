#include "platform/runtime/app/FramePacer.h"

#include <algorithm>

namespace spinville::runtime {

void FramePacer::frameDrawn(double now, bool busy) {
    // The time since the last frame belongs to the state that frame ran in.
    if (lastFrame_ && now > *lastFrame_) {
        Tally& t = state_ == PaceState::Active ? active_ : idle_;
        ++t.frames;
        t.seconds += now - *lastFrame_;
    }
    lastFrame_ = now;
    if (busy || wake_) lastBusy_ = now;
    wake_ = false;
    state_ =
        lastBusy_ && now - *lastBusy_ < kIdleAfterSeconds ? PaceState::Active : PaceState::Idle;
}

void FramePacer::paused() {
    lastFrame_.reset();
    wake_ = true;
}

double FramePacer::frameSeconds() const {
    int rate = state_ == PaceState::Active ? kActiveRate : kIdleRate;
    if (maxRate_ > 0) rate = std::min(rate, maxRate_);
    return 1.0 / rate;
}

}  // namespace spinville::runtime
