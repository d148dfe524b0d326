#include "ads/rewardKatla.h"

namespace spinville {

void rewardKatla::start() {}
void rewardKatla::update() {}
void rewardKatla::onDestroy() {}
void rewardKatla::ShowRewardedVideo() {}
void rewardKatla::AddListenerKatla() {}
void rewardKatla::RemoveListenerKatla() {}
void rewardKatla::onAdFinish(std::string_view, AdResult) {}

}  // namespace spinville
