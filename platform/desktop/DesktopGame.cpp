#include "platform/desktop/DesktopGame.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <imgui.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "display/AmountFormat.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/QuitSignals.h"
#include "platform/desktop/AdOverlay.h"
#include "platform/desktop/Animation.h"
#include "platform/desktop/GlScreenCapture.h"
#include "platform/desktop/GlWindow.h"
#include "platform/desktop/Particles.h"
#include "platform/desktop/Picking.h"
#include "platform/desktop/SceneRenderer.h"
#include "platform/desktop/SdlAudio.h"
#include "platform/desktop/SdlInput.h"
#include "platform/desktop/TestAdService.h"
#include "platform/desktop/UiRenderer.h"
#include "platform/locale/IcuLocale.h"
#include "platform/locale/SystemClock.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/GameStore.h"
#include "platform/store/MemoryStore.h"
#include "state/GameData.h"

namespace spinville::desktop {

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

// The game's log lines, on standard output (warnings on standard error).
class StreamLog final : public Log {
  public:
    void plain(std::string_view line) override {
        std::printf("%.*s\n", static_cast<int>(line.size()), line.data());
        std::fflush(stdout);
    }
    void warning(std::string_view line) override {
        std::fprintf(stderr, "warning: %.*s\n", static_cast<int>(line.size()), line.data());
    }
};

// Longest frame the game is told of: after a stall (a window drag, a slow disk) the game
// takes a third of a second rather than a jump.
constexpr float kMaxFrameSeconds = 1.0f / 3.0f;
constexpr double kTargetFrameSeconds = 1.0 / 60.0;
constexpr float kNoticeSeconds = 8.0f;

// The benchmark's city: every parcel bought, every building open, ten full top wheels, the
// tutorial over.
void fillCityForBenchmark() {
    GameData::Parsel = 25;
    for (int n = 1; n <= 25; ++n) GameData::buildingLevel(n) = 1;
    for (int slot = 1; slot <= 10; ++slot) {
        GameData::wheelTier(slot) = 3;
        GameData::wheelHamsters(slot) = 3;
    }
    GameData::Carksatildi = 10;
    GameData::Hamsterlimit = 30;
    GameData::HamsterSayisi = 30;
    GameData::Ogretici = 7;
    GameData::First = 1;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(std::ceil(p * static_cast<double>(v.size())));
    return v[std::min(v.size() - 1, i == 0 ? 0 : i - 1)];
}

class Game {
  public:
    Game(const DesktopOptions& options, Clock::time_point started)
        : options_(options), started_(started), ads_(options.ads, log_) {}

    int run();

  private:
    bool setUpStore();
    bool hasDisplay() const;
    bool setUpLocale();
    void handleEvent(const SDL_Event& e);
    void setPaused(bool paused);
    void updateSizes();
    void step(float dt);
    void render();
    void drawFrame(int width, int height, float factor);
    void shutDown();
    int benchmark();

    const DesktopOptions& options_;
    Clock::time_point started_;
    StreamLog log_;
    std::unique_ptr<KeyValueStore> store_;
    std::unique_ptr<Locale> locale_;
    SystemClock clock_;
    TestAdService ads_;
    std::unique_ptr<SdlAudio> audio_;
    SdlInput input_;
    ImGuiPointerOverUi overUi_;
    std::unique_ptr<GlScreenCapture> capture_;
    ComponentRegistry registry_;
    std::unique_ptr<GlWindow> window_;
    SceneRenderer renderer_;
    UiRenderer ui_;
    Animation animation_;
    Particles particles_;
    std::unique_ptr<Engine> engine_;

    std::string notice_;
    float noticeLeft_ = 0;
    bool quit_ = false;
    bool paused_ = false;
    bool minimised_ = false;
    bool hadFocus_ = false;
    bool focused_ = true;
    int width_ = 1, height_ = 1, drawableWidth_ = 1, drawableHeight_ = 1;
    CanvasFit fit_;
    double firstFrameSeconds_ = -1;
    bool offscreen_ = false;
};

bool Game::setUpLocale() {
    std::string tag = options_.locale ? *options_.locale : systemLocaleTag();
    try {
        locale_ = makeIcuLocale(tag);
    } catch (const UnknownLocale&) {
        if (options_.locale) {
            std::fprintf(stderr, "spinville: --locale: unknown locale \"%s\"\n", tag.c_str());
            return false;
        }
        locale_ = makeIcuLocale("en-US");
    }
    setAmountDecimalMark(locale_->decimalMark());
    return true;
}

bool Game::setUpStore() {
    if (options_.benchmarkFrames > 0 && !options_.storeDir) {
        // The benchmark plays a full city of its own and never touches the saved game.
        store_ = std::make_unique<MemoryStore>(log_);
        GameData::attach(store_.get());
        GameData::unload();
        fillCityForBenchmark();
        return true;
    }
    std::string dir = options_.storeDir ? *options_.storeDir : defaultStoreDirectory();
    GameStore opened = openGameStore(dir, log_);
    if (opened.refusal) {
        std::fprintf(stderr, "spinville: %s\n", opened.refusal->c_str());
        if (hasDisplay())
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Spinville", opened.refusal->c_str(),
                                     window_->sdl());
        return false;
    }
    if (opened.notice) {
        notice_ = *opened.notice;
        noticeLeft_ = kNoticeSeconds;
        std::fprintf(stderr, "spinville: %s\n", notice_.c_str());
    }
    store_ = std::move(opened.store);
    GameData::attach(store_.get());
    GameData::unload();
    if (options_.benchmarkFrames > 0) fillCityForBenchmark();
    return true;
}

void Game::updateSizes() {
    window_->size(width_, height_);
    window_->drawableSize(drawableWidth_, drawableHeight_);
    input_.setWindowSize(width_, height_, drawableWidth_, drawableHeight_);
    fit_ = fitCanvas(static_cast<float>(width_), static_cast<float>(height_));
    if (engine_) engine_->setScreenSize(drawableWidth_, drawableHeight_);
}

void Game::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    engine_->pause(paused);
    if (paused) store_->flush();
}

// A message box needs a screen; with the offscreen driver there is none to show it on.
bool Game::hasDisplay() const {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && std::string(driver) == "offscreen") return false;
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

void Game::handleEvent(const SDL_Event& e) {
    ui_.processEvent(e);
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            return;
        case SDL_APP_WILLENTERBACKGROUND:  // phones
            setPaused(true);
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            setPaused(false);
            return;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    minimised_ = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    minimised_ = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    hadFocus_ = true;
                    focused_ = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focused_ = false;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    updateSizes();
                    break;
                default:
                    break;
            }
            // A window that never had the focus (a test display with no window manager) is
            // not paused for the lack of it.
            if (options_.benchmarkFrames == 0) setPaused(minimised_ || (hadFocus_ && !focused_));
            return;
        default:
            input_.handle(e);
            return;
    }
}

void Game::step(float dt) {
    input_.setBlocked(ads_.showing().has_value());
    ads_.update(secondsSince(started_));
    ui_.beginFrame(input_.pointer(), input_.heldNow() || input_.pressedThisFrame());
    Scene& scene = engine_->scene();
    // A press on the 3D view taps the nearest collider under the pointer, unless the UI (or
    // the advert) has the pointer.
    if (input_.pressedThisFrame() && !ads_.showing() && !overUi_.raycastHitsUi()) {
        Ray ray = screenRay(cameraPose(scene.mainCamera()), input_.pointer(),
                            {static_cast<float>(width_), static_cast<float>(height_)});
        if (GameObject* hit = pickCollider(scene, ray)) engine_->tap(*hit);
    }
    engine_->frame(dt);
    animation_.update(scene, dt);
    particles_.update(scene, engine_->time(), dt);
    std::vector<GameObject*> pressed = ui_.build(scene, fit_);
    drawAdvert(ads_, ui_.font(), fit_, {static_cast<float>(width_), static_cast<float>(height_)},
               secondsSince(started_));
    noticeLeft_ -= dt;
    ui_.notice(notice_, noticeLeft_, fit_);
    ui_.endFrame();
    for (GameObject* button : pressed) engine_->press(*button);
}

void Game::drawFrame(int width, int height, float factor) {
    renderer_.draw(width, height);
    ui_.draw(factor);
}

void Game::render() {
    renderer_.prepare(engine_->scene(), animation_, particles_,
                      static_cast<float>(drawableWidth_) / static_cast<float>(drawableHeight_));
    drawFrame(drawableWidth_, drawableHeight_, 1.0f);
    capture_->takePending(drawableWidth_, drawableHeight_, options_.msaa,
                          [this](int w, int h, float factor) { drawFrame(w, h, factor); });
    window_->swap();
    // With no screen to present to (SDL's offscreen driver) a swap waits for nothing, and the
    // software renderer would queue frames without end: wait for each frame to be drawn.
    if (offscreen_) glFinish();
    if (firstFrameSeconds_ < 0) firstFrameSeconds_ = secondsSince(started_);
}

void Game::shutDown() {
    // The pause handler runs while the store is still open; then everything written is forced
    // to the disk and the store is closed.
    if (engine_) {
        if (!paused_) {
            engine_->pause(true);
            store_->flush();
        }
        engine_->destroy();
        engine_.reset();
    }
    GameData::attach(nullptr);
    store_.reset();
}

int Game::run() {
    if (!setUpLocale()) return 2;
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_ANDROID_BLOCK_ON_PAUSE, "1");
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "spinville: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    watchQuitSignals();  // after SDL_Init, which sets handlers of its own
    WindowSettings ws;
    ws.width = options_.windowWidth;
    ws.height = options_.windowHeight;
    ws.fullscreen = options_.fullscreen;
    ws.vsync = options_.benchmarkFrames == 0;
    ws.msaa = options_.msaa;
    std::string error;
    window_ = GlWindow::open(ws, error);
    if (!window_) {
        std::fprintf(stderr, "spinville: %s\n", error.c_str());
        SDL_Quit();
        return 1;
    }
    offscreen_ = std::string(window_->videoDriver()) == "offscreen";
    if (!renderer_.init(error) || !ui_.init(window_->sdl(), window_->context(), error)) {
        std::fprintf(stderr, "spinville: %s\n", error.c_str());
        return 1;
    }
    if (!setUpStore()) return 1;
    audio_ = std::make_unique<SdlAudio>(std::string(SPINVILLE_ASSETS_DIR) + "/audio");
    audio_->open();
    capture_ = std::make_unique<GlScreenCapture>(
        options_.screenshotDir ? *options_.screenshotDir : defaultScreenshotDirectory());

    registerGameComponents(registry_);
    Services services{store_.get(), &clock_, locale_.get(), &ads_,         &log_,
                      audio_.get(), &input_, &overUi_,      capture_.get()};
    uint32_t seed = options_.seed ? *options_.seed : std::random_device{}();
    engine_ = std::make_unique<Engine>(registry_, services, seed);
    updateSizes();
    std::string scene = options_.scene.empty()
                            ? std::string(SPINVILLE_ASSETS_DIR) + "/scene/main.json"
                            : options_.scene;
    try {
        engine_->load(scene);
    } catch (const SceneError& e) {
        std::fprintf(stderr, "spinville: %s\n", e.what());
        engine_.reset();
        shutDown();
        return 2;
    }
    engine_->launch();

    if (options_.benchmarkFrames > 0) {
        int status = benchmark();
        shutDown();
        return status;
    }

    Clock::time_point last = Clock::now();
    while (!quit_) {
        input_.beginFrame();
        SDL_Event e;
        while (SDL_PollEvent(&e)) handleEvent(e);
        if (quitSignal()) quit_ = true;
        if (quit_) break;
        if (paused_) {
            // Nothing runs while the game is paused; the loop waits for the window to return.
            SDL_WaitEventTimeout(nullptr, 200);
            last = Clock::now();
            continue;
        }
        Clock::time_point now = Clock::now();
        float dt = std::min(static_cast<float>(std::chrono::duration<double>(now - last).count()),
                            kMaxFrameSeconds);
        last = now;
        step(dt);
        render();
        // Where the display does not pace the frames, the loop does.
        double spent = std::chrono::duration<double>(Clock::now() - now).count();
        if (spent < kTargetFrameSeconds)
            SDL_Delay(static_cast<Uint32>((kTargetFrameSeconds - spent) * 1000.0));
    }
    shutDown();
    return 0;  // a signal is a way to quit like any other
}

int Game::benchmark() {
    const int n = options_.benchmarkFrames;
    std::vector<double> city, room;
    auto play = [&](int frames, std::vector<double>* times) {
        Clock::time_point last = Clock::now();
        for (int i = 0; i < frames && !quit_; ++i) {
            input_.beginFrame();
            SDL_Event e;
            while (SDL_PollEvent(&e)) handleEvent(e);
            step(1.0f / 60.0f);
            render();
            Clock::time_point now = Clock::now();
            if (times)
                times->push_back(std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
        }
    };
    // With --screenshots each view leaves a picture of its last frame.
    auto picture = [&](const char* name) {
        if (options_.screenshotDir) capture_->capture(name, 1);
    };
    play(30, nullptr);
    play(n, &city);
    picture("benchmark-city.png");
    play(1, nullptr);
    size_t cityObjects = renderer_.drawnObjects(), cityVertices = renderer_.vertexCount();
    if (GameObject* building = engine_->find("hamsterBuilding")) engine_->tap(*building);
    play(120, nullptr);  // the camera glides into the hamster room
    play(n, &room);
    picture("benchmark-hamster-room.png");
    play(1, nullptr);
    size_t roomObjects = renderer_.drawnObjects(), roomVertices = renderer_.vertexCount();
    std::vector<double> all = city;
    all.insert(all.end(), room.begin(), room.end());

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("benchmark: window %dx%d (drawable %dx%d), video driver %s, %d frames per view\n",
                width_, height_, drawableWidth_, drawableHeight_, window_->videoDriver(), n);
    std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    auto line = [](const char* what, const std::vector<double>& t, size_t objects,
                   size_t vertices) {
        double median = percentile(t, 0.5);
        std::printf("%-14s median %.2f ms (%.0f fps), p99 %.2f ms", what, median,
                    median > 0 ? 1000.0 / median : 0.0, percentile(t, 0.99));
        if (objects) std::printf(", %zu objects drawn, %zu vertices", objects, vertices);
        std::printf("\n");
    };
    line("city:", city, cityObjects, cityVertices);
    line("hamster room:", room, roomObjects, roomVertices);
    line("all frames:", all, 0, 0);
    std::printf("start to first frame: %.0f ms\n", firstFrameSeconds_ * 1000.0);
    std::printf("peak memory: %.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    std::fflush(stdout);
    return 0;
}

}  // namespace

int runDesktopGame(const DesktopOptions& options, Clock::time_point started) {
    Game game(options, started);
    int status = game.run();
    SDL_Quit();
    return status;
}

}  // namespace spinville::desktop
