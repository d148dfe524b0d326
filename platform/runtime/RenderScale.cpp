#include "platform/runtime/RenderScale.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace spinville::runtime {

namespace {

double median(const std::deque<double>& values) {
    std::vector<double> sorted(values.begin(), values.end());
    std::sort(sorted.begin(), sorted.end());
    // With eight frames this is the fifth smallest, so three slow ones cannot set it. The window
    // must not be empty.
    return sorted[sorted.size() / 2];
}

}  // namespace

void RenderScale::setPixelsPerPoint(double pixelsPerPoint) {
    pixelsPerPoint_ = std::max(1.0, pixelsPerPoint);
    change(scale_);
}

void RenderScale::setFixed(bool fixed) {
    fixed_ = fixed;
    recent_.clear();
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

void RenderScale::frameDrawn(double frameMs, double budgetMs) {
    if (fixed_ || !(frameMs > 0) || !(budgetMs > 0)) return;
    if (settle_ > 0) {
        --settle_;
        return;
    }
    recent_.push_back(frameMs);
    if (recent_.size() > static_cast<size_t>(kWindowFrames)) recent_.pop_front();
    if (recent_.size() < static_cast<size_t>(kWindowFrames)) return;
    double typical = median(recent_);
    bool room = typical < budgetMs * kRoomShare;
    calm_ = room ? calm_ + 1 : 0;
    if (typical > budgetMs) {
        // The frame's time goes mostly with the pixels drawn: scale the pixel count (the
        // square of the scale) by the share of the budget the frames take.
        change(scale_ * std::sqrt(budgetMs / typical));
    } else if (room && calm_ >= kCalmFrames && scale_ < 1.0) {
        double room = std::min(kRiseFactor, budgetMs * kRoomShare / typical);
        change(scale_ * std::sqrt(room));
    }
}

}  // namespace spinville::runtime
