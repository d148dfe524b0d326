#pragma once
// The settings of a real game on SDL's offscreen driver for the tests that play one: a hidden
// window without multisampling, the source tree's assets, no pictures kept, no pause from window
// events, a fixed seed. The test gives the store.
#include <SDL.h>

#include <string>

#include "platform/runtime/app/GameRuntime.h"

namespace spinville::testing {

inline runtime::RuntimeSettings offscreenGameSettings(int width, int height) {
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    runtime::RuntimeSettings s;
    s.window.width = width;
    s.window.height = height;
    s.window.hidden = true;
    s.window.msaa = 0;
    s.assetsDir = std::string(SPINVILLE_SOURCE_DIR) + "/assets";
    s.screenshotDir = "/nonexistent";
    s.windowEventsPause = false;
    s.seed = 1;
    return s;
}

}  // namespace spinville::testing
