#pragma once
// A small scene loaded into an engine on the headless services, for the runtime's tests.
#include <memory>
#include <string>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/headless/HeadlessServices.h"
#include "platform/locale/IcuLocale.h"
#include "platform/scene/Scene.h"
#include "platform/store/MemoryStore.h"
#include "state/GameData.h"

namespace spinville::runtime::testing {

struct Noop : Component {
    int runs = 0;
    void Run() { ++runs; }
};

struct LoadedScene {
    HeadlessServices headless;
    MemoryStore store{headless.log};
    ComponentRegistry registry;
    std::unique_ptr<Engine> engine;

    explicit LoadedScene(const std::string& fixture) {
        registry.add<Noop>("Noop").handler("Run", &Noop::Run);
        // The fixtures' runner is drawn as a model; what the model looks like is no matter here.
        registry.addModel("hamster", [] { return Mesh{}; });
        engine = std::make_unique<Engine>(registry, headless.services(&store, nullptr), 1);
        engine->load(std::string(SPINVILLE_SOURCE_DIR) + "/tests/runtime/fixtures/" + fixture);
    }
    Scene& scene() const { return engine->scene(); }
    GameObject& object(const std::string& name) const { return *engine->find(name); }
};

// The game's whole scene, loaded (not launched) on the headless services.
struct GameScene {
    HeadlessServices headless;
    MemoryStore store{headless.log};
    std::unique_ptr<Locale> locale = makeIcuLocale("en-US");
    ComponentRegistry registry;
    std::unique_ptr<Engine> engine;

    GameScene() {
        registerGameComponents(registry);
        GameData::attach(&store);
        GameData::unload();
        engine = std::make_unique<Engine>(registry, headless.services(&store, locale.get()), 1);
        engine->load(std::string(SPINVILLE_SOURCE_DIR) + "/assets/scene/main.json");
    }
    ~GameScene() {
        engine->destroy();
        engine.reset();
        GameData::attach(nullptr);
        GameData::unload();
    }
    const SceneObject& entry(const std::string& name) const {
        return *engine->scene().entry(*engine->find(name));
    }
};

}  // namespace spinville::runtime::testing
