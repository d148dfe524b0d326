#include "ads/rewardAd.h"

namespace spinville {

void rewardAd::start() {}
void rewardAd::onDestroy() {}
void rewardAd::ShowRewardedVideo() {}
void rewardAd::AddListenerAd() {}
void rewardAd::RemoveListenerAd() {}
void rewardAd::onAdFinish(std::string_view, AdResult) {}

}  // namespace spinville
