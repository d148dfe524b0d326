/*
 * Translates GameData into what the city shows and turns panel buttons into changes of GameData.
 * Parselsecili links the steps: a building tap or an arrow sets it, fillPanel writes the name,
 * level and income, update refreshes price and buttons, and UpgradeBina spends on that building.
 * Level 0 means unopened and is paid for in Power; from level 1 on, Coins pay. awake has to run
 * before start, since the restore reads the parcel count that awake may raise. The tap components
 * share the arkaPlan flag, which a deferred call clears after a panel closes.
 */
#include "city/SehirScriptler.h"

#include "city/sehirSatinAlma.h"
#include "display/AmountFormat.h"
#include "platform/core/Engine.h"
#include "state/Counters.h"
#include "state/GameData.h"

namespace spinville {

namespace {

// An element of a scene-supplied array, or null when the scene gave too few.
GameObject* element(const std::vector<GameObject*>& objects, int index) {
    if (index < 0 || index >= static_cast<int>(objects.size())) return nullptr;
    return objects[index];
}

bool isBuilding(int n) {
    return n >= 1 && n <= kBuildingCount;
}

}  // namespace

// ---- restore ----------------------------------------------------------------------------

void SehirScriptler::awake() {
    // Before anything reads the parcel count: a parcel paid for in a game that ended before
    // it was counted is counted now.
    sehirSatinAlma::countPaidParcel(engine().store());
}

void SehirScriptler::start() {
    arkaPlan = 0;
    if (GameData::Ogretici == tutorial::kBuyFirstParcel) show(hint(tutorial::kBuyFirstParcel));
    GameData::Parselsecili = 0;
    const int32_t parsel = GameData::Parsel;
    // The ascending order matters: pass k shows the sign of parcel k + 1, and the next pass hides
    // it again if that parcel is owned too. With Parsel 3, buys[3] is the sign left showing;
    // counting down would leave the signs of parcels 2 and 3 showing as well.
    for (int k = 1; k <= kBuildingCount; ++k) {
        if (parsel >= k) {
            show(binalar[k - 1]);
            hide(buys[k - 1]);
            if (k < kBuildingCount) show(buys[k]);
        }
    }
    // The look depends on the level, not on the parcel count: an owned building at level 0 does
    // not get it.
    for (int n = 1; n <= kBuildingCount; ++n)
        if (GameData::buildingLevel(n) >= 1) applyOpenedLook(n);
}

// ---- the opened look ------------------------------------------------------------------

const Material* SehirScriptler::material(OpenedMaterial m) const {
    switch (m) {
        case OpenedMaterial::Yeni:
            return yenimaterial;
        case OpenedMaterial::Isik:
            return isik;
        case OpenedMaterial::Isik2:
            return isik2;
        case OpenedMaterial::Plus:
            return plus;
    }
    return yenimaterial;
}

void SehirScriptler::setMaterials(const BuildingRow& row) {
    // Each part's list is read once, changed in every slot the row names for that part (the
    // changes of one part stand together in the row) and assigned back once.
    const auto& changes = row.changes;
    // A negative part ends the list before the array does. With parts 4, 4, 7, -1 the first pass
    // handles both slots of part 4 and leaves i at 2, the second handles part 7, and -1 ends the
    // loop.
    for (size_t i = 0; i < changes.size() && changes[i].part >= 0;) {
        Renderer* renderer = parseller[changes[i].part];
        std::vector<const Material*> materials = renderer->materials;
        size_t j = i;
        for (; j < changes.size() && changes[j].part == changes[i].part; ++j) {
            // The scene supplies every slot the table names; a missing one is left alone.
            if (changes[j].slot < static_cast<int>(materials.size()))
                materials[changes[j].slot] = material(changes[j].material);
        }
        renderer->materials = std::move(materials);
        i = j;
    }
}

void SehirScriptler::applyOpenedLook(int n) {
    const BuildingRow& row = building(n);
    setMaterials(row);
    if (row.smoke >= 0)
        if (GameObject* smoke = element(dumans, row.smoke)) show(smoke);
    if (GameObject* people = element(humans, n - 1)) show(people);
    if (row.animator)
        if (Animator* animator = binalar[n - 1]->animator()) animator->enabled = true;
}

// ---- panel refresh ----------------------------------------------------------------------

void SehirScriptler::update() {
    const int n = GameData::Parselsecili;
    if (!isBuilding(n)) return;
    const int32_t level = GameData::buildingLevel(n);
    if (level >= 1) {
        reklamUpgradeButton->interactable = true;
        hide(elektrikler);
        binaFiyat->text = FormatBinaFiyat(n);
    }
    const float coins = GameData::Coins;
    const float price = GameData::buildingPrice(n);
    if (coins >= price) upgradeButton->interactable = true;
    if (coins < price) upgradeButton->interactable = false;
    // Has to follow the coin test, because it overrides what Coins decided. With Coins 9, price 4,
    // Power 1 and opening price 2, the button is first enabled, then disabled.
    if (level == 0) {
        reklamUpgradeButton->interactable = false;
        show(elektrikler);
        binaFiyat->text = FormatNumberAcma();
        const float power = GameData::Power;
        const float opening = GameData::Acmafiyati;
        if (power >= opening) upgradeButton->interactable = true;
        if (power < opening) upgradeButton->interactable = false;
    }
}

void SehirScriptler::fillPanel(int n) {
    binaIsmi->text = buildingName(n);
    const int32_t level = GameData::buildingLevel(n);
    binaLevel->text = "Level " + std::to_string(level);
    binaArtis->text = "Income: " + FormatBinaGelir(n);
    // update and UpgradeBina read this shared price only at level 0, so code that changes the
    // selection has to call this method to replace the previous building's price.
    if (level == 0) GameData::Acmafiyati = building(n).openingPrice;
}

// ---- opening and upgrade ----------------------------------------------------------------

void SehirScriptler::UpgradeBina() {
    const int n = GameData::Parselsecili;
    if (!isBuilding(n)) return;
    const BuildingRow& row = building(n);
    auto& level = GameData::buildingLevel(n);
    auto& income = GameData::buildingIncome(n);
    auto& price = GameData::buildingPrice(n);
    const float step = row.incomeStep;

    // The upgrade test stands before the opening test so that one press does one thing: opening
    // raises the level to 1 when this test is already past. In the other order a press could open
    // the building and upgrade it at once.
    if (level >= 1 && GameData::Coins >= price) {
        // Leaving this step also lets upgradeSayfaKapat close the panel, which it refuses until
        // then.
        if (n == 1 && GameData::Ogretici == tutorial::kUpgradeFirstFarm) {
            hide(hint(tutorial::kUpgradeFirstFarm));
            show(hint(tutorial::kEnterHamsterRoom));
            GameData::Ogretici = tutorial::kEnterHamsterRoom;
        }
        if (!ses->isPlaying()) ses->playOneShot(upgrade, 1.0f);
        income = income + step;
        // The total rate grows by the step times the multiplier, the building's income by the bare
        // step: with Katlandihazir 2 and step 0.5, Coinartis gains 1.0 and income 0.5.
        GameData::Coinartis =
            GameData::Coinartis + static_cast<float>(GameData::Katlandihazir) * step;
        // Charged before the price rises: 25 coins at price 10 leave 15, and the next upgrade
        // costs 11.
        GameData::Coins = GameData::Coins - price;
        level = saturatingAdd(level, 1);
        price = price + price / 10.0f;
    }
    if (level == 0 && GameData::Power >= GameData::Acmafiyati) {
        applyOpenedLook(n);
        ses->playOneShot(salter, 1.0f);
        GameData::Power = GameData::Power - GameData::Acmafiyati;
        income = income + step;
        GameData::Coinartis =
            GameData::Coinartis + static_cast<float>(GameData::Katlandihazir) * step;
        level = saturatingAdd(level, 1);
        price = row.parcelPrice;
    }
    binaLevel->text = "Level " + std::to_string(static_cast<int32_t>(level));
    binaArtis->text = "Income: " + FormatBinaGelir(n);
}

// ---- arrows -----------------------------------------------------------------------------

void SehirScriptler::SagOk() {
    // Counts down so that one press moves one building: from 3 with Parsel 5 it selects 4 and goes
    // on to test 2. Counting up would find 4 selected next and run on to 5.
    for (int n = kBuildingCount - 1; n >= 1; --n) {
        if (GameData::Parselsecili == n && GameData::Parsel >= n + 1) {
            GameData::Parselsecili = n + 1;
            show(imgs[n]);
            hide(imgs[n - 1]);
            fillPanel(n + 1);
        }
    }
}

void SehirScriptler::SolOk() {
    // Counts up for the same reason: after moving from 4 to 3, the next test is for 5.
    for (int n = 2; n <= kBuildingCount; ++n) {
        if (GameData::Parselsecili == n && GameData::Parsel >= n - 1) {
            GameData::Parselsecili = n - 1;
            show(imgs[n - 2]);
            hide(imgs[n - 1]);
            fillPanel(n - 1);
        }
    }
}

// ---- panels and the background flag -------------------------------------------------------

void SehirScriptler::upgradeSayfaKapat() {
    if (GameData::Ogretici == tutorial::kUpgradeFirstFarm)
        return;  // the first upgrade is still to be made
    hide(binaUpgrade);
    hide(arkaTikla);
    hide(xButton);
    for (GameObject* img : imgs) hide(img);
    invoke("arkatiklanir", 0.1f);
}

void SehirScriptler::direkSayfaKapat() {
    hide(direkUpgrade);
    hide(direkarkaTikla);
    hide(direkxButton);
    invoke("arkatiklanir", 0.1f);
}

void SehirScriptler::reklamlarSayfaKapat() {
    hide(reklamlars);
    hide(reklamlarsArkaTikla);
    hide(reklamlarsxButton);
    invoke("arkatiklanir", 0.1f);
}

void SehirScriptler::reklamlarButton() {
    if (arkaPlan != 0) return;
    show(reklamlars);
    invoke("arkaTiklaReklam", 0.01f);
}

void SehirScriptler::arkatiklanir() {
    arkaPlan = 0;
}

void SehirScriptler::arkaTiklaReklam() {
    show(reklamlarsArkaTikla);
    show(reklamlarsxButton);
}

// ---- amount texts -------------------------------------------------------------------------

std::string SehirScriptler::FormatBinaGelir(int n) const {
    // Subtracting the default makes an income still at its default read 0/s; income 0.75 with
    // default 0.25 gives 0.5, shown as 500M/s.
    return formatAmount(GameData::buildingIncome(n), GameData::buildingIncomeDefault(n),
                        Ladder::Full, true);
}

std::string SehirScriptler::FormatBinaFiyat(int n) const {
    return formatAmount(GameData::buildingPrice(n), 0.0f, Ladder::Full, false);
}

std::string SehirScriptler::FormatNumberAcma() const {
    return formatAmount(GameData::Acmafiyati, 0.0f, Ladder::Short, false);
}

std::string SehirScriptler::FormatNumberTap() const {
    return formatAmount(GameData::Tapfiyat, 0.0f, Ladder::Short, false);
}

}  // namespace spinville
