#include "platform/runtime/app/GameRuntime.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "platform/runtime/camera/RoomLens.h"
#include "platform/runtime/input/Picking.h"
#include "platform/runtime/input/ScreenPoint.h"
#include "platform/runtime/render/Meshes.h"
#include "platform/runtime/render/SceneMath.h"
#include "platform/runtime/ui/AdOverlay.h"
#include "platform/runtime/ui/DrawnMarks.h"
#include "platform/runtime/ui/SaveCodeReader.h"
#include "platform/runtime/ui/SignLabels.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SaveFileStore.h"

// In the order of a game's life:
//   construction
//   start: the window, the renderer, the UI, the store, the sound, the scene
//   a frame: events, the game's step, drawing, pacing
//   the frame benchmark
//   what the platform tells: size, safe insets, pause, notices
//   save codes: export, import, and the game launched again
//   captions and the test interface's controls
//   the end

namespace spinville::runtime {

namespace {

using Clock = GameRuntime::Clock;

double secondsSince(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

// Longest frame the game is told of: after a stall (a window drag, a slow disk) the game
// takes a third of a second rather than a jump.
constexpr float kMaxFrameSeconds = 1.0f / 3.0f;
constexpr float kBenchmarkFrameSeconds = 1.0f / 60.0f;
constexpr float kNoticeSeconds = 8.0f;

// The benchmark's picture of a view: benchmark-NAME.png, its words joined by hyphens.
std::string benchmarkPictureOf(std::string view) {
    std::replace(view.begin(), view.end(), ' ', '-');
    return "benchmark-" + view + ".png";
}

// A message box needs a screen: none with SDL's offscreen driver or without a display.
bool canShowMessageBox() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && std::string(driver) == "offscreen") return false;
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

}  // namespace

// ---- the log ------------------------------------------------------------------------------------

void StreamLog::plain(std::string_view line) {
    std::printf("%.*s\n", static_cast<int>(line.size()), line.data());
    std::fflush(stdout);
}

void StreamLog::warning(std::string_view line) {
    std::fprintf(stderr, "warning: %.*s\n", static_cast<int>(line.size()), line.data());
}

// ---- construction -------------------------------------------------------------------------------

GameRuntime::GameRuntime(Presentation game, RuntimeSettings settings,
                         std::unique_ptr<Locale> locale, Clock::time_point started)
    : game_(std::move(game)),
      settings_(std::move(settings)),
      started_(started),
      locale_(std::move(locale)),
      ads_(settings_.ads, log_),
      lens_(game_.cameraPlaces) {}

GameRuntime::~GameRuntime() {
    finish();
}

// ---- start: the window, the renderer, the UI, the store, the sound, the scene -------------------

int GameRuntime::start() {
    game_.useDecimalMark(locale_->decimalMark());
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_ANDROID_BLOCK_ON_PAUSE, "1");
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "spinville: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    std::string error;
    window_ = GlWindow::open(settings_.window, error);
    if (!window_) {
        std::fprintf(stderr, "spinville: %s\n", error.c_str());
        return 1;
    }
    offscreen_ = std::string(window_->videoDriver()) == "offscreen";
    ui_.setHeldButtons(game_.heldByTutorial);
    ui_.setCaptions([this](const GameObject& element) { return uiCaption(element); });
    ui_.setSubtitles(game_.subtitle);
    renderer_.setModelChoice(game_.sceneLook.modelOf);
    std::vector<SceneRenderer::Scenery> scenery;
    for (const SceneLook::Piece& piece : game_.sceneLook.scenery) {
        glm::mat4 place = glm::translate(glm::mat4(1), piece.position);
        place = glm::rotate(place, glm::radians(piece.turn), glm::vec3(0, 1, 0));
        scenery.push_back({piece.model, glm::scale(place, glm::vec3(piece.scale))});
    }
    renderer_.setScenery(std::move(scenery));
    ui_.setShownTexts([this](const GameObject& label) -> std::optional<std::string> {
        if (label.name() != game_.coins.label || !coinCount_.differs()) return std::nullopt;
        return game_.coins.text(coinCount_.shown());
    });
    ui_.setDecorator([this](ImDrawList* list, const UiBox& box, float scale) {
        prompts_.decorate(list, box, scale, uiSeconds());
    });
    ui_.setAbsentLines(game_.absentLine);
    if (!renderer_.init(error) || !scaledView_.init(error) ||
        !ui_.init(window_->sdl(), window_->context(), error)) {
        std::fprintf(stderr, "spinville: %s\n", error.c_str());
        return 1;
    }
    if (!openStore()) return 1;
    audio_ = std::make_unique<SdlAudio>(settings_.assetsDir + "/audio");
    if (settings_.musicLater) audio_->awaitMusic();
    audio_->open();
    playerSettings_ = std::make_unique<SettingsModel>(
        settings_.settingsStorage ? settings_.settingsStorage()
                                  : std::make_unique<MemorySettingsStorage>(),
        [](const std::string& w) { std::fprintf(stderr, "spinville: %s\n", w.c_str()); });
    applySettings();
    setUpSaveCodes();
    capture_ = std::make_unique<GlScreenCapture>(settings_.screenshotDir);

    game_.registerTypes(registry_);
    Services services{store_.get(), &clock_, locale_.get(), &ads_,         &log_,
                      audio_.get(), &input_, &overUi_,      capture_.get()};
    uint32_t seed = settings_.seed ? *settings_.seed : std::random_device{}();
    engine_ = std::make_unique<Engine>(registry_, services, seed);
    updateSizes();
    scenePath_ =
        settings_.scene.empty() ? settings_.assetsDir + "/scene/main.json" : settings_.scene;
    awaySeconds_ = game_.secondsAway(*store_, *locale_, clock_.now());
    try {
        engine_->load(scenePath_);
    } catch (const SceneError& e) {
        std::fprintf(stderr, "spinville: %s\n", e.what());
        engine_.reset();
        finish();
        return 2;
    }
    // The panel's pictures of the buildings are drawn once, before the first frame.
    for (const SceneObject& entry : engine_->scene().objects())
        if (entry.ui && !entry.ui->picture.empty())
            if (const Mesh* mesh = models_.find(entry.ui->picture))
                ui_.setPicture(entry.ui->picture, renderer_.renderPicture(*mesh, 256));
    engine_->launch();
    if (settings_.benchmarkFrames > 0)
        benchmark_ =
            std::make_unique<FrameBenchmark>(settings_.benchmarkFrames, game_.benchmarkViews);
    lastFrame_ = Clock::now();
    return 0;
}

bool GameRuntime::openStore() {
    if (!settings_.openStore) {
        store_ = std::make_unique<MemoryStore>(log_);
    } else {
        GameStore opened = settings_.openStore(log_);
        if (opened.refusal) {
            std::fprintf(stderr, "spinville: %s\n", opened.refusal->c_str());
            if (canShowMessageBox() &&
                SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Spinville", opened.refusal->c_str(),
                                         window_->sdl()) != 0)
                std::fprintf(stderr, "spinville: no message box: %s\n", SDL_GetError());
            return false;
        }
        if (opened.notice) {
            showNotice(*opened.notice);
            std::fprintf(stderr, "spinville: %s\n", notice_.c_str());
        }
        // A disk that fills up in play is told on the screen as well as in the log.
        if (opened.saveFile)
            opened.saveFile->onProblem([this](const std::string& text) { showNotice(text); });
        store_ = std::move(opened.store);
    }
    if (!store_) return false;
    game_.keepStateIn(store_.get());
    game_.rereadState();
    // The benchmark's own full city lives only in memory: a store that was named is played
    // as it is, never overwritten.
    if (settings_.benchmarkFrames > 0 && !settings_.openStore) game_.fillBenchmarkGame();
    return true;
}

void GameRuntime::applySettings() {
    const Settings& s = playerSettings_->get();
    // The benchmark measures drawing alone.
    audio_->setMusicOn(s.music && settings_.benchmarkFrames == 0);
    audio_->setSoundsOn(s.sounds);
    pacer_.setMaxFrameRate(s.frameRate);
    renderScale_.setFixed(settings_.fullResolution.value_or(s.fullResolution));
}

// "Export save" and "Import save" in the settings, each leading to the save-code panel.
void GameRuntime::setUpSaveCodes() {
    SaveCodeFlow::Hooks hooks;
    hooks.exportCode = [this] { return exportSaveCode(); };
    hooks.copy = settings_.copyText ? settings_.copyText : [](const std::string& code) {
        SDL_SetClipboardText(code.c_str());
    };
    hooks.keepExport = settings_.keepExportedSave;
    hooks.import = [this](const SaveCodeContents& code) { return replaceSave(code); };
    saveFlow_ = std::make_unique<SaveCodeFlow>(std::move(hooks));
    std::function<void()> requestPaste = settings_.requestPaste;
    if (!requestPaste) {
        requestPaste = [this] {
            if (char* text = SDL_GetClipboardText()) {
                pasteSaveCode(text);
                SDL_free(text);
            }
        };
    }
    savePanel_ = std::make_unique<SaveCodePanel>(*saveFlow_, std::move(requestPaste));
    if (settings_.saveKeeping) settingsPanel_.setFootnote(settings_.saveKeeping);
    settingsPanel_.addAction({kExportSaveLabel, [this] {
                                  settingsPanel_.close();
                                  saveFlow_->openExport();
                              }});
    settingsPanel_.addAction({kImportSaveLabel, [this] {
                                  settingsPanel_.close();
                                  saveFlow_->openImport();
                              }});
}

// ---- a frame: events, the game's step, drawing, pacing ------------------------------------------

FrameOutcome GameRuntime::frame() {
    if (!engine_) return FrameOutcome::Quit;
    frameBegan_ = Clock::now();
    input_.beginFrame();
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e);
    if (quit_) return FrameOutcome::Quit;
    if (benchmark_) return benchmarkFrame();
    if (paused_) {
        // Nothing runs while the game is paused; the time away is no frame.
        lastFrame_ = frameBegan_;
        lastDrawn_.reset();
        return FrameOutcome::Paused;
    }
    float dt = std::min(
        static_cast<float>(std::chrono::duration<double>(frameBegan_ - lastFrame_).count()),
        kMaxFrameSeconds);
    lastFrame_ = frameBegan_;
    step(dt);
    render();
    pacer_.frameDrawn(std::chrono::duration<double>(frameBegan_ - started_).count(), busy());
    measureFrame();
    return FrameOutcome::Drawn;
}

void GameRuntime::handleEvent(const SDL_Event& e) {
    ui_.processEvent(e);
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            return;
        case SDL_DROPFILE:
            // A save-code file dropped on the window goes into the import box.
            dropSaveCodeFile(e.drop.file);
            SDL_free(e.drop.file);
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
            if (settings_.windowEventsPause && settings_.benchmarkFrames == 0)
                setPaused(minimised_ || (hadFocus_ && !focused_));
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // While the save-code panel is open its keys are not the game's (Delete typed into
            // the import box would erase the save).
            if (!savePanel_ || !savePanel_->takesKeys()) input_.handle(e);
            return;
        default:
            input_.handle(e);
            trackTap(e);
            return;
    }
}

void GameRuntime::trackTap(const SDL_Event& e) {
    const double seconds = e.common.timestamp / 1000.0;
    switch (e.type) {
        case SDL_MOUSEMOTION:
            tapGesture_.move({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.button != SDL_BUTTON_LEFT) break;
            glm::vec2 at{static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
            if (e.type == SDL_MOUSEBUTTONDOWN)
                tapGesture_.press(at, seconds);
            else
                tapGesture_.release(at, seconds);
            break;
        }
        default:
            break;
    }
}

// A tap on the 3D view taps the nearest collider under the pointer, unless the UI (or the
// advert, or the save-code panel) has the pointer where the press went down or where it ended.
void GameRuntime::tapScene(bool covered) {
    if (input_.pressedThisFrame() && (covered || overUi_.raycastHitsUi())) tapGesture_.cancel();
    std::optional<glm::vec2> at = tapGesture_.takeTap();
    if (!at || covered || overUi_.raycastHitsUi()) return;
    Scene& scene = engine_->scene();
    Ray ray = screenRay(lens_.pose(scene, windowAspect()), *at, windowSize());
    GameObject* hit = pickCollider(scene, ray);
    // A sign or a pole drawn smaller than a fingertip takes the taps around it too, over a
    // larger object behind them (the ground, a building), not over another small target.
    auto small = [&](const GameObject& object) {
        std::optional<ScreenBounds> b = screenBoundsOf(scene, lens_, object, windowSize());
        return b && (b->size.x < kMinControlPoints || b->size.y < kMinControlPoints);
    };
    if (!hit || !small(*hit))
        if (GameObject* near = smallTargetNear(scene, lens_, *at, windowSize())) hit = near;
    if (hit) {
        animation_.press(*hit);
        engine_->tap(*hit);
        if (game_.tapBoost.makesCoins && game_.tapBoost.makesCoins(*hit))
            gains_.burst(*at, uiSeconds());
    }
}

// How long a tap passed to the tutorial's target waits for the panel over it to be gone (the
// game takes taps on the city again a moment after a panel closes).
constexpr float kPassedTapSeconds = 0.6f;

void GameRuntime::passToTutorialTarget(const std::vector<GameObject*>& pressed) {
    if (!game_.city.tutorialTarget) return;
    const std::string target = game_.city.tutorialTarget();
    if (target.empty()) return;
    for (GameObject* button : pressed) {
        if (button->label() && !button->label()->text.empty()) continue;  // not a backdrop
        Scene& scene = engine_->scene();
        Ray ray = screenRay(lens_.pose(scene, windowAspect()), input_.pointer(), windowSize());
        GameObject* hit = pickCollider(scene, ray);
        if (hit && hit->name() == target) {
            pendingTarget_ = hit;
            pendingTargetSeconds_ = kPassedTapSeconds;
            animation_.press(*hit);
        }
    }
}

// The tap goes to the target once no UI lies under the pointer, frame after frame until the
// tutorial moves on (the game may still refuse taps just after the panel closed).
void GameRuntime::tapPassedTarget(float dt) {
    if (!pendingTarget_) return;
    pendingTargetSeconds_ -= dt;
    const std::string target = game_.city.tutorialTarget ? game_.city.tutorialTarget() : "";
    if (pendingTargetSeconds_ < 0 || target != pendingTarget_->name()) {
        pendingTarget_ = nullptr;
        return;
    }
    if (overUi_.raycastHitsUi()) return;
    engine_->tap(*pendingTarget_);
}

// In the hamster room an arrow reaches the slot for sale while it stands off the screen; its
// tap is handed to the slot once the arrow is out of the way.
void GameRuntime::buildRoomArrow(const std::vector<SignArrow::Area>& controls, float dt) {
    if (game_.city.inCity() || !game_.roomSale.sign) return;
    const std::string signName = game_.roomSale.sign(), targetName = game_.roomSale.target();
    GameObject* sign = signName.empty() ? nullptr : engine_->find(signName);
    GameObject* target = targetName.empty() ? nullptr : engine_->find(targetName);
    const SceneObject* signEntry = sign ? engine_->scene().entry(*sign) : nullptr;
    if (roomArrow_.buildInRoom(engine_->scene(), lens_, ui_.boxes(), controls, fit_, signEntry,
                               target, game_.signPrice, dt)) {
        roomTap_ = target;
        roomTapSeconds_ = kPassedTapSeconds;
    }
}

void GameRuntime::tapHandedRoomTap(float dt) {
    if (!roomTap_) return;
    roomTapSeconds_ -= dt;
    if (roomTapSeconds_ < 0 || game_.city.inCity()) {
        roomTap_ = nullptr;
        return;
    }
    if (overUi_.raycastHitsUi()) return;
    animation_.press(*roomTap_);
    engine_->tap(*roomTap_);
    roomTap_ = nullptr;
}

const UiBox* GameRuntime::shownBox(std::string_view name) const {
    for (const UiBox& box : ui_.boxes())
        if (box.object->name() == name) return &box;
    return nullptr;
}

void GameRuntime::readPromptsAndGains(bool covered, float dt) {
    const double now = uiSeconds();
    if (input_.pressedThisFrame()) {
        lastPress_ = input_.pointer();
        lastPressAt_ = now;
    }
    advertGuard_.update(ads_.showing() ? std::optional(ads_.showing()->startedAt) : std::nullopt,
                        now, input_.pressedThisFrame());
    const CoinCounter& coins = game_.coins;
    if (coins.balance) {
        coinCount_.update(coins.balance(), coins.risePerSecond ? coins.risePerSecond() : 0.0,
                          coins.unshownCredit ? coins.unshownCredit(*engine_) : 0.0, dt);
        if (std::optional<double> gain = coinCount_.gainBegun()) {
            // The coins come from where the player last touched (the button that gave them),
            // or from the middle of the screen.
            constexpr double kRecentPressSeconds = 10.0;
            glm::vec2 from = lastPress_ && now - lastPressAt_ < kRecentPressSeconds
                                 ? *lastPress_
                                 : windowSize() * 0.5f;
            gains_.gain("+" + coins.text(*gain), from, now);
        }
    }
    if (covered || settingsPanel_.isOpen())
        prompts_.clear();
    else
        prompts_.update(*engine_, game_.prompts);
}

void GameRuntime::drawPromptsAndGains(bool covered) {
    const double now = uiSeconds();
    prompts_.drawOverScene(ImGui::GetBackgroundDrawList(), ui_.font(), engine_->scene(), lens_,
                           ui_.boxes(), fit_, now);
    ImDrawList* front = ImGui::GetForegroundDrawList();
    if (!covered && game_.tapBoost.running && game_.tapBoost.running()) {
        std::vector<const UiBox*> rates;
        for (const std::string& name : game_.tapBoost.rateLabels) rates.push_back(shownBox(name));
        gains_.drawBoost(front, ui_.font(), fit_, rates,
                         game_.tapBoost.factor ? game_.tapBoost.factor() : std::string(), now);
    }
    const UiBox* counter = shownBox(game_.coins.label);
    gains_.draw(front, ui_.font(), fit_, counter, now);
    if (counter && coinCount_.differs())
        ui::noteMark({"counter", game_.coins.label, game_.coins.text(coinCount_.shown()),
                      counter->min, counter->size});
}

void GameRuntime::step(float dt) {
    // A confirmed import replaces the save and the scene before the frame, not within one.
    saveFlow_->finishImport();
    if (quit_) return;
    const bool covered = ads_.showing().has_value() || saveFlow_->open();
    input_.setBlocked(covered);
    ads_.update(uiSeconds());
    ui::clearMarks();
    ui_.beginFrame(input_.pointer());
    Scene& scene = engine_->scene();
    tapScene(covered);
    tapPassedTarget(dt);
    tapHandedRoomTap(dt);
    engine_->frame(dt);
    readPromptsAndGains(covered, dt);
    signArrow_.update(scene, dt, input_.pressedThisFrame(), game_.city);
    animation_.update(scene, dt);
    particles_.update(scene, engine_->time(), dt);
    ui_.setDimmed(settingsPanel_.isOpen() || saveFlow_->open());
    std::vector<GameObject*> pressed = ui_.build(scene, fit_);
    // The view frames what this frame's UI leaves free; the signs' labels follow it.
    framing_.update(scene, lens_, ui_.boxes(), fit_, dt, game_.city);
    lens_.setLift(framing_.lift());
    drawSignLabels(ImGui::GetBackgroundDrawList(), ui_.font(), scene,
                   lens_.pose(scene, windowAspect()),
                   {static_cast<float>(width_), static_cast<float>(height_)}, game_.signModel,
                   game_.signPrice, game_.prompts.signAffordable);
    drawPromptsAndGains(covered);
    if (!covered && !settingsPanel_.isOpen()) {
        const std::vector<SignArrow::Area> controls = {
            {SettingsPanel::gearRect(fit_).min, SettingsPanel::gearRect(fit_).size}};
        signArrow_.build(scene, lens_, ui_.boxes(), controls, fit_, game_.city, game_.signPrice);
        buildRoomArrow(controls, dt);
    }
    Settings chosen = playerSettings_->get();
    if (settingsPanel_.build(ui_.font(), fit_, windowSize(), chosen, uiSeconds())) {
        playerSettings_->set(chosen);
        applySettings();
    }
    savePanel_->build(ui_.font(), fit_, windowSize(), uiSeconds());
    if (ads_.showing())
        drawAdvert(ads_, game_.advertPurpose(ads_.showing()->placement), ui_.font(), fit_,
                   windowSize(), uiSeconds(), advertGuard_);
    noticeLeft_ -= dt;
    ui_.notice(notice_, noticeLeft_, fit_);
    ui_.endFrame();
    for (GameObject* button : pressed) engine_->press(*button);
    passToTutorialTarget(pressed);
    // The frame's writes, the buttons' included, reach the save as one unit.
    store_->commit();
}

void GameRuntime::render() {
    const float aspect = static_cast<float>(drawableWidth_) / static_cast<float>(drawableHeight_);
    renderer_.prepare(engine_->scene(), lens_.pose(engine_->scene(), aspect), models_, animation_,
                      particles_, aspect);
    partEnded_[FrameBenchmark::SceneBatches] = Clock::now();
    drawFrame(drawableWidth_, drawableHeight_, 1.0f, renderScale_.scale());
    size_t shotsBefore = capture_->written().size();
    // Pictures are always drawn at their full resolution.
    capture_->takePending(drawableWidth_, drawableHeight_, settings_.window.msaa,
                          [this](int w, int h, float factor) { drawFrame(w, h, factor, 1.0); });
    if (settings_.screenshotWritten)
        for (size_t i = shotsBefore; i < capture_->written().size(); ++i)
            settings_.screenshotWritten(capture_->written()[i]);
    codeMillis_ = std::chrono::duration<double, std::milli>(Clock::now() - frameBegan_).count();
    // Reading a pixel back waits until the frame is drawn, also in a browser, whose WebGL
    // returns from glFinish at once.
    if (settings_.finishEachFrame) {
        uint8_t pixel[4];
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    }
    window_->swap();
    // With no screen to present to (SDL's offscreen driver) a swap waits for nothing, and the
    // software renderer would queue frames without end: wait for each frame to be drawn.
    if (offscreen_) glFinish();
    if (firstFrameSeconds_ < 0) firstFrameSeconds_ = secondsSince(started_);
}

void GameRuntime::drawFrame(int width, int height, float factor, double viewScale) {
    scaledView_.draw(width, height, viewScale, [this](int w, int h) { renderer_.draw(w, h); });
    partEnded_[FrameBenchmark::SceneDraw] = Clock::now();
    ui_.draw(factor);
    partEnded_[FrameBenchmark::UiDraw] = Clock::now();
}

// A frame's time is what it took to draw, or the time since the frame before where that is
// longer (where the display or the browser holds frames back until the drawing is done). Its
// budget is the pacer's frame time with a quarter's slack: frames land on the display's
// ticks, and one a little late is still on pace.
void GameRuntime::measureFrame() {
    constexpr double kBudgetSlack = 1.25;
    Clock::time_point now = Clock::now();
    double ms = std::chrono::duration<double, std::milli>(now - frameBegan_).count();
    if (lastDrawn_)
        ms = std::max(ms,
                      std::chrono::duration<double, std::milli>(frameBegan_ - *lastDrawn_).count());
    lastDrawn_ = frameBegan_;
    renderScale_.frameDrawn(ms, pacer_.frameSeconds() * 1000.0 * kBudgetSlack);
}

bool GameRuntime::busy() {
    bool cameraMoved = false;
    if (GameObject* camera = engine_->scene().mainCamera()) {
        CameraPose pose = cameraPose(camera, lens_.lift());
        if (lastCamera_) {
            constexpr float kStill = 1e-4f;
            glm::vec3 moved = pose.position - lastCamera_->position;
            glm::quat turned = pose.rotation - lastCamera_->rotation;
            cameraMoved = glm::dot(moved, moved) > kStill * kStill ||
                          glm::dot(turned, turned) > kStill * kStill;
        }
        lastCamera_ = pose;
    }
    double now = uiSeconds();
    return input_.pressedThisFrame() || input_.heldNow() || cameraMoved || framing_.moving() ||
           signArrow_.gliding() || ui_.animating() || settingsPanel_.animating(now) ||
           savePanel_->animating(now) || ads_.showing().has_value() || gains_.animating(now) ||
           coinCount_.counting() || (game_.tapBoost.running && game_.tapBoost.running());
}

double GameRuntime::secondsToNextFrame() const {
    if (benchmark_) return 0;
    double spent = std::chrono::duration<double>(Clock::now() - frameBegan_).count();
    return std::max(0.0, pacer_.frameSeconds() - spent);
}

// ---- the frame benchmark ------------------------------------------------------------------------

double GameRuntime::uiSeconds() const {
    return benchmark_ ? benchmarkSeconds_ : secondsSince(started_);
}

FrameOutcome GameRuntime::benchmarkFrame() {
    benchmarkSeconds_ += kBenchmarkFrameSeconds;
    step(kBenchmarkFrameSeconds);
    partEnded_[FrameBenchmark::LogicAndUiBuild] = Clock::now();
    render();
    measureFrame();
    FrameBenchmark::FrameFigures figures;
    figures.codeMillis = codeMillis_;
    Clock::time_point partBegan = frameBegan_;
    for (int i = 0; i < FrameBenchmark::kParts; ++i) {
        figures.partMillis[i] =
            std::chrono::duration<double, std::milli>(partEnded_[i] - partBegan).count();
        partBegan = partEnded_[i];
    }
    figures.objects = renderer_.drawnObjects();
    figures.vertices = renderer_.vertexCount();
    figures.drawCalls = renderer_.drawCalls() + ui_.drawCalls() + (scaledView_.stretched() ? 1 : 0);
    switch (benchmark_->frameDone(Clock::now(), figures)) {
        case FrameBenchmark::Next::Play:
            break;
        case FrameBenchmark::Next::FirstPicture:
            printRenderScale(game_.benchmarkViews[0].c_str());
            if (settings_.benchmarkPictures)
                capture_->capture(benchmarkPictureOf(game_.benchmarkViews[0]), 1);
            break;
        case FrameBenchmark::Next::SecondPicture:
            printRenderScale(game_.benchmarkViews[1].c_str());
            if (settings_.benchmarkPictures)
                capture_->capture(benchmarkPictureOf(game_.benchmarkViews[1]), 1);
            break;
        case FrameBenchmark::Next::EnterSecondView:
            if (GameObject* way = engine_->find(game_.benchmarkSecondView)) engine_->tap(*way);
            break;
        case FrameBenchmark::Next::Report: {
            FrameBenchmark::Setting s{
                width_,
                height_,
                drawableWidth_,
                drawableHeight_,
                window_->videoDriver(),
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                firstFrameSeconds_,
                settings_.peakMemoryMegabytes ? settings_.peakMemoryMegabytes() : -1.0};
            benchmark_->report(s);
            return FrameOutcome::Quit;
        }
    }
    return FrameOutcome::Drawn;
}

void GameRuntime::printRenderScale(const char* view) const {
    std::printf("3D view scale at the end of the %s: %.2f (%dx%d of %dx%d pixels%s)\n", view,
                renderScale_.scale(), scaledView_.viewWidth(), scaledView_.viewHeight(),
                drawableWidth_, drawableHeight_, renderScale_.fixed() ? ", fixed" : "");
    std::fflush(stdout);
}

// ---- what the platform tells: size, safe insets, pause, notices ---------------------------------

void GameRuntime::updateSizes() {
    window_->size(width_, height_);
    window_->drawableSize(drawableWidth_, drawableHeight_);
    input_.setWindowSize(width_, height_, drawableWidth_, drawableHeight_);
    renderScale_.setPixelsPerPoint(static_cast<double>(drawableWidth_) / std::max(1, width_));
    fit_ = fitCanvas(windowSize(), insets_);
    if (engine_) engine_->setScreenSize(drawableWidth_, drawableHeight_);
}

void GameRuntime::setSafeInsets(float top, float right, float bottom, float left) {
    insets_ = glm::vec4(top, right, bottom, left);
    if (window_) updateSizes();
}

void GameRuntime::setPaused(bool paused) {
    if (paused == paused_ || !engine_) return;
    paused_ = paused;
    engine_->pause(paused);
    audio_->setPaused(paused);
    if (paused) pacer_.paused();
    if (paused) store_->flush();
    // The time away is no frame (a page's frames stop altogether while it is hidden).
    if (!paused) lastFrame_ = Clock::now();
}

void GameRuntime::showNotice(std::string text) {
    notice_ = std::move(text);
    noticeLeft_ = kNoticeSeconds;
}

// ---- save codes: export, import, and the game launched again ------------------------------------

void GameRuntime::pasteSaveCode(const std::string& text) {
    if (savePanel_) savePanel_->paste(text);
}

void GameRuntime::dropSaveCodeFile(const char* path) {
    if (!saveFlow_ || !path || benchmark_) return;
    std::string error;
    std::optional<std::string> text = readSaveCodeAt(path, error);
    if (saveFlow_->step() != SaveCodeFlow::Step::Import) saveFlow_->openImport();
    // A file that cannot be read shows its reason where a code's fault would show.
    pasteSaveCode(text ? *text : error);
}

std::string GameRuntime::exportSaveCode() {
    return exportSave(*store_);
}

ImportOutcome GameRuntime::replaceSave(const SaveCodeContents& code) {
    if (!settings_.keepReplacedSave) {
        ImportOutcome refused;
        refused.message = "This game cannot import a save here; the saved game was not changed.";
        return refused;
    }
    ImportOutcome outcome = importSave(*store_, code, settings_.keepReplacedSave);
    if (outcome.imported && !relaunch()) quit_ = true;
    return outcome;
}

// No pause handler runs for the game that is left: the store already holds the new save, and
// the launch credits the time away as the new save records it.
bool GameRuntime::relaunch() {
    engine_->destroy();
    game_.rereadState();
    animation_ = Animation{};
    particles_ = Particles{};
    awaySeconds_ = game_.secondsAway(*store_, *locale_, clock_.now());
    framing_ = PanelFraming{};
    pendingTarget_ = nullptr;
    roomTap_ = nullptr;
    signArrow_ = SignArrow{};
    roomArrow_ = SignArrow{};
    coinCount_ = CoinCountUp{};
    gains_ = GainShow{};
    lens_.setLift(0);
    try {
        engine_->load(scenePath_);
    } catch (const SceneError& e) {
        std::fprintf(stderr, "spinville: %s\n", e.what());
        return false;
    }
    engine_->launch();
    lastFrame_ = Clock::now();
    return true;
}

// ---- captions and the test interface's controls -------------------------------------------------

std::string GameRuntime::caption(const GameObject& element) const {
    if (std::string subtitle = game_.subtitle(element); !subtitle.empty()) return subtitle;
    return uiCaption(element);
}

std::string GameRuntime::uiCaption(const GameObject& element) const {
    return engine_ ? game_.caption(*engine_, element, awaySeconds_) : std::string();
}

std::optional<glm::vec2> GameRuntime::controlPoint(std::string_view name) const {
    const bool open = settingsPanel_.isOpen();
    struct Control {
        std::string_view name;
        bool shown;
        ScreenRect rect;
    };
    const Control controls[] = {
        {"gear", !open, SettingsPanel::gearRect(fit_)},
        {"settings-close", open, settingsPanel_.closeRect(fit_)},
        {"music-on", open, settingsPanel_.choiceRect(fit_, 0, 0)},
        {"music-off", open, settingsPanel_.choiceRect(fit_, 0, 1)},
    };
    if (name == "sign-arrow") return signArrow_.arrowPoint();
    if (name == "room-arrow") return roomArrow_.arrowPoint();
    if (name == "advert-skip")
        return ads_.showing() ? std::optional(advertSkipPoint(fit_)) : std::nullopt;
    if (name == "advert-close")
        return ads_.showing() && ads_.secondsLeft() <= 0 ? std::optional(advertClosePoint(fit_))
                                                         : std::nullopt;
    for (const Control& c : controls)
        if (c.name == name) return c.shown ? std::optional(c.rect.centre()) : std::nullopt;
    return std::nullopt;
}

// ---- the end ------------------------------------------------------------------------------------

int GameRuntime::finish() {
    printStats();
    statsPrinted_ = true;
    // The pause handler runs while the store is still open; then everything written is forced
    // to the disk and the store is closed.
    if (engine_) {
        if (!paused_) {  // a pause has flushed already
            engine_->pause(true);
            store_->flush();
        }
        engine_->destroy();
        engine_.reset();
    }
    if (store_) {
        game_.keepStateIn(nullptr);
        store_.reset();
    }
    return 0;
}

void GameRuntime::printStats() const {
    if (!settings_.stats || statsPrinted_) return;
    for (PaceState state : {PaceState::Active, PaceState::Idle}) {
        const FramePacer::Tally& t = pacer_.tally(state);
        std::printf("stats: %s %.1f fps (%d frames in %.1f s)\n",
                    state == PaceState::Active ? "active" : "idle", t.rate(), t.frames, t.seconds);
    }
    std::fflush(stdout);
}

}  // namespace spinville::runtime
