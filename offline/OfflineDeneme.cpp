#include "offline/OfflineDeneme.h"

namespace spinville {

void OfflineDeneme::awake() {
    creditTimeAway();
}

void OfflineDeneme::onPause(bool /*paused*/) {}

void OfflineDeneme::CollectButton() {}

std::string OfflineDeneme::FormatOffline() const {
    return {};
}

void OfflineDeneme::creditTimeAway() {}

}  // namespace spinville
