#pragma once
// The developer's screenshot key: every press of Space saves screenshot0.png, screenshot1.png,
// ... through the platform's screen capture.
#include <cstdint>

#include "platform/core/Component.h"

namespace spinville {

class Screenshot : public Component {
  public:
    void update() override;

  private:
    int32_t shotindex = 0;  // the number of the next file

  public:
    // ---- scene fields ----
    int32_t supersize = 1;  // resolution factor of the picture
};

}  // namespace spinville
