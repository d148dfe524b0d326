#pragma once
// The free upgrade advert: a finished advert raises the selected open building by ten levels,
// free of charge.
#include <string>
#include <string_view>

#include "ads/AdSettings.h"
#include "platform/core/Component.h"
#include "platform/services/AdService.h"

namespace spinville {

class rewardAd;
class rewardKatla;
class SehirScriptler;

class rewardUpgrade : public Component, public AdListener {
  public:
    static constexpr int32_t kFreeLevels = 10;

    void start() override;
    void onDestroy() override;

    void ShowRewardedVideo();
    void AddListenerUpgrade();
    void RemoveListenerUpgrade();

    void onAdFinish(std::string_view placement, AdResult result) override;
    std::string_view adListenerName() const override { return typeName(); }

    // ---- scene fields, in declaration order ----
    std::string gameId = kAdGameId;
    std::string mySurfacingId = kUpgradePlacement;
    bool testMode = kAdTestMode;
    spinville::rewardKatla* rewardKatla = nullptr;
    spinville::rewardAd* rewardAd = nullptr;
    SehirScriptler* sehirscriptler = nullptr;

  private:
    void raiseSelectedBuilding();
};

}  // namespace spinville
