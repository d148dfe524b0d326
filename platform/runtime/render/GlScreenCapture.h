#pragma once
// Screenshots: the game asks during a frame; once that frame is drawn, the frame is drawn once
// more into an offscreen framebuffer at `superSize` times the window's resolution, read back
// and written as a PNG file into the screenshot folder, under the name asked for or, when that
// is taken, the first free one after it (a picture already there is never replaced).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/ScreenCapture.h"

namespace spinville::runtime {

class GlScreenCapture final : public ScreenCapture {
  public:
    explicit GlScreenCapture(std::string folder) : folder_(std::move(folder)) {}

    void capture(std::string_view fileName, int superSize) override;

    // Draws the frame into the bound framebuffer: its size in pixels and the factor by which
    // it exceeds the window's drawable size.
    using DrawFrame = std::function<void(int width, int height, float factor)>;
    // Takes every shot asked for since the last call; `msaa` samples when above 1.
    void takePending(int drawableWidth, int drawableHeight, int msaa, const DrawFrame& draw);

    const std::string& folder() const { return folder_; }
    // The files written so far (full paths).
    const std::vector<std::string>& written() const { return written_; }

  private:
    struct Request {
        std::string fileName;
        int superSize;
    };
    bool take(const Request& r, int width, int height, int msaa, const DrawFrame& draw);

    std::string folder_;
    std::vector<Request> pending_;
    std::vector<std::string> written_;
};

}  // namespace spinville::runtime
