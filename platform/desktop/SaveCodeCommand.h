#pragma once
// `spinville --export-save FILE` and `spinville --import-save FILE`: the saved game as a save
// code and back, without a window and without a display.
#include "platform/desktop/DesktopOptions.h"

namespace spinville::desktop {

// Runs the export or import the options ask for; the exit status: 0 done, 1 refused or failed
// (the reason on standard error), 2 an unknown --locale.
int runSaveCodeCommand(const DesktopOptions& options);

}  // namespace spinville::desktop
