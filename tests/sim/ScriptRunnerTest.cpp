// spinville-sim's script runner on a small fixture scene with test-only components that write
// what happens to them into the game log, so a script's output shows the engine's order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "platform/locale/IcuLocale.h"
#include "platform/store/MemoryStore.h"
#include "sim/FloatText.h"
#include "sim/ScriptRunner.h"

namespace spinville {
namespace {

// Logs its handlers, taps and input as "NAME.WHAT" plain lines, and with `verbose` also its
// creation, start and frames.
class Tracer : public Component, public AdListener {
  public:
    // Silent unless the scene sets `verbose`, so that tests about taps, adverts or sounds do not
    // have to list the lines of each launch and frame.
    void awake() override {
        if (verbose) note("awake");
    }
    void start() override {
        if (verbose) note("start");
    }
    // Input is asked for inside the update because the down and up states last for a single frame;
    // a check made elsewhere could miss them or see them twice.
    void update() override {
        if (verbose) note("update");
        if (!watchInput) return;
        if (engine().input().keyDown(Key::Delete)) note("Delete down");
        if (engine().input().keyUp(Key::Delete)) note("Delete up");
        if (engine().input().primaryButtonDown()) note("mouse down");
    }
    void onTap() override {
        // Asks during the tap itself, so the line shows the state that `overui` had set at that
        // moment.
        note(engine().pointerOverUi().raycastHitsUi() ? "tap over ui" : "tap");
    }
    void onPause(bool paused) override { note(paused ? "pause" : "resume"); }

    void Hello() { note("Hello"); }
    // The call is found by its registered name, not by a pointer, so "Hello" must match the name
    // given in registerTracer.
    void Later() { invoke("Hello", 0.1f); }
    void Tick() { note("Tick"); }
    // The first tick comes after 0.2 s, not at once, and the next ones follow every 0.2 s.
    void StartTicking() { invokeRepeating("Tick", 0.2f, 0.2f); }
    void Listen() { engine().ads().addListener(this); }
    void ShowAd() { engine().ads().show("Rewarded_Android"); }
    // The clip lasts 0.1 s, so a test can wait for its end; the volume of 0.4 reappears behind the
    // '@' in the output of `sounds`.
    void Beep() { gameObject().sound()->playOneShot(SoundClip{"beep", 0.1f}, 0.4f); }
    void Snap() { engine().capture().capture("shot1.png", 2); }
    void Roll() { note("rolled " + std::to_string(engine().randomRange(0, 1000))); }
    // Uses the engine's clock and locale instead of the machine's, which makes the printed time
    // the same on every run.
    void Now() { note(engine().locale().formatDateTime(engine().clock().now())); }

    void onAdFinish(std::string_view placement, AdResult result) override {
        // Prints the result as its number, so the expected outputs depend on the order of the
        // AdResult values: skipped is 1.
        note("finish " + std::string(placement) + " " + std::to_string(static_cast<int>(result)));
    }
    // The name that the `ads` command prints behind "listeners=".
    std::string_view adListenerName() const override { return "Tracer"; }

    // Goes to the game log and not to the output: a line appears only when the script says `log`,
    // as "log plain first.tap" for an object named first.
    void note(const std::string& what) { engine().log().plain(gameObject().name() + "." + what); }

    bool verbose = false;
    bool watchInput = false;
};

// A second type, so that the scene has one Tracer and several Chatty components.
class Chatty : public Tracer {};

// A template, because each component type needs its own registration under its own name even
// though Chatty adds nothing to Tracer.
template <class T>
void registerTracer(ComponentRegistry& registry, const char* name) {
    // Scene files set the fields by these names, and `call` and invoke look up the handlers by
    // them. A new method of Tracer stays unknown to scripts until it is added here.
    registry.add<T>(name)
        .field("verbose", &T::verbose)
        .field("watchInput", &T::watchInput)
        .handler("Hello", &T::Hello)
        .handler("Later", &T::Later)
        .handler("Tick", &T::Tick)
        .handler("StartTicking", &T::StartTicking)
        .handler("Listen", &T::Listen)
        .handler("ShowAd", &T::ShowAd)
        .handler("Beep", &T::Beep)
        .handler("Snap", &T::Snap)
        .handler("Roll", &T::Roll)
        .handler("Now", &T::Now);
}

struct SimRun {
    int status;
    std::string out;
    std::string err;
};

// Runs a whole script in a new runner with an empty store. The options are taken by value, so the
// defaults filled in here do not reach the caller.
SimRun runScript(const std::string& script, SimOptions options = {}) {
    if (options.scene.empty())
        options.scene = std::string(SPINVILLE_SOURCE_DIR) + "/tests/fixtures/sim/tracers.json";
    // Zero counts as "not set", so every test starts at noon on a fixed day unless it chooses a
    // time itself.
    if (options.now.micros == 0) options.now = *parseIsoLocalTime("2026-01-01 12:00:00");
    ComponentRegistry registry;
    // Both types are registered for every scene, before the runner exists, since a launch looks up
    // the component names of the scene.
    registerTracer<Tracer>(registry, "Tracer");
    registerTracer<Chatty>(registry, "Chatty");
    std::ostringstream out, err;
    std::istringstream in(script);
    int status;
    {
        // The inner block destroys the runner before `out` and `err` are read, so whatever it
        // writes while ending is part of the result. The streams and the registry are declared
        // outside because the runner uses them for its whole life.
        ScriptRunner runner(
            options, registry, [](Log& log) { return std::make_unique<MemoryStore>(log); },
            makeIcuLocale(options.locale), out);
        status = runner.run(in, err);
    }
    return {status, out.str(), err.str()};
}

// In this scene a and c are verbose and b is not. The one Tracer is on b, so `call Tracer.Later`
// makes b say Hello between the frames of the other two.
SimOptions orderScene() {
    SimOptions o;
    o.scene = std::string(SPINVILLE_SOURCE_DIR) + "/tests/fixtures/sim/order.json";
    return o;
}

TEST(ScriptRunner, LaunchRunsCreationThenStartAndFramesRunUpdatesThenDueCalls) {
    // The first `log` shows the launch alone: all objects awake before any starts, and no update
    // runs until the first frame.
    SimRun r = runScript(R"(
launch
log
call Tracer.Later
frame
log
# the call due after 0.1 s runs in the fifth frame of 0.02 s, after its updates
wait 0.08
log
frame
log
)",
                         orderScene());
    EXPECT_EQ(r.status, 0) << r.err;
    // The call is made at time 0 and due at 0.1 s. One frame of 0.02 s gives the first pair of
    // updates, and waiting 0.08 s gives four more. The fifth frame reaches 0.1 s and runs Hello
    // behind its own updates; the last frame shows that it does not come again.
    EXPECT_EQ(r.out,
              "log plain a.awake\nlog plain c.awake\nlog plain a.start\nlog plain c.start\n"
              "log plain a.update\nlog plain c.update\n"
              "log plain a.update\nlog plain c.update\nlog plain a.update\nlog plain c.update\n"
              "log plain a.update\nlog plain c.update\nlog plain a.update\nlog plain c.update\n"
              "log plain b.Hello\n"
              "log plain a.update\nlog plain c.update\n");
}

TEST(ScriptRunner, WaitRunsWholeFramesUntilTheTimeHasPassed) {
    SimRun r = runScript(R"(
launch
call Tracer.StartTicking
wait 1
log
wait 0.5 0.25
log
)");
    ASSERT_EQ(r.status, 0) << r.err;
    std::string once = r.out.substr(0, r.out.find("log plain first.Tick"));
    // 50 frames of 0.02 s: the tick at 0.2, 0.4, ... 1.0 runs five times.
    size_t ticks = 0;
    // Moving `at` on by one after each match keeps the search from finding the same tick forever.
    for (size_t at = 0; (at = r.out.find("first.Tick", at)) != std::string::npos; ++at) ++ticks;
    EXPECT_EQ(ticks, 5u + 2u);  // then two frames of 0.25 s reach 1.2 and 1.4
}

TEST(ScriptRunner, InputChangesTakeEffectInTheNextFrameForExactlyOneFrame) {
    // The second `log` prints nothing, because the key and the button wait for the next frame. The
    // first frame reports both as down, the second reports nothing although they are still held,
    // and the release shows up in the last one.
    SimRun r = runScript(R"(
launch
log
key down Delete
mouse down
log
frame
frame
key up Delete
frame
log
)");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "log plain first.Delete down\nlog plain first.mouse down\n"
              "log plain first.Delete up\n");
}

TEST(ScriptRunner, TapsPressesAndOverUi) {
    // Tapping hiddenTarget and pressing lockedButton leave no line in the log, but they are not
    // errors either: the script goes on to its end.
    SimRun r = runScript(R"(
launch
log
tap first
overui on
tap first
overui off
tap hiddenTarget
press helloButton
press lockedButton
interactable lockedButton
log
)");
    ASSERT_EQ(r.status, 0) << r.err;
    // The answer about lockedButton comes first although it is asked last: queries print at once,
    // while the taps wait in the log until `log` prints it.
    EXPECT_EQ(r.out,
              "lockedButton=0\n"
              "log plain first.tap\nlog plain first.tap over ui\nlog plain first.Hello\n");
}

TEST(ScriptRunner, AdvertsSoundsCapturesAndTheLog) {
    // Several commands are given twice to show that reading empties the list: the second `sounds`
    // prints an empty one and the second `log` prints nothing. `playing` turns to 0 after 0.1 s,
    // the length of the clip, even though two beeps were started.
    SimRun r = runScript(R"(
ad ready Rewarded_Android no
launch
log
ads
call Tracer.Listen
call Tracer.ShowAd
ads
ad finish skipped
ads
call Tracer.Beep
call Tracer.Beep
playing first
sounds
sounds
wait 0.1
playing first
call Tracer.Snap
captures
log
log
)");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "ad=none listeners=\n"
              "ad=Rewarded_Android listeners=Tracer\n"
              "ad=none listeners=Tracer\n"
              "first=1\n"
              "sounds=beep@0.4,beep@0.4\n"
              "sounds=\n"
              "first=0\n"
              "captures=shot1.png@2\n"
              "log plain first.finish Rewarded_Android 1\n");
}

TEST(ScriptRunner, QueriesOfTheScene) {
    // The child's own position is 1 2 3 and its place in the world 11 2 3, so its parent's
    // placement has to be included in one answer and left out of the other. `echo` drops the
    // blanks before its text but keeps those inside and at the end.
    SimRun r = runScript(R"(
launch
text greeting
color greeting
shown greeting
shown hiddenTarget
collider first
animator first
speed first
material first 1
position child
localposition child
echo   two  words 
)");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "greeting=Hello, player\n"
              "greeting=1 0.5 0 1\n"
              "greeting=1\n"
              "hiddenTarget=1\n"
              "first=1\n"
              "first=0\n"
              "first=0.4\n"
              "first=roof\n"
              "child=11 2 3\n"
              "child=1 2 3\n"
              "two  words \n");
}

TEST(ScriptRunner, GameStateAndStoreReadAndWrite) {
    // Values stored before the launch are what the game starts with. A later `set` is in the store
    // at once, without a quit, and stays there after the game has ended. A stored text keeps its
    // inner double blank.
    SimRun r = runScript(R"(
store-set Coins float 1e11
store Coins
store Nothing
store-set Note text  hello  there
store Note
store-set Parsel int 3
launch
get Coins
get Parsel
set Coins 0.4
store Coins
get Coins
set Coins 1e-8
get Coins
quit
store Coins
)");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "Coins=1e+11\nNothing=<absent>\nNote=hello  there\n"
              "Coins=1e+11\nParsel=3\nCoins=0.4\nCoins=0.4\nCoins=1e-08\nCoins=1e-08\n");
}

TEST(ScriptRunner, QuitDropsPendingCallsWithoutPauseAndRelaunchStartsFresh) {
    // The pending Hello would be due 0.1 s after the call. The wait of 0.2 s in the second game is
    // twice that, so a call that survived the quit would show up among its frames.
    SimRun r = runScript(R"(
launch
call Tracer.Later
quit
launch
wait 0.2
pause
resume
log
restart
log
)",
                         orderScene());
    ASSERT_EQ(r.status, 0) << r.err;
    std::string life =
        "log plain a.awake\nlog plain c.awake\nlog plain a.start\nlog plain c.start\n";
    std::string frames;
    // Waiting 0.2 s takes ten frames of 0.02 s. b is missing here because it logs no updates, yet
    // it appears in the pause and resume lines, which do not depend on `verbose`.
    for (int i = 0; i < 10; ++i) frames += "log plain a.update\nlog plain c.update\n";
    // The log starts afresh at each launch; no Hello from the call pending at quit, no pause
    // at quit or restart.
    EXPECT_EQ(r.out, life + frames +
                         "log plain a.pause\nlog plain b.pause\nlog plain c.pause\n"
                         "log plain a.resume\nlog plain b.resume\nlog plain c.resume\n" +
                         life);
}

TEST(ScriptRunner, TheClockMovesWithFramesAndCommands) {
    // The times are cut to whole seconds but the clock keeps fractions. After the frame it stands
    // at 12:00:01.5, after an hour more at 13:00:01.5, and half a second less gives 13:00:01.0, so
    // the same text is printed twice. A clock that dropped the fraction would print 13:00:00
    // instead.
    SimRun r = runScript(R"(
launch
call Tracer.Now
frame 1.5
call Tracer.Now
clock +3600
call Tracer.Now
clock -0.5
call Tracer.Now
clock set "2027-03-04 05:06:07"
call Tracer.Now
log
)",
                         [] {
                             SimOptions o;
                             // The locale reaches the output through runScript, which builds the
                             // runner's locale from it; hence the day comes first and the hours
                             // run to 24.
                             o.locale = "de-DE";
                             return o;
                         }());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "log plain first.01.01.2026 12:00:00\n"
              "log plain first.01.01.2026 12:00:01\n"
              "log plain first.01.01.2026 13:00:01\n"
              "log plain first.01.01.2026 13:00:01\n"
              "log plain first.04.03.2027 05:06:07\n");
}

TEST(ScriptRunner, TheSeedFixesTheRandomNumbers) {
    // Every other option stays at the same default, so a difference between two outputs can only
    // come from the seed.
    auto roll = [](uint32_t seed) {
        SimOptions o;
        o.seed = seed;
        return runScript("launch\ncall Tracer.Roll\ncall Tracer.Roll\nlog\n", o).out;
    };
    EXPECT_EQ(roll(1), roll(1));
    // Different seeds could draw equal numbers by chance, but since a seed fixes its numbers, this
    // comparison gives the same answer on every run.
    EXPECT_NE(roll(1), roll(2));
}

TEST(FloatText, ShortestTextThatReadsBack) {
    EXPECT_EQ(floatText(1e-8f), "1e-08");
    EXPECT_EQ(floatText(0.4f), "0.4");
    EXPECT_EQ(floatText(1e11f), "1e+11");
    EXPECT_EQ(floatText(1.5f), "1.5");
    EXPECT_EQ(floatText(0.0f), "0");
    EXPECT_EQ(floatText(-2.0f), "-2");
    // The sum is the very float that "0.3" reads back as, so no more digits are needed. One third
    // needs eight: 0.3333333 would read back as a neighbouring float.
    EXPECT_EQ(floatText(0.1f + 0.2f), "0.3");
    EXPECT_EQ(floatText(1.0f / 3.0f), "0.33333334");
}

struct BadLine {
    const char* script;
    const char* message;   // standard error
    const char* out = "";  // printed before the bad line, kept
    // GoogleTest calls this to print a parameter; a failing case is then listed by its expected
    // message instead of by the raw bytes of the struct.
    friend void PrintTo(const BadLine& b, std::ostream* os) { *os << b.message; }
};

class ScriptRunnerStops : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptRunnerStops, AtTheBadLineWithItsNumberAndExitStatus2) {
    SimRun r = runScript(GetParam().script);
    EXPECT_EQ(r.status, 2);
    // The whole of standard error is compared, so a bad line gives exactly one message and nothing
    // after it is run or reported.
    EXPECT_EQ(r.err, std::string(GetParam().message) + "\n");
    EXPECT_EQ(r.out, GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    ErrorRules, ScriptRunnerStops,
    ::testing::Values(
        BadLine{"echo a\n\n# note\nfly away\necho b\n", "line 4: unknown command \"fly\"", "a\n"},
        BadLine{"frame\n", "line 1: frame needs a running game (launch first)"},
        BadLine{"launch\nquit\ntap first\n", "line 3: tap needs a running game (launch first)"},
        BadLine{"get Coins\n", "line 1: get needs a running game (launch first)"},
        BadLine{"launch\nlaunch\n", "line 2: the game is already running (quit or restart first)"},
        BadLine{"launch\ntap nobody\n", "line 2: unknown object \"nobody\""},
        BadLine{"launch\ntap\n", "line 2: missing object name"},
        BadLine{"launch\ntap first second\n", "line 2: unexpected argument \"second\""},
        BadLine{"launch\npress first\n", "line 2: object first is not a button"},
        BadLine{"launch\ntext first\n", "line 2: object first has no text label"},
        BadLine{"launch\nplaying greeting\n",
                "line 2: object greeting has no particle effect or sound source"},
        BadLine{"launch\nmaterial first 3\n",
                "line 2: object first has no material slot 3 (it has 2)"},
        BadLine{"launch\ncall Nope.Hello\n", "line 2: unknown component \"Nope\""},
        BadLine{"launch\ncall Tracer.Bye\n", "line 2: Tracer has no handler \"Bye\""},
        BadLine{"launch\ncall Tracer\n", "line 2: call: expected TYPE.METHOD, got \"Tracer\""},
        BadLine{"launch\nquit\nlaunch\ncall Chatty.Hello\n",
                "line 4: call: the scene has 2 Chatty components, not one"},
        BadLine{"launch\nget Money\n", "line 2: unknown property \"Money\""},
        BadLine{"launch\nset Parsel 1.5\n", "line 2: value: expected a whole number, got \"1.5\""},
        BadLine{"launch\nset Coins lots\n", "line 2: value: expected a number, got \"lots\""},
        BadLine{"store-set K bool 1\n",
                "line 1: store-set: expected int, float or text, got \"bool\""},
        BadLine{"launch\nframe -1\n", "line 2: frame time must not be negative"},
        BadLine{"launch\nframe soon\n", "line 2: frame time: expected a number, got \"soon\""},
        BadLine{"launch\nwait 1 0\n", "line 2: wait: the frame time must be positive"},
        BadLine{"clock 5\n", "line 1: clock: expected +S, -S or set, got \"5\""},
        BadLine{"clock set \"2026-02-30 00:00:00\"\n",
                "line 1: clock set: expected \"YYYY-MM-DD HH:MM:SS\", got \"2026-02-30 00:00:00\""},
        BadLine{"clock set \"2026-02-03 00:00:00\n", "line 1: a quote is not closed"},
        BadLine{"key down Enter\n", "line 1: unknown key \"Enter\" (Delete, Space or Escape)"},
        BadLine{"key sideways Delete\n", "line 1: key: expected down or up, got \"sideways\""},
        BadLine{"overui maybe\n", "line 1: overui: expected on or off, got \"maybe\""},
        BadLine{"pointer 1\n", "line 1: missing Y"},
        BadLine{"ad ready Banner_Android yes\n", "line 1: unknown placement \"Banner_Android\""},
        BadLine{"ad ready Rewarded_Android maybe\n",
                "line 1: ad ready: expected yes or no, got \"maybe\""},
        BadLine{"launch\nad finish finished\n", "line 2: ad finish: no advert is playing"},
        BadLine{"launch\nad finish won\n",
                "line 2: ad finish: expected finished, skipped or failed, got \"won\""},
        BadLine{"echo before\nlaunch\nshown first\nspeed greeting\necho after\n",
                "line 4: object greeting has no animator", "before\nfirst=1\n"}));

TEST(ScriptRunner, ABadSceneStopsTheLaunchLineWithTheLoadersMessage) {
    SimOptions o;
    o.scene = std::string(SPINVILLE_SOURCE_DIR) + "/tests/fixtures/sim/missing-parent.json";
    // The scene is loaded by `launch` and not when the runner is built, so the first echo still
    // prints and the loader's message gets the number of the launch line.
    SimRun r = runScript("echo start\nlaunch\necho never\n", o);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "start\n");
    EXPECT_EQ(r.err,
              "line 2: " + o.scene + ": object orphan: field parent: no object named nobody\n");
}

}  // namespace
}  // namespace spinville
