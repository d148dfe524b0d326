/*
 * Carries the bonus advert from press to payout. ShowRewardedVideo leaves this as the one reward
 * advert listening, then shows; onAdFinish pays and registers the other two again.
 */
#include "ads/rewardAd.h"

#include "ads/RewardedAdvert.h"
#include "ads/rewardKatla.h"
#include "ads/rewardUpgrade.h"
#include "platform/core/Engine.h"
#include "state/GameData.h"

namespace spinville {

void rewardAd::start() {
    AddListenerAd();
    engine().ads().initialize(gameId, testMode);
}

void rewardAd::onDestroy() {
    RemoveListenerAd();
}

void rewardAd::ShowRewardedVideo() {
    if (!rewardedPlacementReady(engine(), mySurfacingId)) return;
    // Only the advert that is shown may hear its end.
    rewardKatla->RemoveListenerKatla();
    rewardUpgrade->RemoveListenerUpgrade();
    AddListenerAd();
    engine().ads().show(mySurfacingId);
}

void rewardAd::AddListenerAd() {
    engine().ads().addListener(this);
}
void rewardAd::RemoveListenerAd() {
    engine().ads().removeListener(this);
}

void rewardAd::onAdFinish(std::string_view /*placement*/, AdResult result) {
    if (!rewardEarned(engine(), result)) return;
    // The rates are read when the advert ends, so a running doubling counts: a Coinartis of 2 adds
    // 600 coins, a doubled 4 adds 1200.
    GameData::Coins = GameData::Coins + GameData::Coinartis * kBonusSeconds;
    GameData::Power = GameData::Power + GameData::Powerartis * kBonusSeconds;
    rewardKatla->AddListenerKatla();
    rewardUpgrade->AddListenerUpgrade();
}

}  // namespace spinville
