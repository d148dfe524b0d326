/*
 * A feedback loop from frame times to the view's scale. frameDrawn gathers a window of times and
 * acts on their median: it first judges an earlier drop, then may drop further or rise. Each real
 * change goes through change, which empties the window and starts the settling wait, so the next
 * decision rests on frames at the new scale.
 */
#include "platform/runtime/render/RenderScale.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace spinville::runtime {

namespace {

double median(const std::deque<double>& values) {
    std::vector<double> sorted(values.begin(), values.end());
    std::sort(sorted.begin(), sorted.end());
    // For a full window of 8 this is the fifth smallest; the list must not be empty.
    return sorted[sorted.size() / 2];
}

}  // namespace

void RenderScale::setPixelsPerPoint(double pixelsPerPoint) {
    pixelsPerPoint_ = std::max(1.0, pixelsPerPoint);
    // Applies the new floor at once: going from 3 to 2 pixels per point lifts a scale of 0.33 to
    // 0.5.
    change(scale_);
}

void RenderScale::setFixed(bool fixed) {
    fixed_ = fixed;
    recent_.clear();
    lastDrop_.reset();
}

double RenderScale::lowest() const {
    return std::min(1.0, 1.0 / pixelsPerPoint_);
}

void RenderScale::change(double to) {
    // Within a hair of the full resolution is the full resolution (no needless picture).
    double clamped = to >= 0.99 ? 1.0 : std::clamp(to, lowest(), 1.0);
    if (clamped != scale_) {
        scale_ = clamped;
        settle_ = kSettleFrames;
        calm_ = 0;
        recent_.clear();
    }
}

// With a 16 ms budget and 30.4 ms frames the factor is sqrt(15.2 / 30.4), about 0.71, which halves
// the pixels.
void RenderScale::drop(double typical, double budgetMs) {
    if (hold_ > 0 && scale_ <= holdAt_) return;
    double from = scale_;
    // The frame's time goes mostly with the pixels drawn: scale the pixel count (the square of
    // the scale) by the share of the budget the frames take.
    change(scale_ * std::sqrt(budgetMs * kAimShare / typical));
    if (scale_ != from) lastDrop_ = Drop{from, typical};
}

bool RenderScale::judgeLastDrop(double typical) {
    Drop last = *lastDrop_;
    lastDrop_.reset();
    // From scale 1 to 0.7 the pixel share is 0.49, so 20 ms frames could save 10.2 ms and must
    // save at least 2.55.
    double pixelShare = (scale_ * scale_) / (last.fromScale * last.fromScale);
    double fullSaving = last.frameMs * (1.0 - pixelShare);
    if (last.frameMs - typical >= kPayShare * fullSaving) {
        nextHold_ = kFirstHoldFrames;
        return true;
    }
    change(last.fromScale);
    hold_ = nextHold_;
    holdAt_ = last.fromScale;
    nextHold_ = std::min(nextHold_ * 2, kLongestHoldFrames);
    return false;
}

void RenderScale::frameDrawn(double frameMs, double budgetMs) {
    // Written as negations so that NaN is turned away too.
    if (fixed_ || !(frameMs > 0) || !(budgetMs > 0)) return;
    if (hold_ > 0) --hold_;
    if (settle_ > 0) {
        --settle_;
        return;
    }
    recent_.push_back(frameMs);
    if (recent_.size() > static_cast<size_t>(kWindowFrames)) recent_.pop_front();
    if (recent_.size() < static_cast<size_t>(kWindowFrames)) return;
    double typical = median(recent_);
    if (lastDrop_ && !judgeLastDrop(typical)) return;
    bool room = typical < budgetMs * kRoomShare;
    calm_ = room ? calm_ + 1 : 0;
    if (typical > budgetMs) {
        drop(typical, budgetMs);
    } else if (room && calm_ >= kCalmFrames && scale_ < 1.0) {
        double room = std::min(kRiseFactor, budgetMs * kRoomShare / typical);
        change(scale_ * std::sqrt(room));
    }
}

}  // namespace spinville::runtime
