/*
 * Arms an advert's buttons on a press after its quiet start, and disarms them when the start time
 * changes.
 */
#include "platform/runtime/input/AdvertGuard.h"

namespace spinville::runtime {

void AdvertGuard::update(std::optional<double> shownSince, double now, bool pressed) {
    if (shownSince != since_) {
        since_ = shownSince;
        armed_ = false;
    }
    now_ = now;
    if (since_ && pressed && !quiet()) armed_ = true;
}

}  // namespace spinville::runtime
