#pragma once
// The income doubling advert: a finished advert doubles the coin rate for 900 seconds. The
// start of the doubling lives in the store under "KATLANDI", so a doubling survives restarts
// and ends once, in the first frame that sees its 900 seconds passed.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ads/AdSettings.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/services/AdService.h"
#include "platform/services/Clock.h"

namespace spinville {

class rewardAd;
class rewardUpgrade;
class SehirScriptler;

class rewardKatla : public Component, public AdListener {
  public:
    static constexpr const char* kKatlandiKey = "KATLANDI";
    static constexpr int64_t kDoublingSeconds = 900;

    void start() override;
    void update() override;  // the doubling check
    void onDestroy() override;

    void ShowRewardedVideo();
    void AddListenerKatla();
    void RemoveListenerKatla();

    void onAdFinish(std::string_view placement, AdResult result) override;
    std::string_view adListenerName() const override { return typeName(); }

    // ---- scene fields, in declaration order ----
    std::string gameId = kAdGameId;
    std::string mySurfacingId = kKatlaPlacement;
    bool testMode = kAdTestMode;
    spinville::rewardUpgrade* rewardUpgrade = nullptr;
    spinville::rewardAd* rewardAd = nullptr;
    SehirScriptler* sehirscriptler = nullptr;
    GameObject* text2x = nullptr;
    // Seconds since the doubling started, as of the latest check.
    double tss = 0;
    // The start of the doubling, as read back from the store in the latest check.
    LocalTime katlandigiZaman;

  private:
    void endDoubling();
    // The stored start, parsed only when the stored text changed since the last check.
    std::optional<LocalTime> storedStart(const std::string& text);

    std::string parsedText_;
    std::optional<LocalTime> parsedStart_;
    bool haveParsed_ = false;
};

}  // namespace spinville
