#include "ads/rewardUpgrade.h"

namespace spinville {

void rewardUpgrade::start() {}
void rewardUpgrade::onDestroy() {}
void rewardUpgrade::ShowRewardedVideo() {}
void rewardUpgrade::AddListenerUpgrade() {}
void rewardUpgrade::RemoveListenerUpgrade() {}
void rewardUpgrade::onAdFinish(std::string_view, AdResult) {}

}  // namespace spinville
