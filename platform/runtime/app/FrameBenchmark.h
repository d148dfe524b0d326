#pragma once
// The frame benchmark: a warm-up, `frames` frames in the game's first view, the glide into
// its second view and `frames` frames there, one frame at a time as the platform's loop runs
// them. It times each frame from the end of the one before and prints the median and 99th
// percentile of each view, beside the median time the frame spent in the game's own code (its
// work before the frame is handed to the display: what a phone's CPU must do whatever its GPU).
#include <array>
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace spinville::runtime {

double percentile(std::vector<double> values, double p);

class FrameBenchmark {
  public:
    using Clock = std::chrono::steady_clock;
    // What the game does once a frame is over.
    enum class Next { Play, FirstPicture, EnterSecondView, SecondPicture, Report };

    // `views` names the two views in the report.
    FrameBenchmark(int frames, std::array<std::string, 2> views);

    // What a frame drew and what it cost the game's own code.
    // The game code's time by part, in the order of a frame.
    enum Part { LogicAndUiBuild, SceneBatches, SceneDraw, UiDraw, kParts };
    struct FrameFigures {
        double codeMillis = 0;
        std::array<double, kParts> partMillis{};
        size_t objects = 0, vertices = 0, drawCalls = 0;
    };
    // The frame just drawn ended at `end`.
    Next frameDone(Clock::time_point end, const FrameFigures& figures);
    bool finished() const { return phase_ >= phases_.size(); }

    struct Setting {
        int width, height, drawableWidth, drawableHeight;
        std::string videoDriver, renderer;
        double firstFrameSeconds;
        double peakMemoryMegabytes;  // negative when unknown
    };
    // Prints the figures on standard output.
    void report(const Setting& setting) const;

  private:
    struct View {
        std::vector<double> millis, codeMillis;
        std::array<std::vector<double>, kParts> partMillis;
        FrameFigures counted;
    };
    struct Phase {
        int frames;
        View* timed;    // null: not timed
        View* counted;  // the view whose drawn objects the phase's last frame gives
        Next after;
    };

    int frames_;
    std::array<std::string, 2> names_;
    View first_, second_;
    std::vector<Phase> phases_;
    size_t phase_ = 0;
    int played_ = 0;
    bool started_ = false;
    Clock::time_point last_;
};

}  // namespace spinville::runtime
