#pragma once
// An advert that comes up while the player is playing must not take a tap meant for the game:
// its buttons take no touch that began before it came up, and none in its first half second.
#include <optional>

namespace spinville::runtime {

class AdvertGuard {
  public:
    static constexpr double kQuietSeconds = 0.5;

    // Each frame: since when the advert on screen shows (none: no advert), the time, and
    // whether the pointer went down this frame.
    void update(std::optional<double> shownSince, double now, bool pressed);
    // The advert's buttons take the pointer: a touch has begun on it after its quiet start.
    bool takesInput() const { return armed_; }
    // Within the advert's first half second, when its buttons are drawn disabled.
    bool quiet() const { return since_ && now_ < *since_ + kQuietSeconds; }

  private:
    std::optional<double> since_;
    double now_ = 0;
    bool armed_ = false;
};

}  // namespace spinville::runtime
