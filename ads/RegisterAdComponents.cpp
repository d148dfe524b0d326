/*
 * Ties text names to the members of four advert components, so that a scene can fill their fields
 * and call their handlers by name. One call does all the work and keeps no state beyond the
 * registry it is given. The three reward adverts are linked to each other and the interstitial to
 * all three, because the advert about to show uses these links to take the others off the ad
 * service's listener set.
 */
#include "ads/RegisterAdComponents.h"
#include "ads/intreklamtimer.h"
#include "ads/rewardAd.h"
#include "ads/rewardKatla.h"
#include "ads/rewardUpgrade.h"
#include "city/SehirScriptler.h"
#include "platform/core/ComponentRegistry.h"

namespace spinville {

void registerAdComponents(ComponentRegistry& registry) {
    registry.add<rewardAd>("rewardAd")
        .field("gameId", &rewardAd::gameId)
        .field("mySurfacingId", &rewardAd::mySurfacingId)
        .field("testMode", &rewardAd::testMode)
        .field("rewardKatla", &rewardAd::rewardKatla)
        .field("rewardUpgrade", &rewardAd::rewardUpgrade)
        .handler("ShowRewardedVideo", &rewardAd::ShowRewardedVideo)
        .handler("AddListenerAd", &rewardAd::AddListenerAd)
        .handler("RemoveListenerAd", &rewardAd::RemoveListenerAd);

    // The scene must link sehirscriptler and text2x: update() goes straight through both while a
    // doubling runs. tss and katlandigiZaman are not registered; each check computes them afresh.
    registry.add<rewardKatla>("rewardKatla")
        .field("gameId", &rewardKatla::gameId)
        .field("mySurfacingId", &rewardKatla::mySurfacingId)
        .field("testMode", &rewardKatla::testMode)
        .field("rewardUpgrade", &rewardKatla::rewardUpgrade)
        .field("rewardAd", &rewardKatla::rewardAd)
        .field("sehirscriptler", &rewardKatla::sehirscriptler)
        .field("text2x", &rewardKatla::text2x)
        .handler("ShowRewardedVideo", &rewardKatla::ShowRewardedVideo)
        .handler("AddListenerKatla", &rewardKatla::AddListenerKatla)
        .handler("RemoveListenerKatla", &rewardKatla::RemoveListenerKatla);

    registry.add<rewardUpgrade>("rewardUpgrade")
        .field("gameId", &rewardUpgrade::gameId)
        .field("mySurfacingId", &rewardUpgrade::mySurfacingId)
        .field("testMode", &rewardUpgrade::testMode)
        .field("rewardKatla", &rewardUpgrade::rewardKatla)
        .field("rewardAd", &rewardUpgrade::rewardAd)
        .field("sehirscriptler", &rewardUpgrade::sehirscriptler)
        .handler("ShowRewardedVideo", &rewardUpgrade::ShowRewardedVideo)
        .handler("AddListenerUpgrade", &rewardUpgrade::AddListenerUpgrade)
        .handler("RemoveListenerUpgrade", &rewardUpgrade::RemoveListenerUpgrade);

    // Only update() resets intTimer, so a call through the handler leaves the interval running:
    // after one at 60 seconds, the timed try still comes 10 seconds later.
    registry.add<intreklamtimer>("intreklamtimer")
        .field("mySurfacingId_int", &intreklamtimer::mySurfacingId_int)
        .field("gameId", &intreklamtimer::gameId)
        .field("testMode", &intreklamtimer::testMode)
        .field("rewardKatla", &intreklamtimer::rewardKatla)
        .field("rewardAd", &intreklamtimer::rewardAd)
        .field("rewardUpgrade", &intreklamtimer::rewardUpgrade)
        .field("intTimer", &intreklamtimer::intTimer)
        .handler("ShowInterstitialAd", &intreklamtimer::ShowInterstitialAd);
}

}  // namespace spinville
