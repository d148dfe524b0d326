#pragma once
// The interstitial advert, tried every 70 seconds of frame time once the tutorial has reached
// step 5. It hears no advert's end: before showing it unregisters the three reward adverts.
#include <string>

#include "ads/AdSettings.h"
#include "platform/core/Component.h"
#include "state/Tutorial.h"

namespace spinville {

class rewardAd;
class rewardKatla;
class rewardUpgrade;

class intreklamtimer : public Component {
  public:
    static constexpr int32_t kFirstTutorialStep = tutorial::kBoostWheels;
    static constexpr float kIntervalSeconds = 70.0f;

    void start() override;
    void update() override;

    void ShowInterstitialAd();

    // ---- scene fields, in declaration order ----
    std::string mySurfacingId_int = kInterstitialPlacement;
    std::string gameId = kAdGameId;
    bool testMode = kAdTestMode;
    spinville::rewardKatla* rewardKatla = nullptr;
    spinville::rewardAd* rewardAd = nullptr;
    spinville::rewardUpgrade* rewardUpgrade = nullptr;
    float intTimer = 0;
};

}  // namespace spinville
