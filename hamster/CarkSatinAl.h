#pragma once
// A wheel slot's platform: a tap on the next slot in line offers its wheel
// (price, purchase button) and glides the camera sideways to it.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Parts.h"

namespace spinville {

class SehirScriptler;

class CarkSatinAl : public Component {
  public:
    void onTap() override;
    void update() override;

    void boolkapat();
    bool IsPointerOverUIObject() const;
    std::string FormatNumberCarkFiyat() const;

    // ---- scene fields, in declaration order ----
    SehirScriptler* sehirscriptler = nullptr;
    Button* CarkBuy = nullptr;
    GameObject* CarkBuyButton = nullptr;
    GameObject* upgradeler = nullptr;  // the wheel panel
    TextLabel* Fiyattext = nullptr;
    TextLabel* Hamsterlimittext = nullptr;
    GameObject* kamera = nullptr;
    GameObject* peynirler = nullptr;

  private:
    void offerPurchase(float price);
    bool hareketetcekmi = false;
};

}  // namespace spinville
