#pragma once
// The hamster room's tappable surface: every tap plays effects and spins the
// wheels up; the first tap of a boost multiplies both income rates by the tap
// factor for one second.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Parts.h"

namespace spinville {

class Upgradeler;
class OfflineDeneme;
class SehirScriptler;
class KeyValueStore;

class TapTapTap : public Component {
  public:
    void onTap() override;

    void coinKatla();
    void coinAzalt();
    void ogretici();

    // A boost whose end never ran (the process ended within its second) left its
    // factor in the stored rates; this takes it out again. Runs once per launch,
    // before the offline credit.
    static void undoUnfinishedBoost(KeyValueStore& store);

    // The store key that remembers a running boost: the factor the rates were
    // multiplied by, 0 when no boost runs.
    static constexpr const char* kBoostKey = "TapBoost";

    // ---- scene fields, in declaration order ----
    std::vector<ParticleEffect*> efekt;
    spinville::Upgradeler* upgradeler = nullptr;
    spinville::OfflineDeneme* OfflineDeneme = nullptr;
    SehirScriptler* sehirscriptler = nullptr;
    ParticleEffect* coin = nullptr;
    std::vector<Transform*> positions;

  private:
    bool tikladiMi = false;
};

}  // namespace spinville
