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

// A chosen wheel offers a hamster only while it has room for one more: a tier-1 wheel never, a
// tier-2 wheel up to two, a tier-3 wheel up to three.
std::string absentLine(const GameObject& hidden) {
    if (hidden.name() != names::kHamsterOffer) return "";
    const int tier = GameData::Upgradelevel2;
    const int slot = GameData::Carksecili % 10 == 0 ? 10 : GameData::Carksecili % 10;
    if (tier < 1 || tier > 3 || GameData::wheelHamsters(slot) < tier) return "";
    return tier < 3 ? "Upgrade this wheel to make room for another hamster" : "This wheel is full";
}

// The hamsters' count in the top bar says what it counts: hamsters, of as many as the wheels
// hold.
std::string subtitle(const GameObject& element) {
    if (element.name() == names::kHamsterCount) return "Hamsters";
    return std::string(panelSubtitle(element));
}

// The `n`th of a numbered family of the room (none past the last slot).
std::string member(std::string_view prefix, int n) {
    return n <= kWheelSlotCount ? std::string(prefix) + std::to_string(n) : "";
}

// The slot after the wheels sold is for sale: its sign tabelaN, its platform platformN.
runtime::RoomSale roomSale() {
    auto next = [] { return GameData::Carksatildi + 1; };
    return {[next] { return member(names::kSaleSignPrefix, next()); },
            [next] { return member(names::kPlatformPrefix, next()); }};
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
    p.subtitle = subtitle;
    p.absentLine = absentLine;
    p.secondsAway = secondsAway;
    p.advertPurpose = advertPurpose;
    p.heldByTutorial = heldByTutorial;
    p.city = cityFraming();
    p.roomSale = roomSale();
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
