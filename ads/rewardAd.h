#pragma once
// The coin and power bonus advert: a finished advert adds 300 seconds of both income rates.
#include <string>
#include <string_view>

#include "ads/AdSettings.h"
#include "platform/core/Component.h"
#include "platform/services/AdService.h"

namespace spinville {

class rewardKatla;
class rewardUpgrade;

class rewardAd : public Component, public AdListener {
  public:
    static constexpr float kBonusSeconds = 300.0f;

    void start() override;
    void onDestroy() override;

    void ShowRewardedVideo();
    void AddListenerAd();
    void RemoveListenerAd();

    void onAdFinish(std::string_view placement, AdResult result) override;
    std::string_view adListenerName() const override { return typeName(); }

    // ---- scene fields, in declaration order ----
    std::string gameId = kAdGameId;
    std::string mySurfacingId = kRewardedPlacement;
    bool testMode = kAdTestMode;
    spinville::rewardKatla* rewardKatla = nullptr;
    spinville::rewardUpgrade* rewardUpgrade = nullptr;
};

}  // namespace spinville
