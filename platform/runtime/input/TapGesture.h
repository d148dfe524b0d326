#pragma once
// Tells a tap from a drag: a press taps the 3D view only once it is let go close to where it
// went down and soon enough, as phones do it. A press that travels further is a drag (the drag
// cameras pan with it) and taps nothing; so is one held too long.
#include <optional>

#include <glm/glm.hpp>

namespace spinville::runtime {

class TapGesture {
  public:
    // How far a finger may wander and still tap, in window points (CSS pixels in a page).
    static constexpr float kSlopPoints = 10.0f;
    // How long a press may last and still tap.
    static constexpr double kMaxSeconds = 0.5;

    void press(glm::vec2 at, double seconds);
    void move(glm::vec2 at);
    void release(glm::vec2 at, double seconds);
    // The latest press taps nothing (it went down on the on-screen UI): neither while it is
    // held nor when it was already let go since the last takeTap().
    void cancel();
    // Where a tap ended since the last call, once.
    std::optional<glm::vec2> takeTap();

  private:
    bool pressed_ = false;
    bool wandered_ = false;
    glm::vec2 downAt_{0, 0};
    double downSeconds_ = 0;
    std::optional<glm::vec2> tap_;
};

}  // namespace spinville::runtime
