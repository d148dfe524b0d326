#pragma once
// The coin counter as the screen shows it: a gain (more than a second of the steady income at
// once, or a credit shown at last) is counted up to over a second rather than shown at a
// stroke, and a credit the player has not been shown yet stays out of it until it is.
#include <optional>

namespace spinville::runtime {

class CoinCountUp {
  public:
    static constexpr double kCountSeconds = 1.0;

    // Each frame: the balance, its steady rise a second, the part of it not shown yet, and the
    // frame's time.
    void update(double balance, double risePerSecond, double unshown, double dt);
    // The amount the counter shows now.
    double shown() const { return shown_; }
    // The counter shows other than the balance as it stands (a count runs, or a credit waits).
    bool differs() const { return counting_ || unshown_ > 0; }
    bool counting() const { return counting_; }
    // The gain whose count began this frame, if one did.
    std::optional<double> gainBegun() const { return gainBegun_; }

  private:
    bool started_ = false;
    bool counting_ = false;
    double shown_ = 0, from_ = 0, seen_ = 0, unshown_ = 0, elapsed_ = 0;
    std::optional<double> gainBegun_;
};

}  // namespace spinville::runtime
