// spinville: the game in a window.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <SDL.h>  // on phones SDL provides the real entry point and calls this main

#include "platform/core/AssetPaths.h"
#include "platform/desktop/DesktopGame.h"
#include "platform/desktop/DesktopOptions.h"
#include "platform/desktop/SaveCodeCommand.h"
#include "platform/desktop/StandardStreams.h"

int main(int argc, char** argv) {
    using namespace spinville::desktop;
    // Runs before anything is printed, since the error, help and version paths below write to
    // stderr and stdout.
    openMissingStandardStreams();
    // Taken before the arguments are parsed, so times the game measures from it include that work.
    auto started = std::chrono::steady_clock::now();
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = parseDesktopOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "spinville: %s\n%s", error.c_str(), kDesktopUsage);
        return 2;
    }
    if (options->help) {
        std::fputs(kDesktopUsage, stdout);
        return 0;
    }
    if (options->version) {
        std::printf("spinville %s\n", SPINVILLE_VERSION);
        return 0;
    }
    // The save-code commands need no game data.
    if (options->exportSave || options->importSave) return runSaveCodeCommand(*options);
    // Must precede the dataDirectory() test below, so that a directory given on the command line
    // is already set when it is asked for.
    if (options->dataDir) spinville::setDataDirectory(*options->dataDir);
    // A scene named in the options skips this test; without one, missing data ends the program
    // with 2, as bad arguments do.
    if (options->scene.empty() && !spinville::dataDirectory()) {
        std::fprintf(stderr, "spinville: %s\n", spinville::dataNotFoundMessage().c_str());
        return 2;
    }
    return runDesktopGame(*options, started);
}
