/*
 * Turns a tap on a platform into an offer for its wheel. The tap is accepted only in the hamster
 * room and only on the slot after the last one sold; it then puts the price in
 * GameData::Carkfiyat, from which Upgradeler::CarkSatinAlButton later finds the slot to sell. The
 * same tap sets a flag that lets update move the camera each frame until boolkapat clears it.
 */
#include "hamster/CarkSatinAl.h"

#include "city/SehirScriptler.h"
#include "display/AmountFormat.h"
#include "hamster/SideGlide.h"
#include "platform/core/Engine.h"
#include "state/GameData.h"
#include "state/Tutorial.h"
#include "state/WheelSlots.h"

namespace spinville {

bool CarkSatinAl::IsPointerOverUIObject() const {
    return engine().pointerOverUi().raycastHitsUi();
}

void CarkSatinAl::onTap() {
    if (IsPointerOverUIObject()) return;
    if (GameData::Sehirgecis != kHamsterRoomView) return;
    peynirler->setActive(false);
    const std::string& tag = gameObject().tag();
    if (tag == platformTag(1) && GameData::Carksatildi == 0) {
        if (GameData::Ogretici == tutorial::kTapFirstPlatform) {
            sehirscriptler->hint(tutorial::kTapFirstPlatform)->setActive(false);
            sehirscriptler->hint(tutorial::kBuyFirstWheel)->setActive(true);
            GameData::Ogretici = tutorial::kBuyFirstWheel;
        }
        offerPurchase(wheelSlot(1).wheelPrice);
    }
    // Platforms are sold strictly in order: with three sold, only a tap on the platform tagged for
    // slot 4 makes an offer.
    for (int slot = 2; slot <= kWheelSlotCount; ++slot)
        if (tag == platformTag(slot) && GameData::Carksatildi == slot - 1)
            offerPurchase(wheelSlot(slot).wheelPrice);
}

void CarkSatinAl::offerPurchase(float price) {
    hareketetcekmi = true;
    CarkBuyButton->setActive(true);
    upgradeler->setActive(false);
    // Set before the label and the affordability test, which both read the price back from here.
    GameData::Carkfiyat = price;
    Fiyattext->text = FormatNumberCarkFiyat();
    const float coins = GameData::Coins;
    const float wheelPrice = GameData::Carkfiyat;
    if (coins >= wheelPrice) CarkBuy->interactable = true;
    if (coins < wheelPrice) CarkBuy->interactable = false;
}

void CarkSatinAl::update() {
    if (!hareketetcekmi) return;
    glideCameraSideways(*this, *kamera);
}

void CarkSatinAl::boolkapat() {
    hareketetcekmi = false;
}

std::string CarkSatinAl::FormatNumberCarkFiyat() const {
    return formatAmount(GameData::Carkfiyat, 0.0f, Ladder::Full, false);
}

}  // namespace spinville
