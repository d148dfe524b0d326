/*
 * Lets a test play the game by text commands and read the answers as text. Lines go through one
 * ScriptRunner, which prints into a stream held here; ask() empties that stream, runs its lines
 * and returns what they printed. Tests can also reach the live objects and components directly, to
 * set up or check what a script does not cover.
 */
#pragma once
// The game on the headless backend, driven by script lines in the test itself.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/headless/VirtualClock.h"
#include "platform/locale/IcuLocale.h"
#include "platform/store/MemoryStore.h"
#include "sim/ScriptRunner.h"

namespace spinville::test {

class ViewsWorld {
  public:
    // `scene` empty: the game's own scene. The store is one in memory unless `makeStore` is set.
    explicit ViewsWorld(const std::string& scene = "", ScriptRunner::StoreFactory makeStore = {}) {
        registerGameComponents(registry_);
        SimOptions options;
        options.scene = scene;
        // A fixed start time, so that results do not depend on the day or hour of the run.
        options.now = *parseIsoLocalTime("2026-01-01 12:00:00");
        if (!makeStore)
            makeStore = [](Log& log) -> std::unique_ptr<KeyValueStore> {
                return std::make_unique<MemoryStore>(log);
            };
        runner_ = std::make_unique<ScriptRunner>(options, registry_, makeStore,
                                                 makeIcuLocale("en-US"), out_);
    }

    void run(std::string_view lines) {
        std::istringstream in{std::string(lines)};
        for (std::string line; std::getline(in, line);) runner_->execute(line);
    }
    // What the query lines print.
    std::string ask(std::string_view lines) {
        // Drops what earlier run() calls printed, so that the answer holds only the output of
        // these lines.
        out_.str("");
        run(lines);
        return out_.str();
    }

    Engine& engine() const { return *runner_->engine(); }
    GameObject& object(std::string_view name) const {
        GameObject* o = engine().find(name);
        // A mistyped name ends the test with that name in the message instead of a null
        // dereference.
        if (!o) throw std::runtime_error("no object " + std::string(name));
        return *o;
    }
    template <class C>
    C& component(std::string_view name) const {
        C* c = object(name).getComponent<C>();
        if (!c) throw std::runtime_error("no such component on " + std::string(name));
        return *c;
    }

  private:
    ComponentRegistry registry_;
    // Declared before runner_, and so destroyed after it: the runner writes into this stream.
    std::ostringstream out_;
    std::unique_ptr<ScriptRunner> runner_;
};

}  // namespace spinville::test
