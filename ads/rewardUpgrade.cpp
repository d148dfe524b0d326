/*
 * Shows a rewarded advert and, once it is watched to the end, raises the selected building through
 * GameData and rewrites its two labels. The ad service's listener set is shared: showing leaves
 * this component on it without the other two reward adverts, and an earned reward puts them back.
 */
#include "ads/rewardUpgrade.h"

#include <string>
#include "ads/RewardedAdvert.h"

#include "ads/rewardAd.h"
#include "ads/rewardKatla.h"
#include "city/SehirScriptler.h"
#include "platform/core/Engine.h"
#include "state/BuildingTable.h"
#include "state/Counters.h"
#include "state/GameData.h"

namespace spinville {

void rewardUpgrade::start() {
    AddListenerUpgrade();
    engine().ads().initialize(gameId, testMode);
}

void rewardUpgrade::onDestroy() {
    RemoveListenerUpgrade();
}

void rewardUpgrade::ShowRewardedVideo() {
    if (!rewardedPlacementReady(engine(), mySurfacingId)) return;
    // onAdFinish ignores the placement here and in rewardKatla, so an advert left listening would
    // pay its own reward for this one's end.
    rewardKatla->RemoveListenerKatla();
    rewardAd->RemoveListenerAd();
    AddListenerUpgrade();
    engine().ads().show(mySurfacingId);
}

void rewardUpgrade::AddListenerUpgrade() {
    engine().ads().addListener(this);
}
void rewardUpgrade::RemoveListenerUpgrade() {
    engine().ads().removeListener(this);
}

void rewardUpgrade::onAdFinish(std::string_view /*placement*/, AdResult result) {
    if (!rewardEarned(engine(), result)) return;
    raiseSelectedBuilding();
    rewardAd->AddListenerAd();
    rewardKatla->AddListenerKatla();
}

// Ten levels and ten income steps, free: the price stays, no sound, no tutorial step.
void rewardUpgrade::raiseSelectedBuilding() {
    int32_t n = GameData::Parselsecili;
    if (n < 1 || n > kBuildingCount) return;
    Property<int32_t>& level = GameData::buildingLevel(n);
    if (level < 1) return;

    float step = building(n).incomeStep;
    float tenSteps = static_cast<float>(kFreeLevels) * step;
    // Katlandihazir is 2 while a doubling runs, and rewardKatla halves the whole rate when it
    // ends. With a step of 0.5 the total gains 20 * 0.5 = 10, of which 5 stays after the halving,
    // equal to the building's own gain.
    float doubling = static_cast<float>(GameData::Katlandihazir) * kFreeLevels;
    level = saturatingAdd(level, kFreeLevels);
    GameData::buildingIncome(n) = GameData::buildingIncome(n) + tenSteps;
    GameData::Coinartis = GameData::Coinartis + doubling * step;

    sehirscriptler->binaLevel->text = "Level " + std::to_string(static_cast<int32_t>(level));
    sehirscriptler->binaArtis->text = "Income: " + sehirscriptler->FormatBinaGelir(n);
}

}  // namespace spinville
