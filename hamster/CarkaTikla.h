#pragma once
// A wheel object's tap: selects the wheel (selection code, upgrade price,
// level, hamster price), puts the marker over it, opens the wheel panel and
// glides the camera sideways to it.
#include <array>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "state/WheelSlots.h"

namespace spinville {

class Upgradeler;

class CarkaTikla : public Component {
  public:
    void onTap() override;
    void update() override;

    void boolkapat();
    bool IsPointerOverUIObject() const;

    // ---- scene fields, in declaration order ----
    GameObject* Upgradeler = nullptr;  // the wheel panel
    GameObject* CarkBuyButton = nullptr;
    GameObject* kamera = nullptr;
    spinville::Upgradeler* upgradeler = nullptr;
    GameObject* peynirler = nullptr;
    // peynir[slot - 1]: the selection markers peynir1 ... peynir10.
    std::array<GameObject*, kWheelSlotCount> peynir{};

  private:
    void select(int slot, int tier);
    bool hareketetcekmi = false;
};

}  // namespace spinville
