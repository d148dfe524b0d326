#pragma once
// Runs a spinville-sim script against the real game: the scene, its components and the game
// state, on the headless backend. One runner is one run of the tool; `launch` and `quit` start
// and end game processes inside it while the store and the scripted environment stay.
#include <functional>
#include <istream>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/headless/HeadlessServices.h"
#include "sim/ScriptLines.h"
#include "sim/SimOptions.h"

namespace spinville {

// A bad script line: the runner prints "line N: WHAT" and stops with exit status 2.
class ScriptError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class ScriptRunner {
  public:
    // Makes the run's store; it may write warnings to the log it is given (the runner's).
    using StoreFactory = std::function<std::unique_ptr<KeyValueStore>(Log&)>;

    // The runner owns the store and attaches it to the game state for the run.
    ScriptRunner(const SimOptions& options, const ComponentRegistry& registry,
                 const StoreFactory& makeStore, std::unique_ptr<Locale> locale, std::ostream& out);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Runs every line; returns the exit status: 0, 2 after a bad line, 1 when the game itself
    // failed (an exception out of a component); the message goes to `err`. An ending signal
    // (see QuitSignals) stops the run after the line it came in, with 128 + its number, once
    // the pause handlers have run and the store is synced.
    int run(ScriptLines& script, std::ostream& err);
    int run(std::istream& script, std::ostream& err);

    // Runs one line (comments and empty lines do nothing). Throws ScriptError or SceneError.
    void execute(std::string_view line);

    // Limits for scripts that cannot be trusted to end (a fuzzer's "wait 1e9" or "frame 1e9"):
    // the run stops, as at a bad line, at the first frame beyond `frames` frames or longer than
    // `longestFrame` seconds (a long frame runs every period of the repeating calls it spans).
    // Without them a run has no limit.
    void limitFrames(int64_t frames, float longestFrame) {
        frameBudget_ = frames;
        longestFrame_ = longestFrame;
    }

    bool running() const { return engine_ != nullptr; }
    Engine* engine() const { return engine_.get(); }
    KeyValueStore& store() const { return *store_; }

  private:
    class Words;
    struct Command {
        const char* name;
        bool needsGame;
        void (ScriptRunner::*run)(Words&);
    };
    static const Command kCommands[];

    // the game process
    void launch(Words&);
    void quit(Words&);
    void restart(Words&);
    void pause(Words&);
    void resume(Words&);
    // time
    void frame(Words&);
    void wait(Words&);
    void clock(Words&);
    // input
    void tap(Words&);
    void overui(Words&);
    void press(Words&);
    void call(Words&);
    void key(Words&);
    void pointer(Words&);
    void mouse(Words&);
    // adverts
    void ad(Words&);
    void ads(Words&);
    // state
    void get(Words&);
    void set(Words&);
    void dump(Words&);
    void store(Words&);
    void storeSet(Words&);
    void text(Words&);
    void color(Words&);
    void shown(Words&);
    void interactable(Words&);
    void collider(Words&);
    void animator(Words&);
    void speed(Words&);
    void playing(Words&);
    void material(Words&);
    void position(Words&);
    void localPosition(Words&);
    void sounds(Words&);
    void captures(Words&);
    void log(Words&);
    void echo(Words&);

    void startGame();
    void endGame();
    void runFrame(float dt);
    void moveClock(int64_t micros, const char* what);
    GameObject& object(std::string_view name) const;
    void print(std::string_view name, std::string_view value);

    SimOptions options_;
    const ComponentRegistry& registry_;
    std::ostream& out_;

    HeadlessServices headless_;
    std::unique_ptr<KeyValueStore> store_;
    std::unique_ptr<Locale> locale_;
    std::unique_ptr<Engine> engine_;
    int64_t frameBudget_ = -1;  // no limit
    float longestFrame_ = -1;   // no limit
    int64_t framesRun_ = 0;
};

}  // namespace spinville
