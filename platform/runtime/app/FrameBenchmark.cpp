/*
 * Steps through a fixed table of phases, one frameDone call per frame, and collects each view's
 * times for the report. The returned Next tells the caller what to do before the next frame;
 * report is meant for when Report comes back.
 */
#include "platform/runtime/app/FrameBenchmark.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace spinville::runtime {

// Nearest rank, with no interpolation: for 4 values p = 0.5 gives rank 2, the lower middle one,
// and for 10 values p = 0.99 gives rank 10, the largest. `v` is a copy, so sorting leaves the
// caller's list in order.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(std::ceil(p * static_cast<double>(v.size())));
    return v[std::min(v.size() - 1, i == 0 ? 0 : i - 1)];
}

FrameBenchmark::FrameBenchmark(int frames, std::array<std::string, 2> views)
    : frames_(frames), names_(std::move(views)) {
    // Each view's picture shows its last timed frame; the frame after each picture gives the
    // count of what the view draws.
    phases_ = {
        {30, nullptr, nullptr, Next::Play},
        {frames, &first_, nullptr, Next::FirstPicture},
        {1, nullptr, &first_, Next::EnterSecondView},
        {120, nullptr, nullptr, Next::Play},  // the camera glides into the second view
        {frames, &second_, nullptr, Next::SecondPicture},
        {1, nullptr, &second_, Next::Report},
    };
}

// What the caller does after one return counts towards the next frame's time, as frames are
// measured end to end. That is why the frame after each picture is in an untimed phase.
FrameBenchmark::Next FrameBenchmark::frameDone(Clock::time_point end, const FrameFigures& figures) {
    if (finished()) return Next::Report;
    const Phase& phase = phases_[phase_];
    if (phase.timed && started_) {
        phase.timed->millis.push_back(
            std::chrono::duration<double, std::milli>(end - last_).count());
        phase.timed->codeMillis.push_back(figures.codeMillis);
        for (int i = 0; i < kParts; ++i)
            phase.timed->partMillis[i].push_back(figures.partMillis[i]);
    }
    // The very first frame has no earlier end to measure from; it only sets last_.
    started_ = true;
    last_ = end;
    // The count is raised before the test, so a phase plays at least one frame even if its
    // `frames` is 0.
    if (++played_ < phase.frames) return Next::Play;
    if (phase.counted) phase.counted->counted = figures;
    played_ = 0;
    // `phase` still refers to the phase just ended, so the return below gives that one's action.
    ++phase_;
    return phase.after;
}

void FrameBenchmark::report(const Setting& s) const {
    // Both views' frames are pooled, so the last line's percentiles come from the merged list and
    // not from averaging two medians.
    std::vector<double> all = first_.millis, allCode = first_.codeMillis;
    all.insert(all.end(), second_.millis.begin(), second_.millis.end());
    allCode.insert(allCode.end(), second_.codeMillis.begin(), second_.codeMillis.end());
    std::printf("benchmark: window %dx%d (drawable %dx%d), video driver %s, %d frames per view\n",
                s.width, s.height, s.drawableWidth, s.drawableHeight, s.videoDriver.c_str(),
                frames_);
    std::printf("renderer: %s\n", s.renderer.c_str());
    // The rate comes from the median time, 20 ms giving 50 fps; a median of 0, as from an empty
    // list, prints 0 fps instead of dividing by it.
    auto line = [](const char* what, const std::vector<double>& t, const std::vector<double>& code,
                   const FrameFigures* counted) {
        double median = percentile(t, 0.5);
        std::printf("%-14s median %.2f ms (%.0f fps), p99 %.2f ms, game code median %.2f ms", what,
                    median, median > 0 ? 1000.0 / median : 0.0, percentile(t, 0.99),
                    percentile(code, 0.5));
        if (counted)
            std::printf(", %zu objects drawn, %zu vertices, %zu draw calls", counted->objects,
                        counted->vertices, counted->drawCalls);
        std::printf("\n");
    };
    line((names_[0] + ":").c_str(), first_.millis, first_.codeMillis, &first_.counted);
    line((names_[1] + ":").c_str(), second_.millis, second_.codeMillis, &second_.counted);
    line("all frames:", all, allCode, nullptr);
    // Indexed by Part, so the names must keep that enum's order.
    static constexpr const char* kPartNames[kParts] = {"logic and UI build", "3D batches",
                                                       "3D draw calls", "UI draw calls"};
    for (const View* view : {&first_, &second_}) {
        std::printf("%s game code by part (medians):", names_[view == &first_ ? 0 : 1].c_str());
        for (int i = 0; i < kParts; ++i)
            std::printf("%s %s %.2f ms", i ? "," : "", kPartNames[i],
                        percentile(view->partMillis[i], 0.5));
        std::printf("\n");
    }
    std::printf("start to first frame: %.0f ms\n", s.firstFrameSeconds * 1000.0);
    if (s.peakMemoryMegabytes >= 0) std::printf("peak memory: %.1f MB\n", s.peakMemoryMegabytes);
    std::fflush(stdout);
}

}  // namespace spinville::runtime
