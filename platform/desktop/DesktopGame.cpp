#include "platform/desktop/DesktopGame.h"

#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "look/Presentation.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/QuitSignals.h"
#include "platform/desktop/SaveCodeFiles.h"
#include "platform/locale/IcuLocale.h"
#include "platform/runtime/app/GameRuntime.h"
#include "platform/store/GameStore.h"

namespace spinville::desktop {

using runtime::FileSettingsStorage;
using runtime::FrameOutcome;
using runtime::GameRuntime;
using runtime::RuntimeSettings;
using runtime::settingsPathIn;

namespace {

// The locale asked for on the command line, else the system's (en-US when it has no data).
std::unique_ptr<Locale> desktopLocale(const DesktopOptions& options) {
    std::string tag = options.locale ? *options.locale : systemLocaleTag();
    try {
        return makeIcuLocale(tag);
    } catch (const UnknownLocale&) {
        if (options.locale) {
            std::fprintf(stderr, "spinville: --locale: unknown locale \"%s\"\n", tag.c_str());
            return nullptr;
        }
        return makeIcuLocale("en-US");
    }
}

double peakMemoryMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

RuntimeSettings desktopSettings(const DesktopOptions& options) {
    RuntimeSettings s;
    s.window.width = options.windowWidth;
    s.window.height = options.windowHeight;
    s.window.fullscreen = options.fullscreen;
    s.window.vsync = options.benchmarkFrames == 0;
    s.window.msaa = options.msaa;
    s.fullResolution = options.fullResolution;
    s.assetsDir = dataDirectory().value_or("");
    s.window.iconFile = dataPath("icons/spinville-128.png");
    s.scene = options.scene;
    s.screenshotDir = options.screenshotDir ? *options.screenshotDir : defaultScreenshotDirectory();
    s.ads = options.ads;
    s.benchmarkFrames = options.benchmarkFrames;
    s.benchmarkPictures = options.screenshotDir.has_value();
    s.seed = options.seed;
    // The benchmark plays a full city of its own and never touches the saved game, unless a
    // store is named.
    if (options.benchmarkFrames == 0 || options.storeDir) {
        std::string dir = options.storeDir ? *options.storeDir : defaultStoreDirectory();
        s.openStore = [dir](Log& log) { return openGameStore(dir, log); };
        // Save codes beside the saved game: the one an import replaced, and each export.
        s.keepReplacedSave = [dir](const std::string& code, std::string& error) {
            return writeNewSaveCodeFile(dir, kBeforeImportStem, code, error);
        };
        s.keepExportedSave = [dir](const std::string& code, std::string& error) {
            return writeNewSaveCodeFile(dir, kExportStem, code, error);
        };
    }
    // The player's settings live beside the saved game; the benchmark keeps its own in memory.
    if (s.openStore) {
        std::string dir = options.storeDir ? *options.storeDir : defaultStoreDirectory();
        s.settingsStorage = [dir] {
            return std::make_unique<FileSettingsStorage>(settingsPathIn(dir));
        };
    }
    s.stats = options.stats;
    s.peakMemoryMegabytes = peakMemoryMegabytes;
    return s;
}

// Waits until the next frame is due, but no longer once the player touches, clicks or presses
// a key (or the window changes): a touch while the game idles is answered at once.
void waitForNextFrame(double seconds) {
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 due = SDL_GetPerformanceCounter() + static_cast<Uint64>(seconds * frequency);
    static constexpr Uint32 kWaking[] = {SDL_QUIT,       SDL_WINDOWEVENT,
                                         SDL_KEYDOWN,    SDL_MOUSEBUTTONDOWN,
                                         SDL_FINGERDOWN, SDL_APP_WILLENTERBACKGROUND};
    for (;;) {
        SDL_PumpEvents();
        for (Uint32 type : kWaking)
            if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, type, type) > 0) return;
        Uint64 now = SDL_GetPerformanceCounter();
        double left = now >= due ? 0 : static_cast<double>(due - now) / frequency;
        if (left < 0.0005) return;
        SDL_Delay(static_cast<Uint32>(std::clamp(left * 1000.0, 0.0, 4.0)));
    }
}

// The desktop's loop: frames at the pace the game asks for (60 a second while something
// moves, 30 when nothing does), and while paused a wait for the window's events.
// SIGHUP, SIGINT, SIGQUIT and SIGTERM end the loop like closing the window: the pause handlers
// run and the save is synced before the game exits.
int play(GameRuntime& runtime) {
    watchQuitSignals();  // before SDL starts, which then keeps these handlers
    if (int status = runtime.start(); status != 0) return status;
    for (;;) {
        if (quitSignal()) break;
        FrameOutcome outcome = runtime.frame();
        if (outcome == FrameOutcome::Quit) break;
        if (outcome == FrameOutcome::Paused) {
            SDL_WaitEventTimeout(nullptr, 200);
            continue;
        }
        double wait = runtime.secondsToNextFrame();
        if (wait > 0) waitForNextFrame(wait);
    }
    return runtime.finish();
}

}  // namespace

int runDesktopGame(const DesktopOptions& options, std::chrono::steady_clock::time_point started) {
    std::unique_ptr<Locale> locale = desktopLocale(options);
    if (!locale) return 2;
    int status;
    {
        GameRuntime runtime(look::presentation(), desktopSettings(options), std::move(locale),
                            started);
        status = play(runtime);
    }
    SDL_Quit();
    return status;
}

}  // namespace spinville::desktop
