#pragma once
// How fast the game draws, to spare the battery: at the full rate while the player touches or
// drags, while a camera glides and while a panel animates; at half the rate once two seconds
// have passed with none of that. The player's frame-rate setting caps both. While the game is
// paused nothing is drawn at all (the loop waits for the window to come back).
//
// The loop tells the pacer about every frame it draws and asks it how long a frame should
// take; the pacer also keeps the average frame rate of each state for `--stats`.
#include <optional>

namespace spinville::runtime {

enum class PaceState { Active, Idle };

class FramePacer {
  public:
    static constexpr double kIdleAfterSeconds = 2.0;
    static constexpr int kActiveRate = 60;
    static constexpr int kIdleRate = 30;

    // A frame was drawn, starting at `now` (seconds on any steady clock), and `busy` says
    // whether anything in it wants the full rate.
    void frameDrawn(double now, bool busy);
    // The game was paused: the time until the next frame is no frame time, and the first
    // frame after it counts as busy (the player just came back).
    void paused();

    PaceState state() const { return state_; }
    void setMaxFrameRate(int rate) { maxRate_ = rate; }
    // The time one frame should take in the current state.
    double frameSeconds() const;

    struct Tally {
        int frames = 0;
        double seconds = 0;
        // Average frames a second over the frames drawn in this state; 0 with none.
        double rate() const { return seconds > 0 ? frames / seconds : 0; }
    };
    const Tally& tally(PaceState state) const {
        return state == PaceState::Active ? active_ : idle_;
    }

  private:
    PaceState state_ = PaceState::Active;
    int maxRate_ = kActiveRate;
    std::optional<double> lastFrame_;
    std::optional<double> lastBusy_;
    bool wake_ = true;
    Tally active_, idle_;
};

}  // namespace spinville::runtime
