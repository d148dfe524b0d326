#pragma once
// The headless screen capture: records the requested files, writes nothing.
#include <string>
#include <vector>

#include "platform/services/ScreenCapture.h"

namespace spinville {

class RecordedCapture final : public ScreenCapture {
  public:
    struct Request {
        std::string file;
        int superSize;
    };
    void capture(std::string_view fileName, int superSize) override {
        requests_.push_back({std::string(fileName), superSize});
    }
    const std::vector<Request>& requests() const { return requests_; }
    void reset() { requests_.clear(); }

  private:
    std::vector<Request> requests_;
};

}  // namespace spinville
