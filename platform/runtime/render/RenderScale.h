#pragma once
// How finely the 3D view is drawn: a fraction of the screen's pixels on each side, so that a
// busy phone with a high pixel ratio keeps its frame rate (the UI is always drawn at the full
// resolution over it). The scale drops while frames run over their budget, rises again once
// they have room to spare, and never drops while frames are within the budget. It never goes
// below one pixel per point (a CSS pixel in a page), nor above the screen's own resolution.
// A drop that does not make the frames faster (they are bound by something else than the
// pixels, or stretching the smaller picture costs what it saves, as on a software renderer) is
// taken back, and the scale holds there for a while before it tries again.
// The player can fix it at the full resolution.
#include <deque>
#include <optional>

namespace spinville::runtime {

class RenderScale {
  public:
    // Frames looked at together: a single slow frame (a garbage collection, a tab switch)
    // changes nothing.
    static constexpr int kWindowFrames = 8;
    // Frames under this share of the budget leave room for more pixels.
    static constexpr double kRoomShare = 0.6;
    // Frames after a change before the next one may follow (the new scale shows first).
    static constexpr int kSettleFrames = 8;
    // A step up multiplies the pixel count by at most this.
    static constexpr double kRiseFactor = 1.2;
    // Frames in a row with room before a step up: a step up that proves too much costs a step
    // down again, so it waits for the room to last (about half a second).
    static constexpr int kCalmFrames = 30;
    // A drop aims a little under the budget, so that the frames fit after a step or two rather
    // than creeping down to it.
    static constexpr double kAimShare = 0.95;
    // A drop pays when the frames after it save at least this share of what they would if
    // their whole time went with the pixels drawn.
    static constexpr double kPayShare = 0.25;
    // Frames a drop that did not pay is not tried again (about ten seconds at first), doubled
    // at each drop in a row that does not pay, up to the longest.
    static constexpr int kFirstHoldFrames = 600;
    static constexpr int kLongestHoldFrames = 9600;

    // Pixels per point of the screen (the page's device pixel ratio; 1 for most windows).
    void setPixelsPerPoint(double pixelsPerPoint);
    // true: always the full resolution; false: adaptive.
    void setFixed(bool fixed);
    // A frame of `frameMs` was drawn with a budget of `budgetMs` (the time one frame may take
    // at the pace the game wants).
    void frameDrawn(double frameMs, double budgetMs);

    // The fraction of the screen's width and height the 3D view is drawn at, in (0, 1].
    double scale() const { return fixed_ ? 1.0 : scale_; }
    double lowest() const;
    bool fixed() const { return fixed_; }

  private:
    void change(double to);
    void drop(double typical, double budgetMs);
    // Whether the last drop paid, once the frames after it are known; takes it back if not.
    bool judgeLastDrop(double typical);

    struct Drop {
        double fromScale;
        double frameMs;  // the typical frame before it
    };

    double pixelsPerPoint_ = 1;
    bool fixed_ = false;
    double scale_ = 1;
    int settle_ = 0;
    int calm_ = 0;
    std::deque<double> recent_;
    std::optional<Drop> lastDrop_;
    // While `hold_` frames remain, the scale does not drop below `holdAt_`.
    int hold_ = 0;
    double holdAt_ = 1;
    int nextHold_ = kFirstHoldFrames;
};

}  // namespace spinville::runtime
