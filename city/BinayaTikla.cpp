/*
 * Turns a tap on a building into the city's selection: the object's tag gives number n, which goes
 * into Parselsecili, where SehirScriptler's update, arrows and UpgradeBina pick it up.
 */
#include "city/BinayaTikla.h"

#include "city/SehirScriptler.h"
#include "platform/core/Engine.h"
#include "state/BuildingTable.h"
#include "state/GameData.h"
#include "state/Tutorial.h"

namespace spinville {

void BinayaTikla::onTap() {
    if (engine().pointerOverUi().raycastHitsUi()) return;
    SehirScriptler& city = *sehirscriptler;
    if (city.arkaPlan != 0) return;  // the panel is open: buildings behind it take no taps

    int n = 0;
    for (int k = 1; k <= kBuildingCount && n == 0; ++k)
        if (gameObject().tag() == buildingTag(k)) n = k;

    if (n != 0) {
        if (n == 1 && GameData::Ogretici == tutorial::kBuyFirstParcel) {
            city.hint(tutorial::kBuyFirstParcel)->setActive(false);
            city.hint(tutorial::kUpgradeFirstFarm)->setActive(true);
            GameData::Ogretici = tutorial::kUpgradeFirstFarm;
        }
        city.binaUpgrade->setActive(true);
        invoke("arkaTikla", 0.01f);
        GameData::Parselsecili = n;
        // Building numbers start at 1 and the array at 0: building 3 shows imgs[2].
        city.imgs[n - 1]->setActive(true);
        // Also sets the opening price of an unopened building, which update then compares with
        // Power.
        city.fillPanel(n);
    }
    city.arkaPlan = 1;
}

void BinayaTikla::arkaTikla() {
    sehirscriptler->arkaTikla->setActive(true);
    sehirscriptler->xButton->setActive(true);
}

}  // namespace spinville
