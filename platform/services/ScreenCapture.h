#pragma once
#include <string_view>

namespace spinville {

class ScreenCapture {
  public:
    virtual ~ScreenCapture() = default;
    // Saves the screen as a PNG file at `superSize` times the screen's resolution.
    virtual void capture(std::string_view fileName, int superSize) = 0;
};

}  // namespace spinville
