#pragma once
// The engine core: the loaded scene, the component lifecycle, the frame loop, deferred calls and
// the services the game logic reaches (time, randomness, input, UI tests, log, store, clock,
// locale, ads, audio, screen capture). The headless runner and the desktop runtime each own one
// Engine and plug their backends into it.
#include <cstdint>
#include <memory>
#include <random>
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
    double time() const { return time_; }           // game seconds since launch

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
    // Loads the scene file (and the files it joins); refuses a bad one with SceneError.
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
    Scene& scene() const { return *scene_; }
    const ComponentRegistry& registry() const { return registry_; }

    // Runs handler `method` of `component` now (buttons, deferred calls, the runner's `call`).
    void callHandler(Component& component, std::string_view method);

    // ---- deferred calls (through Component::invoke & co.) ----------------------------
    void schedule(Component& component, std::string_view method, double delay, double period);
    void cancel(Component& component, std::string_view method);

private:
    struct Deferred {
        Component* component;
        std::string method;
        double due;
        double period;  // 0 for a once call
        uint64_t order;
    };
    void runDueCalls();

    const ComponentRegistry& registry_;
    Services services_;
    std::mt19937 random_;
    std::unique_ptr<Scene> scene_;
    std::vector<Deferred> deferred_;
    uint64_t nextOrder_ = 0;
    float deltaTime_ = 0;
    double time_ = 0;
    int screenWidth_ = 1080;
    int screenHeight_ = 1920;
};

}  // namespace spinville
