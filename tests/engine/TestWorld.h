#pragma once
// A small world for engine tests: headless backends, a registry of tiny test-only component
// types that write what happens to them into a journal, and scenes written from JSON text.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/headless/HeadlessServices.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"

namespace spinville::test {

inline std::vector<std::string> journal;

// Writes "<object>.<what>" for every callback and handler.
class Probe : public Component {
  public:
    void awake() override { note("awake"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void onTap() override { note("tap"); }
    void onPause(bool paused) override { note(paused ? "pause" : "resume"); }
    void onDestroy() override { note("destroy"); }

    void Ping() { note("Ping"); }
    void Pong() { note("Pong"); }
    // Schedules Ping from inside a handler (a call scheduled while due calls run).
    void ScheduleNow() {
        note("ScheduleNow");
        invoke("Ping", 0);
    }
    void CancelPing() {
        note("CancelPing");
        cancelInvoke("Ping");
    }

    void note(const std::string& what) { journal.push_back(gameObject().name() + "." + what); }

    int32_t count = 0;
    float amount = 0;
    bool flag = false;
    std::string words;
};

// A component with references of every kind, all required.
class Holder : public Component {
  public:
    GameObject* object = nullptr;
    TextLabel* label = nullptr;
    Button* button = nullptr;
    SoundSource* sound = nullptr;
    ParticleEffect* particles = nullptr;
    Animator* animator = nullptr;
    Collider* collider = nullptr;
    Renderer* renderer = nullptr;
    Transform* transform = nullptr;
    const Material* material = nullptr;
    SoundClip clip;
    Probe* probe = nullptr;
    std::vector<GameObject*> objects;
    std::vector<Probe*> probes;
};

inline void registerTestComponents(ComponentRegistry& registry) {
    registry.add<Probe>("Probe")
        .field("count", &Probe::count)
        .field("amount", &Probe::amount)
        .field("flag", &Probe::flag)
        .field("words", &Probe::words)
        .handler("Ping", &Probe::Ping)
        .handler("Pong", &Probe::Pong)
        .handler("ScheduleNow", &Probe::ScheduleNow)
        .handler("CancelPing", &Probe::CancelPing);
    registry.add<Holder>("Holder")
        .field("object", &Holder::object)
        .field("label", &Holder::label)
        .field("button", &Holder::button)
        .field("sound", &Holder::sound)
        .field("particles", &Holder::particles)
        .field("animator", &Holder::animator)
        .field("collider", &Holder::collider)
        .field("renderer", &Holder::renderer)
        .field("transform", &Holder::transform)
        .field("material", &Holder::material)
        .field("clip", &Holder::clip)
        .field("probe", &Holder::probe)
        .field("objects", &Holder::objects)
        .optionalField("probes", &Holder::probes);
}

// A scene file in a fresh directory per test.
inline std::string writeSceneFile(const std::string& name, const std::string& json) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // One directory per process and test: the normal and sanitizer suites may run at once.
    std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / "spinville-scenes" /
        (std::to_string(getpid()) + "-" + info->test_suite_name() + "." + info->name());
    std::filesystem::create_directories(dir);
    std::filesystem::path file = dir / name;
    std::ofstream(file) << json;
    return file.string();
}

struct TestWorld {
    TestWorld() {
        journal.clear();
        registerTestComponents(registry);
    }

    ComponentRegistry registry;
    HeadlessServices headless{[this] { return engine.timeMicros(); }};
    // The bundle's pieces by the names the tests use.
    MemoryLog& log = headless.log;
    VirtualClock& clock = headless.clock;
    ScriptedAdService& ads = headless.ads;
    RecordedAudio& audio = headless.audio;
    RecordedCapture& capture = headless.capture;
    HeadlessInput& input = headless.input;
    FixedPointerOverUi& overUi = headless.overUi;
    Engine engine{registry, headless.services(nullptr, nullptr), 1};

    // Loads the scene from JSON text and launches it.
    void launch(const std::string& json) {
        engine.load(writeSceneFile("scene.json", json));
        engine.launch();
    }
    GameObject& object(const std::string& name) {
        GameObject* o = engine.find(name);
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
    Probe& probe(const std::string& name) { return *object(name).getComponent<Probe>(); }
    // Runs frames of 0.02 s.
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(0.02f);
    }
    // The journal since the last call, then cleared.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(journal);
        return out;
    }
};

}  // namespace spinville::test
