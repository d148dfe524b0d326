/*
 * Turns a tap on a wheel into the current selection. onTap resolves the object's tag to a slot and
 * tier, and select writes the matching code and prices to GameData, where Upgradeler reads them
 * each frame for its buttons and again on a purchase. Camera movement runs separately in update,
 * from the tap until boolkapat clears the flag.
 */
#include "hamster/CarkaTikla.h"

#include "hamster/SideGlide.h"
#include "hamster/Upgradeler.h"
#include "platform/core/Engine.h"
#include "state/GameData.h"
#include "state/WheelSlots.h"

namespace spinville {

namespace {

// The tags in the order they are tested: tier 1 and 2 slot by slot (slot 10
// last), then tier 3.
struct WheelTagTest {
    int slot;
    int tier;
};
// Ten slots with two tiers, then ten with the third, fill the 30 entries exactly. Since the table
// is built at compile time, a larger kWheelSlotCount would fail to compile rather than write past
// the end.
constexpr std::array<WheelTagTest, 30> kTagTestOrder = [] {
    std::array<WheelTagTest, 30> order{};
    size_t i = 0;
    for (int slot = 1; slot <= kWheelSlotCount; ++slot)
        for (int tier = 1; tier <= 2; ++tier) order[i++] = {slot, tier};
    for (int slot = 1; slot <= kWheelSlotCount; ++slot) order[i++] = {slot, 3};
    return order;
}();

}  // namespace

bool CarkaTikla::IsPointerOverUIObject() const {
    return engine().pointerOverUi().raycastHitsUi();
}

void CarkaTikla::onTap() {
    if (IsPointerOverUIObject()) return;
    if (GameData::Sehirgecis != kHamsterRoomView) return;
    const Quat markerRotation = quatFromEuler(kMarkerRotation);
    for (GameObject* marker : peynir) marker->transform().setRotation(markerRotation);
    peynirler->setActive(true);
    upgradeler->carkgelistir->setActive(true);
    hareketetcekmi = true;
    const std::string& tag = gameObject().tag();
    for (const auto& [slot, tier] : kTagTestOrder)
        if (tag == wheelTag(slot, tier)) select(slot, tier);
}

void CarkaTikla::select(int slot, int tier) {
    const WheelSlot& row = wheelSlot(slot);
    CarkBuyButton->setActive(false);
    Upgradeler->setActive(true);
    GameData::Carksecili = selectionCode(slot, tier);
    // Tier 3 sets no upgrade price: Price2 keeps its earlier value, and Upgradeler turns the
    // upgrade button off by the selection code instead.
    if (tier == 1) GameData::Price2 = row.upgradePriceTier1;
    if (tier == 2) GameData::Price2 = row.upgradePriceTier2;
    GameData::Upgradelevel2 = tier;
    for (int other = 1; other <= kWheelSlotCount; ++other)
        peynir[other - 1]->setActive(other == slot);
    peynir[slot - 1]->transform().setPosition(row.markerPosition);

    GameObject* hamsterSection = upgradeler->hamsterBuy;
    const int32_t count = GameData::wheelHamsters(slot);
    if (tier == 1) hamsterSection->setActive(false);
    if (tier == 2) {
        GameData::Hamsterfiyat = row.hamsterPrice;
        if (count <= 1) hamsterSection->setActive(true);
        if (count == 2) hamsterSection->setActive(false);
    }
    if (tier == 3) {
        // The third hamster has its own price, so a tier-3 wheel with one hamster is quoted
        // hamsterPrice and, once it has two, thirdHamsterPrice.
        if (count == 1) GameData::Hamsterfiyat = row.hamsterPrice;
        if (count == 2) GameData::Hamsterfiyat = row.thirdHamsterPrice;
        if (count <= 2) hamsterSection->setActive(true);
        if (count == 3) hamsterSection->setActive(false);
    }
}

void CarkaTikla::update() {
    if (!hareketetcekmi) return;
    glideCameraSideways(*this, *kamera);
}

void CarkaTikla::boolkapat() {
    hareketetcekmi = false;
}

}  // namespace spinville
