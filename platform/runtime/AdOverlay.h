#pragma once
// The full-screen test advert: the placement's name, a countdown, a skip control, and a close
// control once the countdown has run out.
#include <glm/glm.hpp>

#include "platform/runtime/TestAdService.h"
#include "platform/runtime/UiLayout.h"

struct ImFont;

namespace spinville::runtime {

// Builds the advert's window over everything while one is showing; the controls call
// ads.skip() and ads.close(). `time` is the loop's clock in seconds (for the animation).
void drawAdvert(TestAdService& ads, ImFont* font, const CanvasFit& fit, glm::vec2 windowSize,
                double time);

}  // namespace spinville::runtime
