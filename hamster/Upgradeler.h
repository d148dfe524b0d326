#pragma once
// The hamster room's controller: rebuilds the room from the stored wheels at
// start, credits coins and power five times a second, refreshes the room's
// panel every frame and runs the three purchases of the wheel panel (a hamster,
// a wheel upgrade, a new wheel).
#include <array>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Parts.h"
#include "state/WheelSlots.h"

namespace spinville {

class SehirScriptler;
class OfflineDeneme;
class CarkSatinAl;

class Upgradeler : public Component {
  public:
    // The upgrade section's price and level of a top-tier wheel (the scene draws no coin
    // before it: see carkUpgradeFiyat's iconUnlessText).
    static constexpr const char* kTopTierText = "MAX";

    void awake() override;
    void start() override;
    void update() override;

    // The income tick, every 0.2 s from start-up on.
    void OnlineArtis();
    // Shows the hamster-room page.
    void canvasac();
    // The wheel panel's buttons.
    void HamsterSatinAl();
    void CarkGelistir();
    void CarkSatinAlButton();

    // Amount texts of the room's labels.
    std::string FormatNumber() const;
    std::string FormatNumberPower() const;
    std::string FormatCoinArtis() const;
    std::string FormatPowerArtis() const;
    std::string FormatNumberPrice() const;
    std::string FormatNumberHamsterFiyat() const;

    // ---- scene fields, in declaration order ----
    SehirScriptler* sehirscriptler = nullptr;
    spinville::OfflineDeneme* OfflineDeneme = nullptr;
    GameObject* hamsterSayfa = nullptr;
    GameObject* carkgelistir = nullptr;
    GameObject* hamsterBuy = nullptr;
    Button* hamsterSatinal = nullptr;
    Button* carkGelistir = nullptr;
    // wheels[slot - 1][tier - 1]: the fields cark11, cark21, cark31, cark12 ...
    // cark310.
    std::array<std::array<GameObject*, kMaxWheelTier>, kWheelSlotCount> wheels{};
    // tabela[slot - 1]: the sale signs tabela1 ... tabela10.
    std::array<GameObject*, kWheelSlotCount> tabela{};
    // hamsters[slot - 1][n - 1]: the n-th hamster of a slot (hamster11 ...
    // hamster310).
    std::array<std::array<GameObject*, kMaxWheelTier>, kWheelSlotCount> hamsters{};
    TextLabel* carkUpgradeFiyat = nullptr;
    TextLabel* carkUpgradeLevel = nullptr;
    TextLabel* hamsterfiyattext = nullptr;
    TextLabel* coinArtisMiktari = nullptr;
    TextLabel* powerArtisMiktari = nullptr;
    float taptaptime = 0;
    float timeElapsed = 0;
    float timeElapsed1 = 0;
    std::vector<Animator*> carkanim;
    std::vector<ParticleEffect*> carkefekt;
    SoundSource* ses = nullptr;
    SoundClip carkses;
    SoundClip hamsteral;
    CarkSatinAl* carksatinal = nullptr;

  private:
    void restoreSigns();
    void restoreWheels();
    void restoreHamsters();
    void easeWheelSpeed();
    void easeToward(float& clock, float restingSpeed);
    void refreshHamsterButton();
    void refreshUpgradeSection();
    void setWheelSpeed(float speed);
};

}  // namespace spinville
