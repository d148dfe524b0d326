#pragma once
// The electricity pole in the city: a tap opens the pole panel.
#include "platform/core/Component.h"

namespace spinville {

class SehirScriptler;

class DirekTikla : public Component {
  public:
    SehirScriptler* sehirscriptler = nullptr;

    void onTap() override;
    // Deferred 0.01 s after the panel opens: shows its background area and close button.
    void direkArkaTikla();
};

}  // namespace spinville
