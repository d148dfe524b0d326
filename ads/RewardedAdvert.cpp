/*
 * Guards both ends of a rewarded advert: readiness before listeners are switched and the show
 * starts, and the result before anything is paid out.
 */
#include "ads/RewardedAdvert.h"

#include "ads/AdSettings.h"
#include "platform/core/Engine.h"

namespace spinville {

bool rewardedPlacementReady(Engine& engine, std::string_view placement) {
    if (engine.ads().isReady(placement)) return true;
    engine.log().plain(kRewardedNotReady);
    return false;
}

bool rewardEarned(Engine& engine, AdResult result) {
    if (result == AdResult::Failed) engine.log().warning(kAdFailed);
    return result == AdResult::Finished;
}

}  // namespace spinville
