#pragma once
// Every scene object (and tag, and model) the look finds by name, and through the Presentation
// the runtime: the look's side of the strings that join it to the scene files. A test loads the
// game's scene and finds each one there (tests/game-scene/LookNamesTest.cpp), so that a renamed
// object fails the suite rather than silently losing its caption.
#include <string_view>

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
