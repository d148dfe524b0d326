#pragma once
// The command line of the `spinville` binary.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/app/TestAdService.h"

namespace spinville::desktop {

struct DesktopOptions {
    int windowWidth = 540;
    int windowHeight = 960;
    bool fullscreen = false;
    std::optional<std::string> locale;         // BCP 47 tag; the system's when absent
    std::optional<std::string> storeDir;       // the data directory's when absent
    std::optional<std::string> screenshotDir;  // see defaultScreenshotDirectory()
    std::string scene;                         // the game's own scene when empty
    std::optional<std::string> dataDir;        // the game's data folder; looked up when absent
    runtime::AdMode ads = runtime::AdMode::Normal;
    int benchmarkFrames = 0;  // > 0: measure frame times and exit
    int msaa = 4;             // samples of the 3D view; 0 or 1 turns it off
    // The 3D view's resolution: true full, false adaptive; the player's setting when absent.
    std::optional<bool> fullResolution;
    std::optional<uint32_t> seed;
    bool stats = false;  // print the frame rate of each pacing state at exit
    bool help = false;
    bool version = false;
    // Write the save's code to this file, or read a code from it and replace the save; "-" is
    // standard output / input. Either one runs without a window and exits.
    std::optional<std::string> exportSave;
    std::optional<std::string> importSave;
};

// Parses the arguments after the program name; nullopt with `error` set for a bad one.
std::optional<DesktopOptions> parseDesktopOptions(const std::vector<std::string>& args,
                                                  std::string& error);

// $XDG_PICTURES_DIR/spinville, else ~/Pictures/spinville, else ./screenshots.
std::string defaultScreenshotDirectory();

extern const char* const kDesktopUsage;

}  // namespace spinville::desktop
