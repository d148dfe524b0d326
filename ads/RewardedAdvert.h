#pragma once
// The steps the three rewarded adverts share around their own hand-over of the listener set.
#include <string_view>

#include "platform/services/AdService.h"

namespace spinville {

class Engine;

// True when the placement can show now; otherwise writes the not-ready line and the press
// changes nothing.
bool rewardedPlacementReady(Engine& engine, std::string_view placement);

// True when the advert was watched to the end and its reward is due. A failed advert writes
// the warning line; a skipped one passes without a word.
bool rewardEarned(Engine& engine, AdResult result);

}  // namespace spinville
