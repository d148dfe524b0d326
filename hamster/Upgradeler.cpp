/*
 * Runs the hamster room's income and its wheel panel. At creation it takes a leftover boost out of
 * the stored rates; at start it shows the wheels, hamsters and signs that GameData records and
 * starts the repeating income tick. Each frame then refreshes texts and buttons from GameData.
 * Purchases act on what a tap left there: CarkaTikla sets the selection code and prices,
 * CarkSatinAl the price of an offered wheel. TapTapTap shares the three clocks and zeroes them to
 * restart the wheels' slowdown.
 */
#include "hamster/Upgradeler.h"

#include <array>

#include "city/SehirScriptler.h"
#include "display/AmountFormat.h"
#include "hamster/CarkSatinAl.h"
#include "hamster/HamsterButtonRules.h"
#include "hamster/TapTapTap.h"
#include "offline/OfflineDeneme.h"
#include "platform/core/Engine.h"
#include "state/Counters.h"
#include "state/GameData.h"
#include "state/Tutorial.h"
#include "state/WheelSlots.h"

namespace spinville {

namespace {

// The period and kTicksPerSecond must agree, 0.2 s times 5 being one second: a rate of 10 then
// adds 2 a tick and 10 a second.
constexpr float kTickPeriod = 0.2f;
constexpr float kFirstTickDelay = 0.01f;
constexpr float kTicksPerSecond = 5.0f;
// Equal to the speed TapTapTap::onTap gives the wheels, as the slowdown starts from it.
constexpr float kBoostedSpeed = 2.0f;
constexpr float kBoostHoldSeconds = 1.0f;
constexpr float kEaseSeconds = 3.0f;
// Codes above this name a tier-3 wheel, which has no upgrade.
constexpr int32_t kLastUpgradableCode = 29;

}  // namespace

// ---- start-up
// ---------------------------------------------------------------------------

void Upgradeler::awake() {
    // A boost cut short by the end of the last process left its factor in the stored rates.
    // It is taken out here, at creation: before any component starts, and before the offline
    // credit reads the coin rate (its component is created later in scene order).
    TapTapTap::undoUnfinishedBoost(engine().store());
}

void Upgradeler::start() {
    if (GameData::First == 0) setWheelSpeed(0);
    OfflineDeneme->goldText->text = FormatNumber();
    OfflineDeneme->powerText->text = FormatNumberPower();
    invokeRepeating("OnlineArtis", kFirstTickDelay, kTickPeriod);
    restoreSigns();
    restoreWheels();
    restoreHamsters();
}

// With three sold, tabela[3], the sign of slot 4, is shown. With none sold both tests fail and the
// signs stay as the scene has them.
void Upgradeler::restoreSigns() {
    const int32_t sold = GameData::Carksatildi;
    // The sign stands on the next slot on offer; none once all ten are sold.
    for (int k = 1; k < kWheelSlotCount; ++k)
        if (sold == k) show(tabela[k]);
    if (sold > 0) hide(tabela[0]);
}

void Upgradeler::restoreWheels() {
    for (int slot = 1; slot <= kWheelSlotCount; ++slot) {
        auto& wheel = wheels[slot - 1];
        switch (static_cast<int32_t>(GameData::wheelTier(slot))) {
            case 1:
                show(wheel[0]);
                hide(wheel[1]);
                hide(wheel[2]);
                show(hamsters[slot - 1][0]);
                break;
            case 2:
                show(wheel[1]);
                hide(wheel[0]);
                hide(wheel[2]);
                break;
            case 3:
                show(wheel[2]);
                hide(wheel[1]);
                hide(wheel[0]);
                break;
            // A tier outside 1 to 3 leaves the slot's objects as the scene has them.
            default:
                break;
        }
    }
}

void Upgradeler::restoreHamsters() {
    for (int slot = 1; slot <= kWheelSlotCount; ++slot) {
        const int32_t count = GameData::wheelHamsters(slot);
        // Counts outside 1 to 3 are skipped, which also keeps the loop below inside the slot's
        // three hamster entries.
        if (count < 1 || count > kMaxWheelTier) continue;
        for (int n = 0; n < count; ++n) show(hamsters[slot - 1][n]);
    }
}

// ---- income tick
// ------------------------------------------------------------------------

void Upgradeler::OnlineArtis() {
    GameData::Coins = GameData::Coins + GameData::Coinartis / kTicksPerSecond;
    GameData::Power = GameData::Power + GameData::Powerartis / kTicksPerSecond;
    OfflineDeneme->goldText->text = FormatNumber();
    OfflineDeneme->powerText->text = FormatNumberPower();
}

void Upgradeler::canvasac() {
    show(hamsterSayfa);
}

// ---- per-frame refresh
// ------------------------------------------------------------------

void Upgradeler::update() {
    easeWheelSpeed();
    // A reset the store refused leaves the game as it was, its income running.
    if (engine().input().keyUp(Key::Delete) && GameData::resetStoredSettings(engine().log()))
        cancelInvoke("OnlineArtis");
    coinArtisMiktari->text = FormatCoinArtis();
    powerArtisMiktari->text = FormatPowerArtis();
    refreshHamsterButton();
    const float coins = GameData::Coins;
    // Only ever turns the button off, as coins may be spent elsewhere while the offer is open.
    // CarkSatinAl::offerPurchase is where it is turned on.
    if (coins < GameData::Carkfiyat) carksatinal->CarkBuy->interactable = false;
    refreshUpgradeSection();
    hamsterfiyattext->text = FormatNumberHamsterFiyat();
    OfflineDeneme->hamsterSayisitext->text =
        std::to_string(GameData::HamsterSayisi) + "/" + std::to_string(GameData::Hamsterlimit);
}

void Upgradeler::easeWheelSpeed() {
    taptaptime += engine().deltaTime();
    // Before the first visit of the room the wheels come to rest at 0, afterwards
    // at 1.
    const int32_t first = GameData::First;
    if (first == 1) easeToward(timeElapsed1, 1.0f);
    if (first == 0) easeToward(timeElapsed, 0.0f);
}

void Upgradeler::easeToward(float& clock, float restingSpeed) {
    // taptaptime holds the boosted speed for the first second after a tap. clock has been running
    // since the tap as well, so easing starts a third of the way: toward 1 the speed is about 1.67
    // at one second, 1.33 at two and 1 from three on.
    if (taptaptime >= kBoostHoldSeconds)
        setWheelSpeed(lerpClamped(kBoostedSpeed, restingSpeed, clock / kEaseSeconds));
    clock += engine().deltaTime();
}

void Upgradeler::refreshHamsterButton() {
    const float coins = GameData::Coins;
    const float price = GameData::Hamsterfiyat;
    if (coins >= price) {
        if (GameData::HamsterSayisi < GameData::Hamsterlimit) {
            std::array<int32_t, kWheelSlotCount> counts{};
            for (int slot = 1; slot <= kWheelSlotCount; ++slot)
                counts[slot - 1] = GameData::wheelHamsters(slot);
            if (auto state = hamsterButtonState(GameData::Carksecili, counts))
                hamsterSatinal->interactable = *state;
        }
        if (GameData::HamsterSayisi >= GameData::Hamsterlimit) hamsterSatinal->interactable = false;
    }
    if (coins < price) hamsterSatinal->interactable = false;
}

void Upgradeler::refreshUpgradeSection() {
    carkGelistir->interactable = GameData::Coins >= GameData::Price2;
    // Overrides the price test above: a tier-3 selection leaves Price2 at an earlier value, which
    // the player may well afford.
    if (GameData::Carksecili > kLastUpgradableCode) {
        carkGelistir->interactable = false;
        carkUpgradeFiyat->text = kTopTierText;
        carkUpgradeLevel->text = kTopTierText;
    } else {
        carkUpgradeFiyat->text = FormatNumberPrice();
        carkUpgradeLevel->text = "Lv." + std::to_string(GameData::Upgradelevel2);
    }
}

void Upgradeler::setWheelSpeed(float speed) {
    for (Animator* animator : carkanim) animator->speed = speed;
}

// ---- purchases
// --------------------------------------------------------------------------

void Upgradeler::HamsterSatinAl() {
    if (GameData::HamsterSayisi >= GameData::Hamsterlimit) return;
    // Written as a negated >= so that a NaN amount refuses the purchase, which a plain < would let
    // through.
    if (!(GameData::Coins >= GameData::Hamsterfiyat)) return;
    ses->playOneShot(hamsteral, 1.0f);
    // Stays hidden until a wheel is tapped again; CarkaTikla::select then sets the price for the
    // new count, such as thirdHamsterPrice for the third.
    hide(hamsterBuy);
    // Called only where a slot matches, so a press whose code and count fit no wheel costs
    // nothing.
    auto charge = [] {
        GameData::Coins = GameData::Coins - GameData::Hamsterfiyat;
        GameData::HamsterSayisi = saturatingAdd(GameData::HamsterSayisi, 1);
        GameData::Powerartis = GameData::Powerartis + kHamsterPowerStep;
    };
    const int32_t code = GameData::Carksecili;
    for (int slot = 1; slot <= kWheelSlotCount; ++slot) {
        auto& count = GameData::wheelHamsters(slot);
        auto& hamster = hamsters[slot - 1];
        if (code == selectionCode(slot, 2) && count == 1) {
            hide(hamsterBuy);
            show(hamster[1]);
            count = 2;
            charge();
        }
        if (code == selectionCode(slot, 3)) {
            // A wheel with two takes its third; one with one its second: one hamster
            // a press.
            if (count == 2) {
                show(hamster[2]);
                count = 3;
                charge();
                hide(hamsterBuy);
            }
            // Tested after the count of two: the other way round, a count of 1 would become 2 and
            // then match again, charging twice in one press.
            if (count == 1) {
                show(hamster[1]);
                count = 2;
                charge();
            }
        }
    }
}

void Upgradeler::CarkGelistir() {
    ses->playOneShot(carkses, 1.0f);
    if (!(GameData::Coins >= GameData::Price2)) return;
    GameData::Coins = GameData::Coins - GameData::Price2;
    // The selection code and Price2 still describe the old tier, so the section is hidden until a
    // tap on a wheel selects afresh.
    hide(carkgelistir);
    GameData::Powerartis = GameData::Powerartis + kWheelPowerStep;
    const int32_t code = GameData::Carksecili;
    // Stops below the top tier, as the entry at index tier must exist: slot 4 at tier 2 hides
    // wheels[3][1], shows wheels[3][2] and stores tier 3.
    for (int slot = 1; slot <= kWheelSlotCount; ++slot)
        for (int tier = 1; tier < kMaxWheelTier; ++tier) {
            if (code != selectionCode(slot, tier)) continue;
            carkefekt[slot - 1]->play();
            hide(wheels[slot - 1][tier - 1]);
            show(wheels[slot - 1][tier]);
            GameData::wheelTier(slot) = tier + 1;
            GameData::Hamsterlimit = saturatingAdd(GameData::Hamsterlimit, 1);
        }
}

void Upgradeler::CarkSatinAlButton() {
    if (!(GameData::Coins >= GameData::Carkfiyat)) return;
    ses->playOneShot(carkses, 1.0f);
    GameData::Coins = GameData::Coins - GameData::Carkfiyat;
    // A wheel comes with one hamster, so the count and the limit rise together.
    GameData::HamsterSayisi = saturatingAdd(GameData::HamsterSayisi, 1);
    GameData::Hamsterlimit = saturatingAdd(GameData::Hamsterlimit, 1);
    hide(carksatinal->CarkBuyButton);
    const float price = GameData::Carkfiyat;
    for (int slot = 1; slot <= kWheelSlotCount; ++slot) {
        // The price alone identifies the slot. The exact comparison works because offerPurchase
        // stored the table's own value, and it needs every slot's price to differ, or one purchase
        // would unlock two wheels.
        if (price != wheelSlot(slot).wheelPrice) continue;
        if (slot == 1 && GameData::Ogretici == tutorial::kBuyFirstWheel) {
            hide(sehirscriptler->hint(tutorial::kBuyFirstWheel));
            show(sehirscriptler->hint(tutorial::kBoostWheels));
            GameData::Ogretici = tutorial::kBoostWheels;
        }
        GameData::wheelHamsters(slot) = 1;
        carkefekt[slot - 1]->play();
        show(wheels[slot - 1][0]);
        GameData::Carksatildi = slot;
        GameData::wheelTier(slot) = 1;
        hide(tabela[slot - 1]);
        // tabela counts from 0, so index slot is the next slot's sign; after slot 10 there is
        // none.
        if (slot < kWheelSlotCount) show(tabela[slot]);
        show(hamsters[slot - 1][0]);
        GameData::Powerartis = GameData::Powerartis + kWheelPowerStep;
    }
}

// ---- amount texts
// -----------------------------------------------------------------------

std::string Upgradeler::FormatNumber() const {
    // Coin amounts use the full ladder and power amounts the short one; the last argument is true
    // only for the two rates.
    return formatAmount(GameData::Coins, 0.0f, Ladder::Full, false);
}
std::string Upgradeler::FormatNumberPower() const {
    return formatAmount(GameData::Power, 0.0f, Ladder::Short, false);
}
std::string Upgradeler::FormatCoinArtis() const {
    return formatAmount(GameData::Coinartis, 0.0f, Ladder::Full, true);
}
std::string Upgradeler::FormatPowerArtis() const {
    return formatAmount(GameData::Powerartis, 0.0f, Ladder::Short, true);
}
std::string Upgradeler::FormatNumberPrice() const {
    return formatAmount(GameData::Price2, 0.0f, Ladder::Full, false);
}
std::string Upgradeler::FormatNumberHamsterFiyat() const {
    return formatAmount(GameData::Hamsterfiyat, 0.0f, Ladder::Full, false);
}

}  // namespace spinville
