#include "look/Prompts.h"

#include <cstdio>
#include <string>

#include "display/AmountFormat.h"
#include "hamster/TapTapTap.h"
#include "look/BuildingKinds.h"
#include "look/SceneNames.h"
#include "state/BuildingTable.h"
#include "state/GameData.h"
#include "state/Tutorial.h"
#include "state/WheelSlots.h"

namespace spinville::look {

namespace {

std::string numbered(std::string_view prefix, int n) {
    return std::string(prefix) + std::to_string(n);
}

std::string coinsText(float amount) {
    return formatAmount(amount, 0.0f, Ladder::Full, false);
}

// ---- the city ---------------------------------------------------------------------------

bool parcelForSale() {
    return GameData::Parsel < kBuildingCount;
}

bool signAffordable() {
    return parcelForSale() && GameData::Coins >= GameData::Binafiyat;
}

// A bought building the player's power opens now, or an open one their coins upgrade.
bool buildingAffordable(int n) {
    if (n < 1 || n > kBuildingCount || n > GameData::Parsel) return false;
    if (GameData::buildingLevel(n) == 0) return GameData::Power >= building(n).openingPrice;
    return GameData::Coins >= GameData::buildingPrice(n);
}

void cityAffordable(std::vector<std::string>& names) {
    for (int n = 1; n <= kBuildingCount; ++n)
        if (buildingAffordable(n)) names.emplace_back(building(n).object);
    if (signAffordable()) names.push_back(numbered(names::kBuySignPrefix, GameData::Parsel + 1));
    if (buildingAffordable(GameData::Parselsecili)) names.emplace_back(names::kUpgradeButton);
}

bool anythingInCity() {
    if (signAffordable()) return true;
    for (int n = 1; n <= kBuildingCount; ++n)
        if (buildingAffordable(n)) return true;
    return false;
}

// ---- the hamster room -------------------------------------------------------------------

// The slot whose wheel is on sale (1 to 10), 0 once all are sold.
int slotForSale() {
    const int sold = GameData::Carksatildi;
    return sold < kWheelSlotCount ? sold + 1 : 0;
}

float upgradePrice(int slot, int tier) {
    return tier == 1 ? wheelSlot(slot).upgradePriceTier1 : wheelSlot(slot).upgradePriceTier2;
}

// What the next hamster of a wheel costs; none while the wheel is full or takes none.
std::optional<float> hamsterPrice(int slot) {
    const int tier = GameData::wheelTier(slot), count = GameData::wheelHamsters(slot);
    if (tier < 2 || count < 1 || count >= tier) return std::nullopt;
    return count == 1 ? wheelSlot(slot).hamsterPrice : wheelSlot(slot).thirdHamsterPrice;
}

// A wheel the player can upgrade or give a hamster now.
bool wheelAffordable(int slot) {
    const int tier = GameData::wheelTier(slot);
    if (tier < 1) return false;
    const float coins = GameData::Coins;
    if (tier < kMaxWheelTier && coins >= upgradePrice(slot, tier)) return true;
    std::optional<float> hamster = hamsterPrice(slot);
    return hamster && GameData::HamsterSayisi < GameData::Hamsterlimit && coins >= *hamster;
}

bool wheelForSaleAffordable() {
    const int slot = slotForSale();
    return slot > 0 && GameData::Coins >= wheelSlot(slot).wheelPrice;
}

void roomAffordable(const Engine& engine, std::vector<std::string>& names) {
    if (wheelForSaleAffordable()) names.push_back(numbered(names::kSaleSignPrefix, slotForSale()));
    for (int slot = 1; slot <= kWheelSlotCount; ++slot)
        if (wheelAffordable(slot))
            names.push_back(numbered(names::kWheelPrefix, GameData::wheelTier(slot)) +
                            std::to_string(slot));
    // The room's own buttons are live exactly while the game lets them be paid for.
    for (std::string_view name :
         {names::kHamsterBuyButton, names::kWheelUpgradeButton, names::kWheelBuyButton})
        if (GameObject* button = engine.find(name))
            if (button->button() && button->button()->interactable) names.emplace_back(name);
}

bool anythingInRoom() {
    if (wheelForSaleAffordable()) return true;
    for (int slot = 1; slot <= kWheelSlotCount; ++slot)
        if (wheelAffordable(slot)) return true;
    return false;
}

std::vector<std::string> affordable(const Engine& engine) {
    std::vector<std::string> marked;
    if (GameData::Sehirgecis == kHamsterRoomView) {
        roomAffordable(engine, marked);
        if (anythingInCity()) marked.emplace_back(names::kCityButton);
    } else {
        cityAffordable(marked);
        // The room is entered by its building once the tutorial has led the player there.
        if (GameData::First == 1 && anythingInRoom()) marked.emplace_back(names::kHamsterBuilding);
    }
    return marked;
}

bool tutorialHintShown(const Engine& engine) {
    for (int n = 1; n <= static_cast<int>(tutorial::kHints.size()); ++n)
        if (const GameObject* hint = engine.find(numbered(names::kHintPrefix, n)))
            if (hint->activeInHierarchy()) return true;
    return false;
}

std::string cityGoal() {
    for (int n = 1; n <= GameData::Parsel && n <= kBuildingCount; ++n)
        if (GameData::buildingLevel(n) == 0)
            return "Next: open the " + std::string(buildingKind(n)) + " with " +
                   formatAmount(building(n).openingPrice, 0.0f, Ladder::Full, false) + " power";
    if (parcelForSale())
        return "Next: parcel " + std::to_string(GameData::Parsel + 1) + " for " +
               coinsText(GameData::Binafiyat) + " coins";
    return "Next: upgrade your buildings";
}

std::string roomGoal() {
    if (const int slot = slotForSale(); slot > 0)
        return "Next: wheel " + std::to_string(slot) + " for " +
               coinsText(wheelSlot(slot).wheelPrice) + " coins";
    return "Next: fill your wheels with hamsters";
}

std::string nextGoal(const Engine& engine) {
    if (GameData::Ogretici < tutorial::kFinished || tutorialHintShown(engine)) return {};
    return GameData::Sehirgecis == kHamsterRoomView ? roomGoal() : cityGoal();
}

// "+10 Levels", Bonus and 2x Income each play an advert first.
bool playsAdvert(const GameObject& button) {
    const std::string& name = button.name();
    return name == "reklamUpgradeButton" || name == "rewardAdButton" || name == "reklamKatlaButton";
}

// The parcel's sign (tagged "Buy1" while for sale) and the room's wheel signs tabelaN.
bool signWithinReach(const SceneObject& entry) {
    const GameObject& sign = *entry.object;
    if (sign.tag() == names::kSignForSaleTag) return signAffordable();
    const int slot = names::familyMember(sign.name(), names::kSaleSignPrefix);
    return slot >= 1 && slot <= kWheelSlotCount && GameData::Coins >= wheelSlot(slot).wheelPrice;
}

// ---- the coin counter and the tap boost ---------------------------------------------------

// The offline box's credit is in the balance from the launch on; the player sees it arrive
// when they collect it.
double unshownCredit(const Engine& engine) {
    const GameObject* collect = engine.find(names::kCollectButton);
    return collect && collect->activeInHierarchy() ? GameData::Offlinegelir : 0.0;
}

bool boostRunning() {
    // The boost is remembered in the store while it runs (see TapTapTap::coinKatla).
    KeyValueStore* store = GameData::attachedStore();
    return store && store->getFloat(TapTapTap::kBoostKey, 0.0f) != 0.0f;
}

std::string boostFactor() {
    char text[16];
    std::snprintf(text, sizeof text, "x%g", static_cast<double>(GameData::Tapkatla));
    std::string shown = text;
    if (amountDecimalMark() != ".")
        if (size_t dot = shown.find('.'); dot != std::string::npos)
            shown.replace(dot, 1, amountDecimalMark());
    return shown;
}

}  // namespace

runtime::Prompts prompts() {
    runtime::Prompts p;
    p.affordable = affordable;
    p.signAffordable = signWithinReach;
    p.nextGoal = nextGoal;
    p.playsAdvert = playsAdvert;
    return p;
}

runtime::CoinCounter coinCounter() {
    runtime::CoinCounter c;
    c.label = names::kCoinCounter;
    c.balance = [] { return static_cast<double>(GameData::Coins); };
    c.risePerSecond = [] { return static_cast<double>(GameData::Coinartis); };
    c.text = [](double amount) { return coinsText(static_cast<float>(amount)); };
    c.unshownCredit = unshownCredit;
    return c;
}

runtime::TapBoost tapBoost() {
    runtime::TapBoost b;
    b.makesCoins = [](const GameObject& tapped) {
        return tapped.getComponent<TapTapTap>() != nullptr;
    };
    b.running = boostRunning;
    b.factor = boostFactor;
    b.rateLabels = {std::string(names::kCoinRate), std::string(names::kPowerRate)};
    return b;
}

}  // namespace spinville::look
