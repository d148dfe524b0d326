// spinville in a browser page: the shared window runtime driven by the browser's frame
// callback, with the page's storage, the browser's languages, the page's life cycle (hidden,
// left, shown again), screenshots offered as downloads and, with ?testapi in the address, the
// test interface `window.spinville`.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/AssetPaths.h"
#include "platform/desktop/GameRuntime.h"
#include "platform/desktop/ScreenPoint.h"
#include "platform/locale/IcuLocale.h"
#include "platform/web/BrowserLocale.h"
#include "platform/web/BrowserStore.h"
#include "platform/web/LocalStorage.h"
#include "platform/web/PageText.h"
#include "sim/PropertyText.h"
#include "state/GameData.h"

using spinville::desktop::FrameOutcome;
using spinville::desktop::GameRuntime;
using spinville::desktop::RuntimeSettings;

namespace spinville::web {

namespace {

// Where the page's preloaded files are, and where pictures wait to be downloaded.
constexpr const char* kAssetsDir = "/assets";
constexpr const char* kScreenshotDir = "/screenshots";

EM_JS(char*, page_languages, (), {
    const list = navigator.languages && navigator.languages.length ? navigator.languages
                                                                   : [navigator.language || ""];
    return Module.spinvilleText(list.join("\n"));
});

EM_JS(int, page_has_parameter, (const char* name),
      { return new URLSearchParams(location.search).has(UTF8ToString(name)) ? 1 : 0; });

// The whole number given to a parameter of the address, -1 when it has none.
EM_JS(int, page_number_parameter, (const char* name), {
    const text = new URLSearchParams(location.search).get(UTF8ToString(name));
    if (text == = null || ! / ^[0 - 9] {
          1, 7
        } $ /.test(text))
        return -1;
    return Number(text);
});

EM_JS(double, page_memory_megabytes, (), { return HEAP8.length / (1024 * 1024); });

// The safe-area insets in CSS pixels, through an element padded by them (web/index.html).
EM_JS(void, page_watch_insets, (), {
    const probe = document.getElementById("safe-area");
    const send = () = > {
        if (!probe) return;
        const style = getComputedStyle(probe);
        const px = (side) = > parseFloat(style.getPropertyValue("padding-" + side)) || 0;
        _spinville_page_insets(px("top"), px("right"), px("bottom"), px("left"));
    };
    window.addEventListener("resize", send);
    window.addEventListener("orientationchange", send);
    send();
});

// Hidden or left, the game pauses (and its store is complete); shown again, it resumes.
EM_JS(void, page_watch_life_cycle, (), {
    const hidden = () = > document.visibilityState == = "hidden" ? 1 : 0;
    document.addEventListener("visibilitychange", () = > _spinville_page_hidden(hidden()));
    window.addEventListener("pagehide", () = > _spinville_page_hidden(1));
    window.addEventListener("pageshow", () = > _spinville_page_hidden(hidden()));
});

// Offers the picture at `path` (in the page's memory files) as a download named `name`.
EM_JS(void, page_offer_download, (const char* path, const char* name), {
    const file = UTF8ToString(path);
    const bytes = FS.readFile(file);
    FS.unlink(file);
    const url = URL.createObjectURL(new Blob([bytes], {
        type:
            "image/png"
    }));
    const link = document.createElement("a");
    link.href = url;
    link.download = UTF8ToString(name);
    link.style.display = "none";
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() = > URL.revokeObjectURL(url), 60000);
});

EM_JS(void, page_install_test_api, (), {
    let resolveReady;
    const ready = new Promise((resolve) = > { resolveReady = resolve; });
    Module.spinvilleFirstFrame = () = > resolveReady();
    const call = (fn, name) = > {
        const text = Module.spinvilleText(String(name));
        try {
            return fn(text);
        } finally {
            _spinville_release(text);
        }
    };
    window.spinville = {ready, get(name){const value = call(_spinville_test_get, name);
    if (!value) throw new Error('unknown property "' + name + '"');
    const text = UTF8ToString(value);
    _spinville_release(value);
    return text;
        },
        screenPoint(name) {
    const out = _spinville_alloc(8);
    try {
        const found = call((text) = > _spinville_test_screen_point(text, out), name);
        if (found < 0) throw new Error('unknown object "' + name + '"');
        if (found == = 0) return null;
        return [ HEAPF32[out >> 2], HEAPF32[(out >> 2) + 1] ];
    } finally {
        _spinville_release(out);
    }
        },
};
});

EM_JS(void, page_first_frame, (), {
    performance.mark("spinville-first-frame");
    document.documentElement.classList.add("spinville-running");
    if (Module.spinvilleFirstFrame) Module.spinvilleFirstFrame();
});

struct Page {
    LocalStorage storage;
    std::unique_ptr<GameRuntime> runtime;
    bool firstFrameTold = false;
};
Page* page = nullptr;

std::vector<std::string> browserLanguages() {
    std::vector<std::string> list;
    std::istringstream lines(takePageText(page_languages()).value_or(""));
    for (std::string line; std::getline(lines, line);) list.push_back(line);
    return list;
}

RuntimeSettings pageSettings() {
    RuntimeSettings s;
    // The canvas fills the page; SDL takes its size from the page's layout.
    s.window.width = EM_ASM_INT({ return window.innerWidth; });
    s.window.height = EM_ASM_INT({ return window.innerHeight; });
    s.assetsDir = kAssetsDir;
    s.screenshotDir = kScreenshotDir;
    s.windowEventsPause = false;
    s.benchmarkFrames = std::max(0, page_number_parameter("benchmark"));
    if (s.benchmarkFrames > 0) {
        // Frames as fast as they are drawn, each one finished: the figures are drawing times.
        s.finishEachFrame = true;
        s.peakMemoryMegabytes = page_memory_megabytes;
    } else {
        s.openStore = [](Log& log) {
            auto store =
                std::make_unique<BrowserStore>(page->storage, log, [](const std::string& text) {
                    if (page && page->runtime) page->runtime->showNotice(text);
                });
            GameStore opened;
            opened.notice = store->openNotice();
            opened.store = std::move(store);
            return opened;
        };
    }
    s.screenshotWritten = [](const std::string& path) {
        std::string name = path.substr(path.find_last_of('/') + 1);
        page_offer_download(path.c_str(), name.c_str());
    };
    return s;
}

void frame() {
    GameRuntime& runtime = *page->runtime;
    FrameOutcome outcome = runtime.frame();
    if (!page->firstFrameTold && runtime.firstFrameDrawn()) {
        page->firstFrameTold = true;
        page_first_frame();
    }
    if (outcome == FrameOutcome::Quit) {
        emscripten_cancel_main_loop();
        runtime.finish();
    }
}

}  // namespace

}  // namespace spinville::web

using spinville::web::page;

extern "C" {

EMSCRIPTEN_KEEPALIVE void spinville_page_hidden(int hidden) {
    if (page && page->runtime && page->runtime->running()) page->runtime->setPaused(hidden != 0);
}

EMSCRIPTEN_KEEPALIVE void spinville_page_insets(float top, float right, float bottom, float left) {
    if (page && page->runtime) page->runtime->setSafeInsets(top, right, bottom, left);
}

// The value of a game property as the headless runner's get prints it; null for no such name.
EMSCRIPTEN_KEEPALIVE char* spinville_test_get(const char* name) {
    const spinville::PropertyInfo* p = spinville::GameData::findProperty(name);
    if (!p) return nullptr;
    std::string text = spinville::propertyText(*p);
    char* out = spinville_alloc(static_cast<int>(text.size() + 1));
    std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
}

// Where the named object is drawn (two floats at `out`): 1, 0 when it is not on the screen,
// -1 when there is no such object.
EMSCRIPTEN_KEEPALIVE int spinville_test_screen_point(const char* name, float* out) {
    if (!page || !page->runtime || !page->runtime->engine()) return -1;
    const GameRuntime& runtime = *page->runtime;
    spinville::GameObject* object = runtime.engine()->find(name);
    if (!object) return -1;
    auto point = spinville::desktop::screenPointOf(runtime.engine()->scene(), *object,
                                                   runtime.ui().boxes(), runtime.windowSize());
    if (!point) return 0;
    out[0] = point->x;
    out[1] = point->y;
    return 1;
}
}

int main() {
    using namespace spinville::web;
    auto started = std::chrono::steady_clock::now();
    installPageText();
    spinville::setDataDirectory(kAssetsDir);
    page = new Page;  // lives as long as the page
    std::string tag = chooseLocaleTag(browserLanguages());
    std::unique_ptr<spinville::Locale> locale;
    try {
        locale = spinville::makeIcuLocale(tag);
    } catch (const spinville::UnknownLocale&) {
        locale = spinville::makeIcuLocale("en-US");
    }
    if (page_has_parameter("testapi")) page_install_test_api();
    RuntimeSettings settings = pageSettings();
    bool benchmark = settings.benchmarkFrames > 0;
    page->runtime = std::make_unique<GameRuntime>(std::move(settings), std::move(locale), started);
    if (int status = page->runtime->start(); status != 0) {
        std::fprintf(stderr, "spinville: the game cannot start (status %d)\n", status);
        return status;
    }
    page_watch_insets();
    page_watch_life_cycle();
    // A page opened in the background starts paused.
    if (EM_ASM_INT({ return document.visibilityState == = "hidden" ? 1 : 0; }))
        page->runtime->setPaused(true);
    emscripten_set_main_loop(frame, 0, false);
    if (benchmark) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    return 0;
}
