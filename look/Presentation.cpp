#include "look/Presentation.h"

#include "display/AmountFormat.h"
#include "look/AdvertPurposes.h"
#include "look/AwayTime.h"
#include "look/BuildingKinds.h"
#include "look/CityFraming.h"
#include "look/Prompts.h"
#include "look/RewardCaptions.h"
#include "look/SceneLook.h"
#include "look/SceneNames.h"
#include "state/GameData.h"
#include "state/Tutorial.h"
#include "state/WheelSlots.h"

namespace spinville::look {

namespace {

// The parcel for sale (its buy object carries the tag "Buy1") costs the next parcel's price,
// the hamster room's sale sign tabelaN the wheel of slot N; written as the panels write them.
std::optional<std::string> signPrice(const SceneObject& entry) {
    const GameObject& object = *entry.object;
    if (object.tag() == names::kSignForSaleTag)
        return formatAmount(GameData::Binafiyat, 0.0f, Ladder::Full, false);
    const int slot = names::familyMember(object.name(), names::kSaleSignPrefix);
    if (slot >= 1 && slot <= kWheelSlotCount)
        return formatAmount(wheelSlot(slot).wheelPrice, 0.0f, Ladder::Full, false);
    return std::nullopt;
}

// The offline box says, beside what it credits, how long the player was away; the rewards
// buttons what they give.
std::string caption(const Engine& engine, const GameObject& element, std::optional<double> away) {
    if (element.name() == names::kCollectButton) return away ? awayText(*away) : "";
    return rewardCaption(engine, element);
}

// Every parcel bought, every building open, ten full top wheels, the tutorial over.
void fillCityForBenchmark() {
    GameData::Parsel = kBuildingCount;
    for (int n = 1; n <= kBuildingCount; ++n) GameData::buildingLevel(n) = 1;
    for (int slot = 1; slot <= kWheelSlotCount; ++slot) {
        GameData::wheelTier(slot) = 3;
        GameData::wheelHamsters(slot) = 3;
    }
    GameData::Carksatildi = 10;
    GameData::Hamsterlimit = 30;
    GameData::HamsterSayisi = 30;
    GameData::Ogretici = tutorial::kFinished;
    GameData::First = 1;
}

}  // namespace

runtime::Presentation presentation() {
    runtime::Presentation p;
    p.registerTypes = registerGameComponents;
    p.keepStateIn = GameData::attach;
    p.rereadState = GameData::unload;
    p.useDecimalMark = setAmountDecimalMark;
    p.signModel = names::kSignModel;
    p.signPrice = signPrice;
    p.caption = caption;
    p.subtitle = [](const GameObject& element) { return std::string(panelSubtitle(element)); };
    p.secondsAway = secondsAway;
    p.advertPurpose = advertPurpose;
    p.heldByTutorial = heldByTutorial;
    p.city = cityFraming();
    p.cameraPlaces = {std::string(names::kCityCameraPlace), std::string(names::kRoomCameraPlace)};
    p.prompts = prompts();
    p.coins = coinCounter();
    p.tapBoost = tapBoost();
    p.sceneLook = sceneLook();
    p.fillBenchmarkGame = fillCityForBenchmark;
    // The city's frames first, then the hamster room's, entered as a tap on its building does.
    p.benchmarkSecondView = names::kHamsterBuilding;
    p.benchmarkViews = {"city", "hamster room"};
    return p;
}

}  // namespace spinville::look
