#include "platform/runtime/ui/CoinCountUp.h"

#include <algorithm>

namespace spinville::runtime {

void CoinCountUp::update(double balance, double risePerSecond, double unshown, double dt) {
    const double visible = balance - std::max(unshown, 0.0);
    // A credit shown now is a gain whatever its size.
    const bool revealed = std::max(unshown, 0.0) < unshown_;
    unshown_ = std::max(unshown, 0.0);
    gainBegun_.reset();
    if (!started_) {
        started_ = true;
        shown_ = seen_ = visible;
        return;
    }
    const double rise = visible - seen_;
    seen_ = visible;
    if (rise > 0 && (revealed || rise > std::max(risePerSecond, 0.0))) {
        // From what the counter shows now, which may be partway through an earlier count.
        from_ = counting_ ? shown_ : visible - rise;
        counting_ = true;
        elapsed_ = 0;
        gainBegun_ = rise;
    }
    if (counting_) {
        elapsed_ += dt;
        const double t = std::min(elapsed_ / kCountSeconds, 1.0);
        const double eased = 1 - (1 - t) * (1 - t) * (1 - t);
        // A payment meanwhile ends the count: the counter never shows more than there is.
        if (t >= 1 || visible < shown_) counting_ = false;
        shown_ = counting_ ? std::min(from_ + (visible - from_) * eased, visible) : visible;
        return;
    }
    shown_ = visible;
}

}  // namespace spinville::runtime
