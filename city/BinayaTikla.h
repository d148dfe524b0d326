#pragma once
// A building's tap: selects the building and opens the building panel for it.
#include "platform/core/Component.h"

namespace spinville {

class SehirScriptler;

class BinayaTikla : public Component {
  public:
    SehirScriptler* sehirscriptler = nullptr;

    void onTap() override;
    // Deferred 0.01 s after a selection tap: shows the panel's background area and close button.
    void arkaTikla();
};

}  // namespace spinville
