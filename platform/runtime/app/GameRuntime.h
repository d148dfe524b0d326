#pragma once
// The game on SDL2, OpenGL ES 3 and Dear ImGui: the scene's engine with its renderer, UI,
// input, sound and test adverts. It runs a frame at a time (events, the game's step, drawing),
// driven by the platform's own loop: a plain loop on the desktop, the browser's frame callback
// in a page. What differs between the platforms (the store, the locale, where the files are,
// what becomes of a screenshot, when the game is paused) comes in the settings.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/locale/SystemClock.h"
#include "platform/runtime/app/FrameBenchmark.h"
#include "platform/runtime/app/FramePacer.h"
#include "platform/runtime/app/Presentation.h"
#include "platform/runtime/app/Settings.h"
#include "platform/runtime/app/TestAdService.h"
#include "platform/runtime/camera/PanelFraming.h"
#include "platform/runtime/camera/RoomLens.h"
#include "platform/runtime/input/AdvertGuard.h"
#include "platform/runtime/input/TapGesture.h"
#include "platform/runtime/render/Animation.h"
#include "platform/runtime/render/GlScreenCapture.h"
#include "platform/runtime/render/Particles.h"
#include "platform/runtime/render/RenderScale.h"
#include "platform/runtime/render/ScaledView.h"
#include "platform/runtime/render/SceneMath.h"
#include "platform/runtime/render/SceneRenderer.h"
#include "platform/runtime/sdl/GlWindow.h"
#include "platform/runtime/sdl/SdlAudio.h"
#include "platform/runtime/sdl/SdlInput.h"
#include "platform/runtime/ui/CoinCountUp.h"
#include "platform/runtime/ui/GainShow.h"
#include "platform/runtime/ui/PromptMarks.h"
#include "platform/runtime/ui/SaveCodeFlow.h"
#include "platform/runtime/ui/SaveCodePanel.h"
#include "platform/runtime/ui/SettingsPanel.h"
#include "platform/runtime/ui/SignArrow.h"
#include "platform/runtime/ui/UiLayout.h"
#include "platform/runtime/ui/UiRenderer.h"
#include "platform/services/Locale.h"
#include "platform/services/Log.h"
#include "platform/store/GameStore.h"
#include "savecode/SaveTransfer.h"

namespace spinville::runtime {

// The game's log lines, on standard output (warnings on standard error).
class StreamLog final : public Log {
  public:
    void plain(std::string_view line) override;
    void warning(std::string_view line) override;
};

struct RuntimeSettings {
    WindowSettings window;
    std::string assetsDir;      // holds audio/ and scene/
    std::string scene;          // the game's own scene when empty
    std::string screenshotDir;  // where Space's pictures are written
    AdMode ads = AdMode::Normal;
    int benchmarkFrames = 0;         // > 0: play the frame benchmark, then quit
    bool benchmarkPictures = false;  // a picture of each view at the benchmark's end
    // Waits for every frame to be drawn before the next (a frame's time is then the time to
    // draw it, where the platform would otherwise queue frames).
    bool finishEachFrame = false;
    std::optional<uint32_t> seed;
    // Whether a minimised or unfocused window pauses the game. A browser page says itself
    // when it is hidden (see GameRuntime::setPaused).
    bool windowEventsPause = true;
    // Opens the saved game. Left empty, the game plays in a store in memory (the benchmark's
    // city never touches the saved game).
    std::function<GameStore(Log&)> openStore;
    // Each screenshot file once it is written.
    std::function<void(const std::string& path)> screenshotWritten;
    // Where the player's settings are kept (a file beside the saved game, say); in memory
    // only when empty.
    std::function<std::unique_ptr<SettingsStorage>()> settingsStorage;
    // At the end, print the average frame rate of each pacing state.
    bool stats = false;
    // The music's file comes after the start (see GameRuntime::musicArrived).
    bool musicLater = false;
    // Overrides the player's 3D resolution setting: true always full, false adaptive.
    std::optional<bool> fullResolution;
    // The benchmark's peak memory figure in MB; negative when unknown.
    std::function<double()> peakMemoryMegabytes;
    // Keeps the code of a save that an import is about to replace (a file beside the saved
    // game); without it an import is refused.
    KeepReplacedSave keepReplacedSave;
    // The clipboard, where it is not SDL's (a page's is the browser's): put a text on it, and
    // ask for its text, which then comes through GameRuntime::pasteSaveCode.
    std::function<void(const std::string& text)> copyText;
    std::function<void()> requestPaste;
    // Keeps an exported save code where the player finds it again; may be left empty.
    std::function<std::optional<std::string>(const std::string& code, std::string& error)>
        keepExportedSave;
    // A line for the settings on how the saved game is kept (whether the browser may clear
    // it, say); none when empty.
    std::function<std::string()> saveKeeping;
};

enum class FrameOutcome { Drawn, Paused, Quit };

class GameRuntime {
  public:
    using Clock = std::chrono::steady_clock;

    // `game` is the game shown; `started` is when the program began, for the start-up time
    // the benchmark reports.
    GameRuntime(Presentation game, RuntimeSettings settings, std::unique_ptr<Locale> locale,
                Clock::time_point started);
    ~GameRuntime();
    GameRuntime(const GameRuntime&) = delete;
    GameRuntime& operator=(const GameRuntime&) = delete;

    // Opens the window, the renderer, the UI, the store and the sound, loads the scene and
    // launches the game. Returns 0, else the exit status (the message is on standard error).
    int start();
    // One frame: the events since the last one, then (unless paused) the game's step and the
    // drawing. Quit once the player closes the game or the benchmark is over.
    FrameOutcome frame();
    // How long the platform's loop waits before the next frame, where the display does not
    // pace the frames.
    double secondsToNextFrame() const;
    // Pausing runs the game's pause handlers and completes the store; resuming runs them again.
    void setPaused(bool paused);
    // The edges of the window the UI keeps clear of (a phone's notch, rounded corners and
    // home bar), in points; the 3D view still fills the window.
    void setSafeInsets(float top, float right, float bottom, float left);
    // The music's file is there now (where it came after the start).
    void musicArrived() {
        if (audio_) audio_->musicArrived();
    }
    // A message across the top of the screen for a few seconds (the saved game cannot be
    // written, say).
    void showNotice(std::string text);
    // Runs the pause handlers if the game is not paused, completes and closes the store. The
    // exit status of the run.
    int finish();

    bool running() const { return engine_ != nullptr; }
    bool paused() const { return paused_; }
    bool firstFrameDrawn() const { return firstFrameSeconds_ >= 0; }
    double firstFrameSeconds() const { return firstFrameSeconds_; }
    Engine* engine() const { return engine_.get(); }
    const UiRenderer& ui() const { return ui_; }
    // The window's size in points (CSS pixels in a page).
    glm::vec2 windowSize() const {
        return {static_cast<float>(width_), static_cast<float>(height_)};
    }
    float windowAspect() const { return static_cast<float>(width_) / static_cast<float>(height_); }
    const CanvasFit& canvasFit() const { return fit_; }
    // How the main camera is seen on this screen (the page's test interface asks it).
    const ScreenLens& lens() const { return lens_; }
    // The gear's panel; further rows of actions can be added to it.
    SettingsPanel& settingsPanel() { return settingsPanel_; }
    const FramePacer& pacer() const { return pacer_; }
    // The share of the screen's resolution the 3D view is drawn at now.
    double renderScale() const { return renderScale_.scale(); }

    // Where one of the runtime's own controls is drawn, for tests that tap it as a player
    // would: "gear", "settings-close", "music-on", "music-off", "sign-arrow", "advert-close".
    // Nullopt while it is not shown.
    std::optional<glm::vec2> controlPoint(std::string_view name) const;
    // The line the screen adds to a UI element (what a reward gives, what a building is);
    // empty for none.
    std::string caption(const GameObject& element) const;

    // The save code of the game as it is now.
    std::string exportSaveCode();
    // Replaces the whole save with a checked code's and starts the game again from it, as a
    // launch does. Refused, with the game going on untouched, when the save cannot be replaced.
    ImportOutcome replaceSave(const SaveCodeContents& code);
    // A text from the clipboard for the import box, when it is shown.
    void pasteSaveCode(const std::string& text);
    // Where the export and import rows of the settings are (closed, the code shown, ...).
    const SaveCodeFlow& saveCodeFlow() const { return *saveFlow_; }

  private:
    bool openStore();
    void handleEvent(const SDL_Event& e);
    // The line a button gets under its text, or a label after its text.
    std::string uiCaption(const GameObject& element) const;
    void trackTap(const SDL_Event& e);
    void tapScene(bool covered);
    // A press on a panel's backdrop where the tutorial's target shows through: once the panel
    // is gone, the target is tapped.
    void passToTutorialTarget(const std::vector<GameObject*>& pressed);
    void tapPassedTarget(float dt);
    void buildRoomArrow(const std::vector<SignArrow::Area>& controls, float dt);
    void tapHandedRoomTap(float dt);
    // What the player can do and has gained, as this frame shows it (before the UI is built),
    // and its moments drawn once the UI is.
    void readPromptsAndGains(bool covered, float dt);
    void drawPromptsAndGains(bool covered);
    const UiBox* shownBox(std::string_view name) const;
    void updateSizes();
    void step(float dt);
    void render();
    void drawFrame(int width, int height, float factor, double viewScale);
    // Tells the render scale how long the frame just drawn took.
    void measureFrame();
    FrameOutcome benchmarkFrame();
    // Seconds since the start, the clock of the UI's motions and the adverts (in a benchmark, the
    // frames' own time).
    double uiSeconds() const;
    void applySettings();
    // Whether this frame wants the full frame rate: a touch, a moving camera, a panel
    // sliding in, an advert.
    bool busy();
    void printStats() const;
    void printRenderScale(const char* view) const;
    void setUpSaveCodes();
    void dropSaveCodeFile(const char* path);
    // The scene loaded again and the game launched from the store, as at the start.
    bool relaunch();

    Presentation game_;
    RuntimeSettings settings_;
    Clock::time_point started_;
    StreamLog log_;
    std::unique_ptr<KeyValueStore> store_;
    std::unique_ptr<Locale> locale_;
    SystemClock clock_;
    TestAdService ads_;
    std::unique_ptr<SdlAudio> audio_;
    SdlInput input_;
    TapGesture tapGesture_;
    ImGuiPointerOverUi overUi_;
    std::unique_ptr<GlScreenCapture> capture_;
    ComponentRegistry registry_;
    ModelShelf models_{registry_};
    std::unique_ptr<GlWindow> window_;
    SceneRenderer renderer_;
    UiRenderer ui_;
    Animation animation_;
    Particles particles_;
    ScreenLens lens_;
    PanelFraming framing_;
    GameObject* pendingTarget_ = nullptr;
    float pendingTargetSeconds_ = 0;
    SignArrow signArrow_;
    SignArrow roomArrow_;
    GameObject* roomTap_ = nullptr;
    float roomTapSeconds_ = 0;
    PromptMarks prompts_;
    CoinCountUp coinCount_;
    GainShow gains_;
    AdvertGuard advertGuard_;
    // Where and when the pointer last went down, whence a gain's coins fly.
    std::optional<glm::vec2> lastPress_;
    double lastPressAt_ = -1;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<FrameBenchmark> benchmark_;
    // The frames' own time in a benchmark, so that its pictures are the same from run to run.
    double benchmarkSeconds_ = 0;
    std::unique_ptr<SettingsModel> playerSettings_;
    SettingsPanel settingsPanel_;
    FramePacer pacer_;
    RenderScale renderScale_;
    ScaledView scaledView_;
    std::optional<Clock::time_point> lastDrawn_;
    std::optional<CameraPose> lastCamera_;
    bool statsPrinted_ = false;
    std::string scenePath_;
    std::unique_ptr<SaveCodeFlow> saveFlow_;
    std::unique_ptr<SaveCodePanel> savePanel_;

    // How long the player was away before this launch, for the offline box.
    std::optional<double> awaySeconds_;
    std::string notice_;
    float noticeLeft_ = 0;
    bool quit_ = false;
    bool paused_ = false;
    bool minimised_ = false;
    bool hadFocus_ = false;
    bool focused_ = true;
    int width_ = 1, height_ = 1, drawableWidth_ = 1, drawableHeight_ = 1;
    CanvasFit fit_;
    glm::vec4 insets_{0, 0, 0, 0};  // top, right, bottom, left
    double firstFrameSeconds_ = -1;
    bool offscreen_ = false;
    Clock::time_point lastFrame_;
    Clock::time_point frameBegan_;
    // The time this frame spent in the game's own code, up to handing the frame to the display.
    double codeMillis_ = 0;
    // When each part of this frame's game code ended (the benchmark's figures by part).
    std::array<Clock::time_point, FrameBenchmark::kParts> partEnded_;
};

}  // namespace spinville::runtime
