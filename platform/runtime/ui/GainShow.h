#pragma once
// Each gain's moment on the screen: coins fly from where it came to the coin counter, and its
// amount ("+55.8K", in the game's number format) rises from the counter and fades; a tap that
// makes coins bursts coins under the finger; while the tap boost runs, the rates it raises
// glow and carry its factor.
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/runtime/ui/UiLayout.h"

struct ImDrawList;
struct ImFont;

namespace spinville::runtime {

class GainShow {
  public:
    // A gain of `text` whose coins set out from `from` towards the counter.
    void gain(std::string text, glm::vec2 from, double time);
    // Coins burst from a tap at `at`.
    void burst(glm::vec2 at, double time);
    // Draws what is under way; `counter` is the coin counter's box this frame (none: hidden).
    void draw(ImDrawList* list, ImFont* font, const CanvasFit& fit, const UiBox* counter,
              double time);
    // The rate labels glow, the last carrying the boost's factor.
    void drawBoost(ImDrawList* list, ImFont* font, const CanvasFit& fit,
                   const std::vector<const UiBox*>& rates, const std::string& factor,
                   double time) const;
    // Something is still moving.
    bool animating(double time) const;

  private:
    struct Flight {
        std::string text;
        glm::vec2 from;
        double began;
    };
    struct Burst {
        glm::vec2 at;
        double began;
    };
    std::vector<Flight> flights_;
    std::vector<Burst> bursts_;
};

}  // namespace spinville::runtime
