#pragma once
// The full-screen test advert: what it is for, a countdown, a skip control, and a close
// control once the countdown has run out.
#include <string>

#include <glm/glm.hpp>

#include "platform/runtime/app/TestAdService.h"
#include "platform/runtime/input/AdvertGuard.h"
#include "platform/runtime/ui/UiLayout.h"

struct ImFont;

namespace spinville::runtime {

// Builds the advert's window over everything while one is showing; the controls call
// ads.skip() and ads.close(). `purpose` is what the advert is for, as the player is told;
// `time` is the loop's clock in seconds (for the animation); the controls act only while
// `guard` lets them.
void drawAdvert(TestAdService& ads, const std::string& purpose, ImFont* font, const CanvasFit& fit,
                glm::vec2 windowSize, double time, const AdvertGuard& guard);
// Where the skip control is once the advert has slid into place.
glm::vec2 advertSkipPoint(const CanvasFit& fit);
// Where the close control is once the advert has run (and slid into place).
glm::vec2 advertClosePoint(const CanvasFit& fit);

}  // namespace spinville::runtime
