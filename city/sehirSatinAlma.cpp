#include "city/sehirSatinAlma.h"

#include "city/SehirScriptler.h"
#include "platform/core/Engine.h"
#include "state/BuildingTable.h"
#include "state/Counters.h"
#include "state/GameData.h"

namespace spinville {

namespace {
// The number of the parcel paid for and not yet counted in Parsel; 0 when none is.
constexpr std::string_view kPaidParcelKey = "OdenenParsel";
}  // namespace

void sehirSatinAlma::onTap() {
    if (engine().pointerOverUi().raycastHitsUi()) return;
    SehirScriptler& city = *sehirscriptler;
    if (city.arkaPlan != 0) return;
    if (gameObject().tag() != "Buy1") return;
    // Until the last purchase is counted, the next sign would sell the same parcel again.
    if (city.parcelCountPending) return;
    if (!(GameData::Coins >= GameData::Binafiyat)) return;

    city.ses->playOneShot(city.build, 1.0f);
    const int32_t p = GameData::Parsel;
    if (p < 0 || p >= kBuildingCount) return;

    city.binalar[p]->setActive(true);
    city.konfetiler[p]->setActive(true);
    city.buys[p]->setActive(false);
    if (p + 1 < kBuildingCount) city.buys[p + 1]->setActive(true);
    // Recorded before the payment, so that a game ending before the count comes keeps the
    // parcel it paid for (see countPaidParcel).
    engine().store().setInt(kPaidParcelKey, p + 1);
    GameData::Coins = GameData::Coins - GameData::Binafiyat;
    invoke("tiklandiktanSonra", 0.1f);
    city.parcelCountPending = true;
    GameData::Binafiyat =
        p + 1 < kBuildingCount ? building(p + 2).parcelPrice : kPriceAfterLastParcel;
}

void sehirSatinAlma::tiklandiktanSonra() {
    GameData::Parsel = saturatingAdd(GameData::Parsel, 1);
    engine().store().setInt(kPaidParcelKey, 0);
    sehirscriptler->parcelCountPending = false;
}

void sehirSatinAlma::countPaidParcel(KeyValueStore& store) {
    if (!store.hasKey(kPaidParcelKey)) return;
    const int32_t paid = store.getInt(kPaidParcelKey, 0);
    if (paid > GameData::Parsel) GameData::Parsel = paid;
    if (paid != 0) store.setInt(kPaidParcelKey, 0);
}

}  // namespace spinville
