#pragma once
// A small scene loaded into an engine on the headless services, for the runtime's tests.
#include <memory>
#include <string>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/headless/HeadlessInput.h"
#include "platform/headless/MemoryLog.h"
#include "platform/headless/RecordedAudio.h"
#include "platform/headless/RecordedCapture.h"
#include "platform/headless/ScriptedAdService.h"
#include "platform/headless/VirtualClock.h"
#include "platform/scene/Scene.h"
#include "platform/store/MemoryStore.h"

namespace spinville::runtime::testing {

struct Noop : Component {
    int runs = 0;
    void Run() { ++runs; }
};

struct LoadedScene {
    MemoryLog log;
    MemoryStore store{log};
    VirtualClock clock;
    ScriptedAdService ads;
    RecordedAudio audio{[] { return int64_t{0}; }};
    HeadlessInput input;
    FixedPointerOverUi overUi;
    RecordedCapture capture;
    ComponentRegistry registry;
    std::unique_ptr<Engine> engine;

    explicit LoadedScene(const std::string& fixture) {
        registry.add<Noop>("Noop").handler("Run", &Noop::Run);
        engine = std::make_unique<Engine>(
            registry,
            Services{&store, &clock, nullptr, &ads, &log, &audio, &input, &overUi, &capture}, 1);
        engine->load(std::string(SPINVILLE_SOURCE_DIR) + "/tests/runtime/fixtures/" + fixture);
    }
    Scene& scene() const { return engine->scene(); }
    GameObject& object(const std::string& name) const { return *engine->find(name); }
};

}  // namespace spinville::runtime::testing
