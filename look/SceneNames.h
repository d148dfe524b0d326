#pragma once
// Every scene object (and tag, and model) the look finds by name, and through the Presentation
// the runtime: the look's side of the strings that join it to the scene files. A test loads the
// game's scene and finds each one there (tests/game-scene/LookNamesTest.cpp), so that a renamed
// object fails the suite rather than silently losing its caption.
#include <string_view>

#include "state/BuildingTable.h"
#include "state/Tutorial.h"
#include "state/WheelSlots.h"

namespace spinville::look::names {

// City: the three panels, the building panel's close button and backdrop, the name label the
// building's kind goes under, the back row's parcel and the parcel for sale.
inline constexpr std::string_view kBuildingPanel = "binaUpgrade";
inline constexpr std::string_view kPolePanel = "direkUpgrade";
inline constexpr std::string_view kAdvertsPanel = "reklamlars";
inline constexpr std::string_view kBuildingPanelClose = "xButton";
inline constexpr std::string_view kBuildingPanelBackdrop = "arkaTikla";
inline constexpr std::string_view kBuildingName = "binaIsmi";
inline constexpr std::string_view kBackRowParcel = "arsa23";
inline constexpr std::string_view kSignForSaleTag = "Buy1";
inline constexpr std::string_view kSignModel = "buySign";
// The tutorial's hints ogretici1 ... ogretici7 and the room's sale signs tabela1 ... tabela10.
inline constexpr std::string_view kHintPrefix = "ogretici";
inline constexpr std::string_view kSaleSignPrefix = "tabela";
// The offline box's collect button, the rewards panel's buttons and the doubling's badge and
// advert.
inline constexpr std::string_view kCollectButton = "collectbutonu";
inline constexpr std::string_view kBonusButton = "rewardAdButton";
inline constexpr std::string_view kDoublingButton = "reklamKatlaButton";
inline constexpr std::string_view kDoublingBadge = "text2x";
inline constexpr std::string_view kDoublingAdvert = "rewardKatla";
// The two camera places, and the building whose tap enters the hamster room.
inline constexpr std::string_view kCityCameraPlace = "sehircamerapos";
inline constexpr std::string_view kRoomCameraPlace = "hamstercamerapos";
inline constexpr std::string_view kHamsterBuilding = "hamsterBuilding";
// The top bar's count of hamsters, the chosen wheel's hamster offer, and the room's platforms
// platform1 ... platform10.
inline constexpr std::string_view kHamsterCount = "hamsterSayisitext";
inline constexpr std::string_view kHamsterOffer = "hamsterBuy";
inline constexpr std::string_view kPlatformPrefix = "platform";

// What the screen marks and shows: the coin counter and the two rates the tap boost raises,
// the way back to the city, the buttons that play an advert or pay for something, the buy
// signs buy1 ... buy25, the wheels carkTS (tier T, slot S), the parcels' plates parsel1 ...
// parsel21 and the buildings' tags Bina1 ... Bina25.
inline constexpr std::string_view kCoinCounter = "goldText";
inline constexpr std::string_view kCoinRate = "coinArtisMiktari";
inline constexpr std::string_view kPowerRate = "powerArtisMiktari";
inline constexpr std::string_view kCityButton = "sehirButton";
inline constexpr std::string_view kUpgradeButton = "upgradeButton";
inline constexpr std::string_view kTenLevelsButton = "reklamUpgradeButton";
inline constexpr std::string_view kHamsterBuyButton = "hamsterSatinal";
inline constexpr std::string_view kWheelUpgradeButton = "carkGelistir";
inline constexpr std::string_view kWheelBuyButton = "CarkBuy";
inline constexpr std::string_view kBuySignPrefix = "buy";
inline constexpr std::string_view kWheelPrefix = "cark";
inline constexpr std::string_view kPlatePrefix = "parsel";
inline constexpr int kPlates = 21;
inline constexpr std::string_view kBuildingTagPrefix = "Bina";

// What a name is in the scene: an object's name, a tag, a shape's model, or a numbered family
// of objects (prefix1 ... prefixN).
struct SceneName {
    enum class Kind { Object, Tag, Model, Family };
    Kind kind;
    std::string_view name;
    int count = 0;  // a family's members
};

inline constexpr SceneName kAll[] = {
    {SceneName::Kind::Object, kBuildingPanel},
    {SceneName::Kind::Object, kPolePanel},
    {SceneName::Kind::Object, kAdvertsPanel},
    {SceneName::Kind::Object, kBuildingPanelClose},
    {SceneName::Kind::Object, kBuildingPanelBackdrop},
    {SceneName::Kind::Object, kBuildingName},
    {SceneName::Kind::Object, kBackRowParcel},
    {SceneName::Kind::Tag, kSignForSaleTag},
    {SceneName::Kind::Model, kSignModel},
    {SceneName::Kind::Family, kHintPrefix, static_cast<int>(tutorial::kHints.size())},
    {SceneName::Kind::Family, kSaleSignPrefix, kWheelSlotCount},
    {SceneName::Kind::Object, kCollectButton},
    {SceneName::Kind::Object, kBonusButton},
    {SceneName::Kind::Object, kDoublingButton},
    {SceneName::Kind::Object, kDoublingBadge},
    {SceneName::Kind::Object, kDoublingAdvert},
    {SceneName::Kind::Object, kCityCameraPlace},
    {SceneName::Kind::Object, kRoomCameraPlace},
    {SceneName::Kind::Object, kHamsterBuilding},
    {SceneName::Kind::Object, kHamsterCount},
    {SceneName::Kind::Object, kHamsterOffer},
    {SceneName::Kind::Family, kPlatformPrefix, kWheelSlotCount},
    {SceneName::Kind::Object, kCoinCounter},
    {SceneName::Kind::Object, kCoinRate},
    {SceneName::Kind::Object, kPowerRate},
    {SceneName::Kind::Object, kCityButton},
    {SceneName::Kind::Object, kUpgradeButton},
    {SceneName::Kind::Object, kTenLevelsButton},
    {SceneName::Kind::Object, kHamsterBuyButton},
    {SceneName::Kind::Object, kWheelUpgradeButton},
    {SceneName::Kind::Object, kWheelBuyButton},
    {SceneName::Kind::Family, kBuySignPrefix, kBuildingCount},
    {SceneName::Kind::Family, kPlatePrefix, kPlates},
};

// The number of `name` in the family `prefix` (tabela7: 7); 0 when it is not one of them
// (ogretici1yazi, tabela).
inline int familyMember(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix) || name.size() == prefix.size()) return 0;
    int number = 0;
    for (char c : name.substr(prefix.size())) {
        if (c < '0' || c > '9' || number > 99999) return 0;
        number = number * 10 + (c - '0');
    }
    return number;
}

}  // namespace spinville::look::names
