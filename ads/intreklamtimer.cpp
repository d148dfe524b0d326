#include "ads/intreklamtimer.h"

#include "ads/rewardAd.h"
#include "ads/rewardKatla.h"
#include "ads/rewardUpgrade.h"
#include "platform/core/Engine.h"
#include "state/GameData.h"

namespace spinville {

void intreklamtimer::start() {
    engine().ads().initialize(gameId, testMode);
}

void intreklamtimer::update() {
    if (GameData::Ogretici < kFirstTutorialStep) return;
    intTimer += engine().deltaTime();
    if (intTimer >= kIntervalSeconds) {
        ShowInterstitialAd();
        intTimer = 0;  // also after a refusal: the next try comes a full interval later
    }
}

void intreklamtimer::ShowInterstitialAd() {
    AdService& ads = engine().ads();
    if (!ads.isReady(mySurfacingId_int)) {
        engine().log().plain(kInterstitialNotReady);
        return;
    }
    // The interstitial's end must reach no reward advert; each registers itself again when it
    // next shows its own advert.
    rewardAd->RemoveListenerAd();
    rewardKatla->RemoveListenerKatla();
    rewardUpgrade->RemoveListenerUpgrade();
    ads.show(mySurfacingId_int);
}

}  // namespace spinville
