#pragma once
// The city controller: holds every scene reference of the city, rebuilds the city from the
// stored game state at start, keeps the building panel in step every frame, and opens and
// upgrades the selected building.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Parts.h"
#include "state/BuildingTable.h"
#include "state/Tutorial.h"

namespace spinville {

class SehirScriptler : public Component {
  public:
    // ---- scene references, in declaration order --------------------------------------
    // Per building N (index N - 1): the building object (farm1, farm2, bina3 ... bina25),
    // its confetti, the buy sign of its parcel and its picture in the building panel.
    std::array<GameObject*, kBuildingCount> binalar{};
    std::array<GameObject*, kBuildingCount> konfetiler{};
    std::array<GameObject*, kBuildingCount> buys{};
    std::array<GameObject*, kBuildingCount> imgs{};
    std::vector<GameObject*> humans;  // people of building N: element N - 1
    std::vector<GameObject*> dumans;  // the six smoke objects
    // Parcel parts whose materials change when their building opens, in the order of
    // kParcelPartNames (parsel1 ... parsel21, then the extra parts).
    std::array<Renderer*, kParcelPartCount> parseller{};
    const Material* yenimaterial = nullptr;
    const Material* isik = nullptr;
    const Material* isik2 = nullptr;
    const Material* plus = nullptr;
    // Building panel.
    GameObject* binaUpgrade = nullptr;
    GameObject* arkaTikla = nullptr;
    GameObject* xButton = nullptr;
    TextLabel* binaIsmi = nullptr;
    TextLabel* binaLevel = nullptr;
    TextLabel* binaArtis = nullptr;
    TextLabel* binaFiyat = nullptr;
    Button* upgradeButton = nullptr;
    Button* reklamUpgradeButton = nullptr;
    GameObject* elektrikler = nullptr;
    // Pole panel and adverts panel.
    GameObject* direkUpgrade = nullptr;
    GameObject* direkarkaTikla = nullptr;
    GameObject* direkxButton = nullptr;
    GameObject* reklamlars = nullptr;
    GameObject* reklamlarsArkaTikla = nullptr;
    GameObject* reklamlarsxButton = nullptr;
    Button* reklamKatlaButton = nullptr;  // the income doubling button
    // Sounds.
    SoundSource* ses = nullptr;
    SoundClip salter;
    SoundClip upgrade;
    SoundClip build;
    // Tutorial hints ogretici1 ... ogretici7, one a step (state/Tutorial.h); see hint().
    std::array<GameObject*, tutorial::kHints.size()> ogretici{};
    // Background flag: 1 from the tap that opens the building panel until 0.1 s after a panel
    // closes; while it is 1 the city ignores taps.
    int32_t arkaPlan = 0;

    // The hint shown while the tutorial is on `step`.
    GameObject* hint(tutorial::Step step) const { return ogretici[step]; }

    // ---- lifecycle ------------------------------------------------------------------------
    void awake() override;
    void start() override;   // the restore
    void update() override;  // the panel refresh

    // ---- handlers -------------------------------------------------------------------------
    void UpgradeBina();
    void SagOk();
    void SolOk();
    void upgradeSayfaKapat();
    void direkSayfaKapat();
    void reklamlarSayfaKapat();
    void reklamlarButton();
    void arkatiklanir();
    void arkaTiklaReklam();

    // ---- amount texts ---------------------------------------------------------------------
    // FormatBina1Gelir ... FormatBina25Gelir: building n's income less its default, per second.
    std::string FormatBinaGelir(int n) const;
    // FormatBina1Fiyat ... FormatBina25Fiyat: building n's upgrade price.
    std::string FormatBinaFiyat(int n) const;
    std::string FormatNumberAcma() const;  // the opening price, in power
    std::string FormatNumberTap() const;

    // ---- for BinayaTikla and the rewards ------------------------------------------------
    // Name, level and income labels for building n; sets the opening price when unopened.
    void fillPanel(int n);
    // Gives building n its opened look: materials, smoke, people, animator.
    void applyOpenedLook(int n);

    // ---- for sehirSatinAlma ---------------------------------------------------------------
    // True from a parcel payment until the parcel is counted 0.1 s later.
    bool parcelCountPending = false;

  private:
    void setMaterials(const BuildingRow& row);
    const Material* material(OpenedMaterial m) const;
};

}  // namespace spinville
