#pragma once
// The game in a window: the runtime (SDL, OpenGL ES 3 and Dear ImGui) in a plain loop, with the
// real clock, the system locale, the save file in the store folder and the test-mode ad service.
#include <chrono>

#include "platform/desktop/DesktopOptions.h"

namespace spinville::desktop {

// Runs the game until the player quits; returns the exit status. `started` is when the
// process began, for the start-up time the benchmark reports.
int runDesktopGame(const DesktopOptions& options, std::chrono::steady_clock::time_point started);

}  // namespace spinville::desktop
