#pragma once
// The engine core: the loaded scene, the component lifecycle, the frame loop, deferred calls and
// the services the game logic reaches (time, randomness, input, UI tests, log, store, clock,
// locale, ads, audio, screen capture). The headless runner and the SDL runtime each own one
// Engine and plug their backends into it.
#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/services/AdService.h"
#include "platform/services/Audio.h"
#include "platform/services/Clock.h"
#include "platform/services/Input.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Locale.h"
#include "platform/services/Log.h"
#include "platform/services/ScreenCapture.h"

namespace spinville {

class Scene;  // the loaded objects, in scene order (platform/scene)

// The backends an Engine runs on; all must be set before launch.
struct Services {
    KeyValueStore* store = nullptr;
    WallClock* clock = nullptr;
    Locale* locale = nullptr;
    AdService* ads = nullptr;
    Log* log = nullptr;
    Audio* audio = nullptr;
    Input* input = nullptr;
    PointerOverUi* pointerOverUi = nullptr;
    ScreenCapture* capture = nullptr;
};

class Engine {
  public:
    Engine(const ComponentRegistry& registry, Services services, uint32_t seed);
    ~Engine();

    // ---- for game logic ---------------------------------------------------------------
    float deltaTime() const { return deltaTime_; }  // seconds of the current frame
    double time() const { return static_cast<double>(timeMicros_) / 1e6; }  // game seconds
    int64_t timeMicros() const { return timeMicros_; }                      // game time, exact

    // Uniform integer in [minInclusive, maxExclusive).
    int randomRange(int minInclusive, int maxExclusive);

    KeyValueStore& store() const { return *services_.store; }
    WallClock& clock() const { return *services_.clock; }
    Locale& locale() const { return *services_.locale; }
    AdService& ads() const { return *services_.ads; }
    Log& log() const { return *services_.log; }
    Audio& audio() const { return *services_.audio; }
    const Input& input() const { return *services_.input; }
    PointerOverUi& pointerOverUi() const { return *services_.pointerOverUi; }
    ScreenCapture& capture() const { return *services_.capture; }

    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void setScreenSize(int width, int height);
    // Main camera: a screen vector in pixels to viewport units (fractions of its pixel size).
    Vec3 screenToViewport(Vec3 pixels) const;

    // ---- for runners ------------------------------------------------------------------
    // Loads the scene file (and the files it joins); refuses a bad one with SceneError and keeps
    // the scene it had. A loaded scene is replaced without destruction callbacks (destroy first).
    void load(const std::string& sceneFile);
    // Creation callbacks of every component, then start callbacks. No frame runs.
    void launch();
    // One frame: advance time, per-frame callbacks in scene order, then due deferred calls.
    void frame(float dt);
    // Tap on an object's collider: nothing unless active in the hierarchy with an enabled collider.
    void tap(GameObject& object);
    // Press a UI button: its handler runs when active in the hierarchy and interactable.
    void press(GameObject& buttonObject);
    void pause(bool paused);
    // Destruction callbacks, then the scene is gone.
    void destroy();

    GameObject* find(std::string_view name) const;
    bool hasScene() const { return scene_ != nullptr; }
    Scene& scene() const { return *scene_; }
    const ComponentRegistry& registry() const { return registry_; }

    // Runs handler `method` of `component` now (buttons, deferred calls, the runner's `call`).
    void callHandler(Component& component, std::string_view method);

    // ---- deferred calls (through Component::invoke & co.) ----------------------------
    void schedule(Component& component, std::string_view method, double delay, double period);
    void cancel(Component& component, std::string_view method);
    // Pending deferred calls (for tests and tools).
    size_t pendingCalls() const { return deferred_.size(); }

    // ---- for the scene loader -------------------------------------------------------------
    // Creates a component of `type` on `object`, wired to this engine.
    Component& addComponent(GameObject& object, const ComponentType& type);
    // Points the object's sound source and particle effect at this engine.
    void adoptParts(GameObject& object);

  private:
    // Game time is counted in whole microseconds so that frames and delays given in decimal
    // seconds add up exactly: ten frames of 0.02 s reach a call due after 0.2 s.
    struct Deferred {
        Component* component;
        std::string method;
        const std::function<void(Component&)>* handler;  // in the component's type, stable
        int64_t due;
        int64_t period;  // 0 for a once call
        uint64_t order;  // scheduling order; ties of due time run in it
    };
    void runDueCalls();
    void warnOnce(const std::string& text);

    const ComponentRegistry& registry_;
    Services services_;
    std::mt19937 random_;
    std::unique_ptr<Scene> scene_;
    std::vector<Deferred> deferred_;
    uint64_t nextOrder_ = 0;
    std::set<std::string, std::less<>> warned_;
    float deltaTime_ = 0;
    int64_t timeMicros_ = 0;
    int screenWidth_ = 1080;
    int screenHeight_ = 1920;
};

}  // namespace spinville
