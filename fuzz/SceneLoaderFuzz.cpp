// Fuzzes the scene loader: every input is a scene file, loaded with the game's component types.
// A bad file must be refused with a SceneError; anything else (a crash, a hang, another
// exception, a sanitizer report) is a fault. A scene that loads is then played for a moment: the
// game starts on it, runs frames, every collider is tapped and every button pressed, the app is
// paused and resumed, and the scene goes away. The game must not break on a scene it accepted.
//
// The input is written beside copies of the game's own scene files, so that its "include" lists
// can join them (main.json, city.json, ...).
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/headless/HeadlessServices.h"
#include "platform/locale/IcuLocale.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/MemoryStore.h"
#include "state/GameData.h"

namespace {

using namespace spinville;

struct World {
    World() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "fuzz-scene-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        for (const auto& entry :
             std::filesystem::directory_iterator(SPINVILLE_SOURCE_DIR "/assets/scene"))
            std::filesystem::copy_file(entry.path(), dir / entry.path().filename());
        input = (dir / "fuzz-input.json").string();
        registerGameComponents(registry);
    }
    ~World() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    std::filesystem::path dir;
    std::string input;
    ComponentRegistry registry;
    HeadlessServices headless;
    MemoryStore store{headless.log};
    std::unique_ptr<Locale> locale = makeIcuLocale("en-US");
};

World& world() {
    static World w;
    return w;
}

// A moment of play on a scene that loaded, from an empty store.
void play(Engine& engine, World& w) {
    w.store.deleteAll();
    GameData::attach(&w.store);
    GameData::unload();
    engine.launch();
    for (int i = 0; i < 3; ++i) engine.frame(0.25f);
    std::vector<GameObject*> objects;
    for (const SceneObject& entry : engine.scene().objects()) objects.push_back(entry.object.get());
    for (GameObject* o : objects) {
        engine.tap(*o);
        if (o->button()) engine.press(*o);
    }
    engine.frame(1.5f);
    engine.pause(true);
    engine.pause(false);
    engine.frame(0.02f);
    engine.destroy();
    GameData::attach(nullptr);
    GameData::unload();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World& w = world();
    {
        std::ofstream file(w.input, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Engine engine(w.registry, w.headless.services(&w.store, w.locale.get()), 1);
    try {
        engine.load(w.input);
    } catch (const SceneError&) {
        w.headless.log.take();
        return 0;  // refused, as a bad file must be
    }
    play(engine, w);
    w.headless.log.take();
    return 0;
}
