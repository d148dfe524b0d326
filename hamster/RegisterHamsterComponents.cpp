/*
 * Tells the registry how scene data reaches the hamster room's components: which names stand for
 * which members, and which methods can be called by name. Numbered fields are generated in loops,
 * with accessors that map a name to its place in an array. The handler names matter at run time
 * too, since the components schedule some of their own methods by the same strings, so such a name
 * must be changed in both places.
 */
#include <string>

#include "city/SehirScriptler.h"
#include "hamster/CarkSatinAl.h"
#include "hamster/CarkaTikla.h"
#include "hamster/RegisterHamsterComponents.h"
#include "hamster/TapTapTap.h"
#include "hamster/Upgradeler.h"
#include "offline/OfflineDeneme.h"
#include "platform/core/ComponentRegistry.h"
#include "state/WheelSlots.h"

namespace spinville {

namespace {

std::string numbered(const char* stem, int a) {
    return stem + std::to_string(a);
}
// The two numbers are joined without a separator, and the names stay distinct because the first is
// a single digit from 1 to 3: cark110 can only be tier 1, slot 10.
std::string numbered(const char* stem, int a, int b) {
    return stem + std::to_string(a) + std::to_string(b);
}

void registerUpgradeler(ComponentRegistry& registry) {
    auto type = registry.add<Upgradeler>("Upgradeler");
    type.field("sehirscriptler", &Upgradeler::sehirscriptler)
        .field("OfflineDeneme", &Upgradeler::OfflineDeneme)
        .field("hamsterSayfa", &Upgradeler::hamsterSayfa)
        .field("carkgelistir", &Upgradeler::carkgelistir)
        .field("hamsterBuy", &Upgradeler::hamsterBuy)
        .field("hamsterSatinal", &Upgradeler::hamsterSatinal)
        .field("carkGelistir", &Upgradeler::carkGelistir);
    // cark11, cark21, cark31, cark12 ... cark310: tier digit, then slot number.
    for (int slot = 1; slot <= kWheelSlotCount; ++slot)
        for (int tier = 1; tier <= kMaxWheelTier; ++tier)
            type.field(numbered("cark", tier, slot).c_str(),
                       [slot, tier](Upgradeler& u) -> GameObject*& {
                           // Returns a reference to the pointer, so that the member itself can be
                           // assigned through it. cark23 is tier 2 of slot 3 and lands in
                           // wheels[2][1]; the indices are captured by value, so each accessor
                           // keeps its own.
                           return u.wheels[slot - 1][tier - 1];
                       });
    // Names count from 1 and the array from 0: tabela1 fills tabela[0].
    for (int slot = 1; slot <= kWheelSlotCount; ++slot)
        type.field(numbered("tabela", slot).c_str(),
                   [slot](Upgradeler& u) -> GameObject*& { return u.tabela[slot - 1]; });
    // hamster21, hamster31, hamster22 ... hamster310, then hamster11 ...
    // hamster110.
    auto hamsterField = [&type](int n, int slot) {
        type.field(numbered("hamster", n, slot).c_str(), [slot, n](Upgradeler& u) -> GameObject*& {
            // hamster310 is the third hamster of slot 10 and lands in hamsters[9][2].
            return u.hamsters[slot - 1][n - 1];
        });
    };
    for (int slot = 1; slot <= kWheelSlotCount; ++slot) {
        hamsterField(2, slot);
        hamsterField(3, slot);
    }
    for (int slot = 1; slot <= kWheelSlotCount; ++slot) hamsterField(1, slot);
    // atLeast applies to the field named just before it. Upgradeler indexes carkefekt by slot
    // without checking its size, so ten entries are needed. OnlineArtis must stay a handler,
    // because Upgradeler::start schedules it by that name.
    type.field("carkUpgradeFiyat", &Upgradeler::carkUpgradeFiyat)
        .field("carkUpgradeLevel", &Upgradeler::carkUpgradeLevel)
        .field("hamsterfiyattext", &Upgradeler::hamsterfiyattext)
        .field("coinArtisMiktari", &Upgradeler::coinArtisMiktari)
        .field("powerArtisMiktari", &Upgradeler::powerArtisMiktari)
        .field("taptaptime", &Upgradeler::taptaptime)
        .field("timeElapsed", &Upgradeler::timeElapsed)
        .field("timeElapsed1", &Upgradeler::timeElapsed1)
        .field("carkanim", &Upgradeler::carkanim)
        .field("carkefekt", &Upgradeler::carkefekt)
        .atLeast(10)  // one effect per wheel slot
        .field("ses", &Upgradeler::ses)
        .field("carkses", &Upgradeler::carkses)
        .field("hamsteral", &Upgradeler::hamsteral)
        .field("carksatinal", &Upgradeler::carksatinal)
        .handler("OnlineArtis", &Upgradeler::OnlineArtis)
        .handler("canvasac", &Upgradeler::canvasac)
        .handler("HamsterSatinAl", &Upgradeler::HamsterSatinAl)
        .handler("CarkGelistir", &Upgradeler::CarkGelistir)
        .handler("CarkSatinAlButton", &Upgradeler::CarkSatinAlButton);
}

void registerTapTapTap(ComponentRegistry& registry) {
    // onTap schedules coinAzalt and ogretici by these handler names, and a boost ends through
    // coinAzalt. positions needs an entry because onTap picks one at random from 0 up to its size.
    registry.add<TapTapTap>("TapTapTap")
        .field("efekt", &TapTapTap::efekt)
        .field("upgradeler", &TapTapTap::upgradeler)
        .field("OfflineDeneme", &TapTapTap::OfflineDeneme)
        .field("sehirscriptler", &TapTapTap::sehirscriptler)
        .field("coin", &TapTapTap::coin)
        .field("positions", &TapTapTap::positions)
        .atLeast(1)  // a tap moves the coin burst to one of them
        .handler("coinKatla", &TapTapTap::coinKatla)
        .handler("coinAzalt", &TapTapTap::coinAzalt)
        .handler("ogretici", &TapTapTap::ogretici);
}

void registerCarkaTikla(ComponentRegistry& registry) {
    auto type = registry.add<CarkaTikla>("CarkaTikla");
    type.field("Upgradeler", &CarkaTikla::Upgradeler)
        .field("CarkBuyButton", &CarkaTikla::CarkBuyButton)
        .field("kamera", &CarkaTikla::kamera)
        .field("upgradeler", &CarkaTikla::upgradeler)
        .field("peynirler", &CarkaTikla::peynirler);
    // peynir10 first, then peynir1 ... peynir9.
    for (int slot : {10, 1, 2, 3, 4, 5, 6, 7, 8, 9})
        type.field(numbered("peynir", slot).c_str(),
                   [slot](CarkaTikla& c) -> GameObject*& { return c.peynir[slot - 1]; });
    // glideCameraSideways invokes boolkapat by this name on whichever component was tapped, so
    // CarkSatinAl registers a handler of the same name.
    type.handler("boolkapat", &CarkaTikla::boolkapat);
}

void registerCarkSatinAl(ComponentRegistry& registry) {
    registry.add<CarkSatinAl>("CarkSatinAl")
        .field("sehirscriptler", &CarkSatinAl::sehirscriptler)
        .field("CarkBuy", &CarkSatinAl::CarkBuy)
        .field("CarkBuyButton", &CarkSatinAl::CarkBuyButton)
        .field("upgradeler", &CarkSatinAl::upgradeler)
        .field("Fiyattext", &CarkSatinAl::Fiyattext)
        .field("Hamsterlimittext", &CarkSatinAl::Hamsterlimittext)
        .field("kamera", &CarkSatinAl::kamera)
        .field("peynirler", &CarkSatinAl::peynirler)
        .handler("boolkapat", &CarkSatinAl::boolkapat);
}

}  // namespace

void registerHamsterComponents(ComponentRegistry& registry) {
    // CarkSatinAl first: Upgradeler's field carksatinal names its type.
    registerCarkSatinAl(registry);
    registerUpgradeler(registry);
    registerTapTapTap(registry);
    registerCarkaTikla(registry);
}

}  // namespace spinville
