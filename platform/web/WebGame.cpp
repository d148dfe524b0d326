// spinville in a browser page: the runtime the window shares, driven by the browser's frame
// callback, with the page's storage, the browser's languages, the page's life cycle (hidden,
// left, shown again), screenshots offered as downloads and, with ?testapi in the address, the
// test interface `window.spinville`.
#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "look/Presentation.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/DateStamp.h"
#include "platform/locale/BrowserLocale.h"
#include "platform/locale/IcuLocale.h"
#include "platform/runtime/app/GameRuntime.h"
#include "platform/runtime/input/ScreenPoint.h"
#include "platform/runtime/ui/DrawnMarks.h"
#include "platform/runtime/ui/UiRenderer.h"
#include "platform/web/LocalStorage.h"
#include "platform/web/PageCalls.h"
#include "platform/web/PageDatabase.h"
#include "platform/web/PageSaveCodes.h"
#include "platform/web/PageText.h"
#include "sim/PropertyText.h"
#include "state/GameData.h"

namespace spinville::web {

namespace {

using runtime::FrameOutcome;
using runtime::GameRuntime;
using runtime::RuntimeSettings;

// Where the page's preloaded files are, and where pictures wait to be downloaded.
constexpr const char* kAssetsDir = "/assets";
constexpr const char* kScreenshotDir = "/screenshots";

// The player's settings (music, sounds, frame rate) in a key of their own beside the game's,
// not among them: the Delete key's reset leaves them.
constexpr const char* kSettingsKey = "spinville-settings";

// A rAF tick this much or less before the frame is due draws it (the display's ticks do not
// fall exactly on the frame pacer's times).
constexpr double kFrameSlackSeconds = 0.004;

class PageSettingsStorage final : public runtime::SettingsStorage {
  public:
    explicit PageSettingsStorage(TextStorage& storage) : storage_(storage) {}
    std::optional<std::string> read(std::string&) override { return storage_.get(kSettingsKey); }
    bool write(const std::string& text, std::string& error) override {
        if (storage_.set(kSettingsKey, text)) return true;
        error = "the browser's storage is full";
        return false;
    }
    std::string name() const override {
        return std::string("localStorage \"") + kSettingsKey + "\"";
    }

  private:
    TextStorage& storage_;
};

// The day the game last suggested a way to keep a save that the browser may clear.
constexpr const char* kKeepingHintKey = "spinville-keeping-hint";
constexpr const char* kKeepingHint =
    "This browser may clear the saved game after a while. Install Spinville (Add to Home "
    "screen), or keep a save code: settings, Export save.";

struct Page {
    LocalStorage storage;
    PageDatabase database;
    BrowserStore* store = nullptr;  // the runtime's, while it is open
    std::optional<bool> kept;       // whether the browser keeps the site's data for good
    std::unique_ptr<GameRuntime> runtime;
    bool firstFrameTold = false;
    bool left = false;  // the game moved to another tab
    bool held = false;  // no frame and no page event until the page knows the game is still its
    // The browser may clear the save and the player has not been told so today: said when the
    // player comes back to the game, not in the middle of play (a first visit's first tap).
    bool keepingHintDue = false;
    bool wasHidden = false;
};
Page* page = nullptr;

GameRuntime* runningGame() {
    return page && !page->left && page->runtime && page->runtime->running() ? page->runtime.get()
                                                                            : nullptr;
}

std::vector<std::string> browserLanguages() {
    std::vector<std::string> list;
    std::istringstream lines(takePageText(spinville_page_languages()).value_or(""));
    for (std::string line; std::getline(lines, line);) list.push_back(line);
    return list;
}

std::unique_ptr<Locale> browserLocale() {
    try {
        return makeIcuLocale(chooseLocaleTag(browserLanguages()));
    } catch (const UnknownLocale&) {
        return makeIcuLocale("en-US");
    }
}

// The player sees what went wrong with the saved game on the screen; the console has the
// warning lines (a notice is no error of the page).
GameStore openBrowserStore(Log& log) {
    auto store = std::make_unique<BrowserStore>(page->database, PageDatabase::opened(),
                                                page->storage, log, [](const std::string& text) {
                                                    if (page->runtime)
                                                        page->runtime->showNotice(text);
                                                });
    PageDatabase::taken();
    if (store->openNotice()) page->runtime->showNotice(*store->openNotice());
    page->store = store.get();
    spinville_page_ask_kept();
    GameStore opened;
    opened.store = std::move(store);
    return opened;
}

// The settings' line on how this browser keeps the saved game.
std::string saveKeeping() {
    if (!page->store) return {};
    switch (page->store->keeping()) {
        case BrowserStore::Keeping::Refused:
            return "This browser keeps no save here: progress lasts until the page is closed.";
        case BrowserStore::Keeping::Behind:
            return "The save is behind: the browser's storage does not take it.";
        case BrowserStore::Keeping::Saved:
            break;
    }
    if (!page->kept) return {};
    return *page->kept ? "The save is kept in this browser for good."
                       : "The browser may clear this save: install the game or keep a save code.";
}

// At most once a day of play, where the browser may clear the save, when the player comes back.
void suggestKeeping() {
    if (!page->keepingHintDue || !page->runtime || !page->store ||
        page->store->keeping() == BrowserStore::Keeping::Refused)
        return;
    page->keepingHintDue = false;
    const std::string today = dateStamp().substr(0, 10);
    if (page->storage.get(kKeepingHintKey) == today) return;
    if (!page->storage.set(kKeepingHintKey, today)) return;
    std::printf("spinville: %s\n", kKeepingHint);
    page->runtime->showNotice(kKeepingHint);
}

void offerDownload(const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    spinville_page_offer_download(path.c_str(), name.c_str());
}

RuntimeSettings pageSettings() {
    RuntimeSettings s;
    // The canvas fills the page; SDL follows its size as the page lays it out.
    s.window.width = std::max(1, spinville_page_width());
    s.window.height = std::max(1, spinville_page_height());
    s.assetsDir = kAssetsDir;
    s.screenshotDir = kScreenshotDir;
    s.screenshotWritten = offerDownload;
    s.windowEventsPause = false;  // the page's life cycle pauses the game
    s.musicLater = true;          // fetched after the first frame (page-library.js)
    // A page draws without multisampling unless ?msaa=N (the desktop's --msaa) asks for it:
    // where WebGL falls back to the CPU, four samples double the city's frame time, and a
    // phone's high pixel ratio already smooths the edges.
    s.window.msaa = 0;
    if (int msaa = spinville_page_number_parameter("msaa"); msaa >= 0)
        s.window.msaa = std::min(msaa, 16);
    // ?resolution=1 keeps the 3D view at the full resolution, ?resolution=0 adaptive,
    // whatever the player's setting.
    if (int full = spinville_page_number_parameter("resolution"); full >= 0)
        s.fullResolution = full != 0;
    s.benchmarkFrames = std::max(0, spinville_page_number_parameter("benchmark"));
    if (s.benchmarkFrames > 0) {
        // Each frame finished before the next: the figures are the time to draw a frame.
        s.finishEachFrame = true;
        s.peakMemoryMegabytes = spinville_page_memory_megabytes;
    } else {
        s.openStore = openBrowserStore;
        s.saveKeeping = saveKeeping;
        s.settingsStorage = [] { return std::make_unique<PageSettingsStorage>(page->storage); };
        addPageSaveCodes(s, page->storage, runningGame);
    }
    return s;
}

void frame() {
    if (page->held) return;
    GameRuntime& runtime = *page->runtime;
    // The browser calls at the display's rate; the game draws at its own pace (30 frames a
    // second while nothing moves, or as the player chose).
    if (runtime.secondsToNextFrame() > kFrameSlackSeconds) return;
    // The runtime's step commits what the frame wrote to the saved game as one.
    FrameOutcome outcome = runtime.frame();
    if (!page->firstFrameTold && runtime.firstFrameDrawn()) {
        page->firstFrameTold = true;
        spinville_page_first_frame();
    }
    if (outcome == FrameOutcome::Quit) {
        emscripten_cancel_main_loop();
        runtime.finish();
        page->store = nullptr;
    }
}

}  // namespace

}  // namespace spinville::web

// Called by the page (page-library.js).
extern "C" {

EMSCRIPTEN_KEEPALIVE void spinville_on_hidden(int hidden) {
    if (spinville::web::page && spinville::web::page->held) return;  // told again on release
    using spinville::web::page;
    auto* game = spinville::web::runningGame();
    if (game) game->setPaused(hidden != 0);
    // Back from the background: the moment for a word on keeping the save.
    if (game && page->wasHidden && !hidden) spinville::web::suggestKeeping();
    if (page) page->wasHidden = hidden != 0;
}

// How the last transaction of the saved game ended (SaveDatabase::Outcome).
EMSCRIPTEN_KEEPALIVE void spinville_save_ended(int outcome) {
    using spinville::web::page;
    if (page && page->store)
        page->store->transactionEnded(static_cast<spinville::SaveDatabase::Outcome>(outcome));
}

// The saved game's database was removed (site data cleared) while nothing was on its way.
EMSCRIPTEN_KEEPALIVE void spinville_save_gone() {
    using spinville::web::page;
    if (page && page->store) page->store->databaseGone();
}

// window.spinvilleSave.commitNow and stop.
EMSCRIPTEN_KEEPALIVE void spinville_save_flush() {
    using spinville::web::page;
    if (page && page->store) page->store->flush();
}

// A page frozen in the background holds its store until it knows the game is still its own.
EMSCRIPTEN_KEEPALIVE void spinville_save_hold(int held) {
    using spinville::web::page;
    if (page && page->store) page->store->hold(held != 0);
}

EMSCRIPTEN_KEEPALIVE void spinville_save_stop() {
    using spinville::web::page;
    if (page && page->store) page->store->stop();
}

// Whether the browser keeps the site's data for good; `asked`: the answer to the game's request.
EMSCRIPTEN_KEEPALIVE void spinville_on_kept(int kept, int asked) {
    using spinville::web::page;
    if (!page) return;
    page->kept = kept != 0;
    if (!kept && asked) page->keepingHintDue = true;
}

// Back from the background, the page holds the game (1) until it knows the game is still this
// tab's (tabs.js), then releases it (0).
EMSCRIPTEN_KEEPALIVE void spinville_hold(int held) {
    using spinville::web::page;
    if (!page) return;
    page->held = held != 0;
    if (page->store) page->store->hold(page->held);  // nor anything saved
}

// The game moved to another tab (tabs.js), after this one's store was stopped: it stays paused,
// draws no more frames and answers no more page events.
EMSCRIPTEN_KEEPALIVE void spinville_leave() {
    auto* game = spinville::web::runningGame();
    if (!game) return;
    game->setPaused(true);
    spinville::web::page->left = true;
    emscripten_cancel_main_loop();
}

// The music's file has been written to the assets' audio folder.
EMSCRIPTEN_KEEPALIVE void spinville_on_music() {
    if (auto* game = spinville::web::runningGame()) game->musicArrived();
}

EMSCRIPTEN_KEEPALIVE void spinville_on_insets(float top, float right, float bottom, float left) {
    if (auto* game = spinville::web::runningGame()) game->setSafeInsets(top, right, bottom, left);
}

// The value of a game property as the headless runner's get prints it; null for no such name.
EMSCRIPTEN_KEEPALIVE char* spinville_test_get(const char* name) {
    const spinville::PropertyInfo* p = spinville::GameData::findProperty(name);
    if (!p) return nullptr;
    std::string text = spinville::propertyText(*p);
    return strdup(text.c_str());
}

// The rectangle the named 3D object's shape covers (four floats at `out`: left, top, width,
// height): 1, else 0 when it is not drawn, -1 when there is no such object.
EMSCRIPTEN_KEEPALIVE int spinville_test_screen_bounds(const char* name, float* out) {
    auto* game = spinville::web::runningGame();
    spinville::GameObject* object = game ? game->engine()->find(name) : nullptr;
    if (!object) return -1;
    auto bounds = spinville::runtime::screenBoundsOf(game->engine()->scene(), game->lens(), *object,
                                                     game->windowSize());
    if (!bounds) return 0;
    out[0] = bounds->min.x;
    out[1] = bounds->min.y;
    out[2] = bounds->size.x;
    out[3] = bounds->size.y;
    return 1;
}

// The controls of the last frame, a line each: name, left, top, width and height in CSS pixels,
// separated by tabs.
EMSCRIPTEN_KEEPALIVE char* spinville_test_controls() {
    std::string lines;
    char numbers[96];
    auto* game = spinville::web::runningGame();
    if (!game) return strdup("");
    for (const spinville::runtime::ui::DrawnControl& c : game->ui().drawnControls()) {
        std::snprintf(numbers, sizeof numbers, "\t%.1f\t%.1f\t%.1f\t%.1f\n", c.min.x, c.min.y,
                      c.size.x, c.size.y);
        lines += c.name + numbers;
    }
    return strdup(lines.c_str());
}

// The texts of the last frame, a line each: the text, the left and top of its first line and
// its em, in CSS pixels, separated by tabs.
EMSCRIPTEN_KEEPALIVE char* spinville_test_texts() {
    std::string lines;
    char numbers[96];
    auto* game = spinville::web::runningGame();
    if (!game) return strdup("");
    for (const spinville::runtime::ui::DrawnText& t : game->ui().drawnTexts()) {
        std::snprintf(numbers, sizeof numbers, "\t%.1f\t%.1f\t%.2f\n", t.at.x, t.at.y, t.em);
        lines += t.text + numbers;
    }
    return strdup(lines.c_str());
}

// The marks of the last frame (badges, video marks, the goal, the counter's count, gains,
// bursts, the boost, the advert's state), a line each: kind, name, text, left, top, width and
// height in CSS pixels, separated by tabs.
EMSCRIPTEN_KEEPALIVE char* spinville_test_marks() {
    std::string lines;
    char numbers[96];
    for (const spinville::runtime::ui::DrawnMark& m : spinville::runtime::ui::drawnMarks()) {
        std::snprintf(numbers, sizeof numbers, "\t%.1f\t%.1f\t%.1f\t%.1f\n", m.min.x, m.min.y,
                      m.size.x, m.size.y);
        lines += m.kind + "\t" + m.name + "\t" + m.text + numbers;
    }
    return strdup(lines.c_str());
}

// Where the named object is drawn (two floats at `out`): 1, else 0 when it is not on the
// screen, -1 when there is no such object.
EMSCRIPTEN_KEEPALIVE int spinville_test_screen_point(const char* name, float* out) {
    auto* game = spinville::web::runningGame();
    spinville::GameObject* object = game ? game->engine()->find(name) : nullptr;
    if (!object) return -1;
    auto point = spinville::runtime::screenPointOf(game->engine()->scene(), game->lens(), *object,
                                                   game->ui().boxes(), game->windowSize());
    if (!point) return 0;
    out[0] = point->x;
    out[1] = point->y;
    return 1;
}

// The line the screen adds to the named UI element (what a reward gives), or null for no such
// object.
EMSCRIPTEN_KEEPALIVE char* spinville_test_caption(const char* name) {
    auto* game = spinville::web::runningGame();
    spinville::GameObject* object = game ? game->engine()->find(name) : nullptr;
    return object ? strdup(game->caption(*object).c_str()) : nullptr;
}

// Where one of the runtime's own controls (the gear, the settings' buttons) is drawn: 1, else
// 0 when it is not shown.
EMSCRIPTEN_KEEPALIVE int spinville_test_control_point(const char* name, float* out) {
    auto* game = spinville::web::runningGame();
    std::optional<glm::vec2> point = game ? game->controlPoint(name) : std::nullopt;
    if (!point) return 0;
    out[0] = point->x;
    out[1] = point->y;
    return 1;
}
}

int main() {
    using namespace spinville::web;
    auto started = std::chrono::steady_clock::now();
    spinville::setDataDirectory(kAssetsDir);
    page = new Page;  // lives as long as the page
    if (spinville_page_has_parameter("testapi")) spinville_page_install_test_api();
    RuntimeSettings settings = pageSettings();
    bool benchmark = settings.benchmarkFrames > 0;
    page->runtime = std::make_unique<GameRuntime>(spinville::look::presentation(),
                                                  std::move(settings), browserLocale(), started);
    if (int status = page->runtime->start(); status != 0) {
        std::fprintf(stderr, "spinville: the game cannot start (status %d)\n", status);
        return status;
    }
    spinville_page_watch_insets();
    spinville_page_watch_life_cycle();
    // A page opened in the background starts paused.
    if (spinville_page_hidden()) page->runtime->setPaused(true);
    emscripten_set_main_loop(frame, 0, false);
    // A benchmark plays its frames back to back. With ?presented=1 each frame waits for the
    // browser's next one instead, so that every frame is also put on the screen (as fast as the
    // browser goes: its frame-rate limit is lifted by a command-line switch, see
    // tests/page/benchmark.mjs).
    if (benchmark && spinville_page_number_parameter("presented") <= 0)
        emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    return 0;
}
