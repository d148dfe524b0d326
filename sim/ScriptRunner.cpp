/*
 * Takes a script line by line, splits it into words and looks the first word up in a table that
 * leads to the member function for that command. That function reads its arguments through Words,
 * acts on the engine, the store or the headless services, and writes its answer to the output,
 * mostly as "name=value". Frames all go through one function, which moves the wall clock, hands
 * over queued input, runs the engine and commits the store, in that order. Bad input is reported
 * by throwing, and run turns the exception into a numbered message and an exit status. The engine
 * exists only between the start and the end of a game, so commands that use it depend on the
 * table's check that one is running.
 */
#include "sim/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "display/AmountFormat.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/NumberText.h"
#include "platform/core/QuitSignals.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"
#include "sim/FloatText.h"
#include "sim/PropertyText.h"
#include "state/GameData.h"

namespace spinville {

namespace {

// Being noreturn, this lets callers use a checked pointer, optional or variable straight after the
// failed case without another branch.
[[noreturn]] void bad(const std::string& what) {
    throw ScriptError(what);
}

// The carriage return counts as a blank so that a script with CRLF line ends splits into the same
// words as one with plain newlines.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The finite test matters to the callers: a NaN would slip through their range checks, since NaN <
// 0 is false.
float parseFloat(std::string_view word, const char* what) {
    float value = 0;
    if (!parseNumber(word, value) || !std::isfinite(value))
        bad(std::string(what) + ": expected a number, got \"" + std::string(word) + "\"");
    return value;
}

// A double, because a float cannot hold every whole second above 16777216, let alone the fractions
// of a long wait.
double parseSeconds(std::string_view word, const char* what) {
    double value = 0;
    if (!parseNumber(word, value) || !std::isfinite(value))
        bad(std::string(what) + ": expected seconds, got \"" + std::string(word) + "\"");
    return value;
}

// The whole word must be used up: "12x" stops at the x and is refused, as are "1.5", "+5"
// (from_chars takes no plus sign) and 2147483648, which is out of range.
int32_t parseInt(std::string_view word, const char* what) {
    int32_t value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc{} || end != word.data() + word.size())
        bad(std::string(what) + ": expected a whole number, got \"" + std::string(word) + "\"");
    return value;
}

const char* flag(bool value) {
    return value ? "1" : "0";
}

std::string vecText(Vec3 v) {
    return floatText(v.x) + " " + floatText(v.y) + " " + floatText(v.z);
}

// The names `ad ready` accepts, so that a misspelt placement stops the script instead of being set
// unnoticed.
constexpr std::string_view kPlacements[] = {"Rewarded_Android", "Katla_Android", "Upgrade_Android",
                                            "Interstitial_Android"};

struct KeyName {
    std::string_view name;
    Key key;
};
// The error text in key() spells these names out by hand, so a new entry has to be added there
// too.
constexpr KeyName kKeys[] = {
    {"Delete", Key::Delete}, {"Space", Key::Space}, {"Escape", Key::Escape}};

}  // namespace

// The words of one script line.
class ScriptRunner::Words {
  public:
    // Keeps a view, not a copy: the words handed out point into the caller's line and are good
    // only as long as that text lives.
    explicit Words(std::string_view line) : rest_(line) {}

    // Gives nullopt only when nothing but blanks is left. A quoted word may contain blanks, and ""
    // gives an empty word, which is not the same as no word.
    std::optional<std::string_view> optional() {
        skipBlanks();
        if (rest_.empty()) return std::nullopt;
        if (rest_.front() == '"') {
            // There is no escape for a quote: the next one closes the word, so a quoted word
            // cannot contain one.
            size_t close = rest_.find('"', 1);
            if (close == std::string_view::npos) bad("a quote is not closed");
            std::string_view word = rest_.substr(1, close - 1);
            rest_.remove_prefix(close + 1);
            // Without this check "ab"c would silently become two words, ab and c.
            if (!rest_.empty() && !isBlank(rest_.front())) bad("expected a blank after a quote");
            return word;
        }
        // A quote counts only at the start of a word; a"b is one plain word of three characters.
        size_t end = 0;
        while (end < rest_.size() && !isBlank(rest_[end])) ++end;
        std::string_view word = rest_.substr(0, end);
        rest_.remove_prefix(end);
        return word;
    }
    std::string_view next(const char* what) {
        auto word = optional();
        if (!word) bad(std::string("missing ") + what);
        return *word;
    }
    // The rest of the line after the blanks that separate it, as written.
    std::string_view rest() {
        // Unlike optional(), this keeps quotes, inner blanks and trailing spaces; only carriage
        // returns at the end are dropped. The result may be empty. Clearing rest_ marks the line
        // as used up.
        skipBlanks();
        std::string_view all = rest_;
        while (!all.empty() && all.back() == '\r') all.remove_suffix(1);
        rest_ = {};
        return all;
    }
    // Commands with a fixed set of arguments call this before they act, so a line with a surplus
    // word is refused without having changed anything.
    void end() {
        auto word = optional();
        if (word) bad("unexpected argument \"" + std::string(*word) + "\"");
    }

  private:
    void skipBlanks() {
        while (!rest_.empty() && isBlank(rest_.front())) rest_.remove_prefix(1);
    }
    std::string_view rest_;
};

// The middle field is true for commands that may run only while a game does. Their functions use
// engine_ without testing it, so a new command that touches the engine needs true here or a check
// of its own, as `ad finish` has. The table is searched from the top and the first matching name
// wins.
const ScriptRunner::Command ScriptRunner::kCommands[] = {
    {"launch", false, &ScriptRunner::launch},
    {"quit", true, &ScriptRunner::quit},
    {"restart", true, &ScriptRunner::restart},
    {"pause", true, &ScriptRunner::pause},
    {"resume", true, &ScriptRunner::resume},
    {"frame", true, &ScriptRunner::frame},
    {"wait", true, &ScriptRunner::wait},
    {"clock", false, &ScriptRunner::clock},
    {"tap", true, &ScriptRunner::tap},
    {"overui", false, &ScriptRunner::overui},
    {"press", true, &ScriptRunner::press},
    {"call", true, &ScriptRunner::call},
    {"key", false, &ScriptRunner::key},
    {"pointer", false, &ScriptRunner::pointer},
    {"mouse", false, &ScriptRunner::mouse},
    {"ad", false, &ScriptRunner::ad},
    {"ads", true, &ScriptRunner::ads},
    {"get", true, &ScriptRunner::get},
    {"set", true, &ScriptRunner::set},
    {"dump", true, &ScriptRunner::dump},
    {"store", false, &ScriptRunner::store},
    {"store-set", false, &ScriptRunner::storeSet},
    {"text", true, &ScriptRunner::text},
    {"color", true, &ScriptRunner::color},
    {"shown", true, &ScriptRunner::shown},
    {"interactable", true, &ScriptRunner::interactable},
    {"collider", true, &ScriptRunner::collider},
    {"animator", true, &ScriptRunner::animator},
    {"speed", true, &ScriptRunner::speed},
    {"playing", true, &ScriptRunner::playing},
    {"material", true, &ScriptRunner::material},
    {"position", true, &ScriptRunner::position},
    {"localposition", true, &ScriptRunner::localPosition},
    {"sounds", true, &ScriptRunner::sounds},
    {"captures", true, &ScriptRunner::captures},
    {"log", true, &ScriptRunner::log},
    {"echo", false, &ScriptRunner::echo},
};

// Members are set up in the order the header declares them: headless_ has to come before store_,
// because the store is made with its log. The time callback answers 0 while there is no engine,
// which includes the loading of a scene. The registry and the output stream are kept by reference
// and must outlive the runner.
ScriptRunner::ScriptRunner(const SimOptions& options, const ComponentRegistry& registry,
                           const StoreFactory& makeStore, std::unique_ptr<Locale> locale,
                           std::ostream& out)
    : options_(options),
      registry_(registry),
      out_(out),
      headless_([this] { return engine_ ? engine_->timeMicros() : int64_t{0}; }),
      store_(makeStore(headless_.log)),
      locale_(std::move(locale)) {
    headless_.clock.set(options.now);
    GameData::attach(store_.get());
}

// The order matters. The engine goes first, so that anything its teardown writes is still flushed,
// and the game state lets go of the store before the store_ member is destroyed.
ScriptRunner::~ScriptRunner() {
    engine_.reset();
    store_->flush();
    GameData::attach(nullptr);
    GameData::unload();
}

int ScriptRunner::run(std::istream& script, std::ostream& err) {
    StreamLines lines(script);
    return run(lines, err);
}

// An error ends the loop but not the function: output and store are still flushed below. A signal
// outranks the status of an error, so signal 15 gives 143 even after a bad line.
int ScriptRunner::run(ScriptLines& script, std::ostream& err) {
    std::string line;
    int number = 0;
    int status = 0;
    while (!quitSignal() && script.next(line)) {
        // Blank lines and comments are counted too, so the number in a message matches the line in
        // the script.
        ++number;
        // The specific handlers have to stand before the general one: ScriptError is a
        // std::runtime_error, and the last handler would report it as a failure of the game, with
        // status 1.
        try {
            execute(line);
        } catch (const ScriptError& e) {
            // Flushed before the message is written, so that the results of earlier lines come
            // first when both streams go to the same place.
            out_.flush();
            err << "line " << number << ": " << e.what() << "\n";
            status = 2;
            break;
        } catch (const SceneError& e) {
            out_.flush();
            err << "line " << number << ": " << e.what() << "\n";
            status = 2;
            break;
        } catch (const std::exception& e) {
            // Not the script's fault: the game itself failed. Still one clear line, no crash.
            out_.flush();
            err << "line " << number << ": the game failed: " << e.what() << "\n";
            status = 1;
            break;
        }
    }
    out_.flush();
    if (int sig = quitSignal()) {
        // Ended from outside, as a device ends an app: the pause handlers run first.
        if (engine_) engine_->pause(true);
        // Comes after the pause handlers so that what they save is included.
        store_->flush();
        return 128 + sig;
    }
    store_->flush();
    return status;
}

// A command that throws leaves past the commit at the end; only one that returns normally reaches
// it.
void ScriptRunner::execute(std::string_view line) {
    Words words(line);
    auto name = words.optional();
    if (!name || name->front() == '#') return;
    for (const Command& c : kCommands) {
        if (*name != c.name) continue;
        if (c.needsGame && !engine_)
            bad(std::string(c.name) + " needs a running game (launch first)");
        (this->*c.run)(words);
        // What a command wrote outside a frame reaches the save as one unit, as a frame does.
        store_->commit();
        return;
    }
    bad("unknown command \"" + std::string(*name) + "\"");
}

// The value is written as it is, with no quoting or escaping, so a text with a newline in it
// spreads over several output lines.
void ScriptRunner::print(std::string_view name, std::string_view value) {
    out_ << name << '=' << value << '\n';
}

// Uses engine_ unchecked, so it may be called only from commands the table marks as needing a
// game.
GameObject& ScriptRunner::object(std::string_view name) const {
    GameObject* o = engine_->find(name);
    if (!o) bad("unknown object \"" + std::string(name) + "\"");
    return *o;
}

// ---- the game process -----------------------------------------------------------------------

void ScriptRunner::startGame() {
    // From here to the log, what the previous game left behind is cleared. The virtual clock and
    // the store are left alone, so they carry over from one game to the next.
    GameData::unload();
    setAmountDecimalMark(locale_->decimalMark());
    headless_.ads.reset();
    headless_.audio.reset();
    headless_.capture.reset();
    headless_.log.take();
    // Built in a local variable first: if loading the scene throws, engine_ stays empty and the
    // runner still counts as having no game.
    auto engine = std::make_unique<Engine>(
        registry_, headless_.services(store_.get(), locale_.get()), options_.seed);
    engine->setScreenSize(options_.screenWidth, options_.screenHeight);
    engine->load(options_.scene.empty() ? dataPath("scene/main.json") : options_.scene);
    engine_ = std::move(engine);
    // Called after engine_ is set, so that the time callback given to the headless services
    // already reads this engine's time while the launch runs.
    engine_->launch();
}

// Makes no pause call and no flush of its own, unlike the end of a run by a signal. Captures and
// log lines are not cleared here but at the next start.
void ScriptRunner::endGame() {
    engine_.reset();
    headless_.ads.reset();
    headless_.audio.reset();
}

// The table lets this through with or without a game, so the test for one already running is made
// here.
void ScriptRunner::launch(Words& w) {
    w.end();
    if (engine_) bad("the game is already running (quit or restart first)");
    startGame();
}

void ScriptRunner::quit(Words& w) {
    w.end();
    endGame();
}

void ScriptRunner::restart(Words& w) {
    w.end();
    endGame();
    startGame();
}

void ScriptRunner::pause(Words& w) {
    w.end();
    engine_->pause(true);
    store_->flush();  // as the device does when the app goes to the background
}

void ScriptRunner::resume(Words& w) {
    w.end();
    engine_->pause(false);
}

// ---- time -----------------------------------------------------------------------------------

namespace {

// The virtual wall clock stays within the years its texts can show, 0000 to 9999, and game time
// within as many years: a script that would take them further is refused, where the times would
// otherwise overflow.
int64_t earliestClock() {
    // Parsed once and kept, as the limit is compared on each backward move of the clock.
    static const int64_t micros = parseIsoLocalTime("0000-01-01 00:00:00")->micros;
    return micros;
}
int64_t latestClock() {
    static const int64_t micros = parseIsoLocalTime("9999-12-31 23:59:59")->micros;
    return micros;
}
// Years are counted as 366 days, so the limit is a little over 10000 real years. It comes to about
// 3.2e17 microseconds, far below the 9.2e18 an int64_t can hold.
constexpr int64_t kLongestGameTime = int64_t{10000} * 366 * 86400 * 1000000;

}  // namespace

// The step is taken from the limit rather than added to the current time, so the test itself does
// not overflow near the end of the range. With 10 s left before the latest time, a move of 10 s
// passes and lands on it, while 11 s is refused and the clock stays put.
void ScriptRunner::moveClock(int64_t micros, const char* what) {
    int64_t now = headless_.clock.now().micros;
    if ((micros > 0 && now > latestClock() - micros) ||
        (micros < 0 && now < earliestClock() - micros))
        bad(std::string(what) + ": the wall clock would leave the years 0000 to 9999");
    headless_.clock.advanceMicros(micros);
}

// All checks come before the first change to clock or engine, so a refused frame moves neither.
// The count runs over the whole life of the runner, not per game: with a budget of 100, frame 101
// is refused even if a restart came between.
void ScriptRunner::runFrame(float dt) {
    if (frameBudget_ >= 0 && framesRun_ >= frameBudget_)
        bad("the run's budget of " + std::to_string(frameBudget_) + " frames is used up");
    ++framesRun_;
    if (longestFrame_ >= 0 && dt > longestFrame_)
        bad("the run's frames may last " + floatText(longestFrame_) + " s at most");
    int64_t step = microsFromSeconds(dt);
    if (engine_->timeMicros() > kLongestGameTime - step)
        bad("frame: game time would pass 10000 years");
    // The clock moves before the engine runs, so code in the frame sees the wall time at the
    // frame's end.
    moveClock(step, "frame");
    headless_.input.beginFrame();
    engine_->frame(dt);
    store_->commit();
}

// Without an argument a frame lasts 0.02 s. Zero is allowed here and runs a frame in which no time
// passes.
void ScriptRunner::frame(Words& w) {
    float dt = 0.02f;
    if (auto word = w.optional()) dt = parseFloat(*word, "frame time");
    w.end();
    if (dt < 0) bad("frame time must not be negative");
    runFrame(dt);
}

// Runs whole frames until at least the given time has passed, so it may overshoot: `wait 0.6 0.25`
// runs three frames, 0.75 s in all. `wait 0` runs none.
void ScriptRunner::wait(Words& w) {
    double seconds = parseSeconds(w.next("seconds"), "wait");
    float dt = 0.02f;
    if (auto word = w.optional()) dt = parseFloat(*word, "frame time");
    w.end();
    if (seconds < 0) bad("wait: seconds must not be negative");
    // A positive frame time can still come to zero microseconds, and the loop below would then
    // make no progress, so the converted step is tested rather than dt.
    int64_t step = microsFromSeconds(dt);
    if (step <= 0) bad("wait: the frame time must be positive");
    int64_t target = microsFromSeconds(seconds);
    // Progress is summed in whole microseconds, which adds up exactly where repeated float
    // additions would drift.
    for (int64_t passed = 0; passed < target && engine_; passed += step) runFrame(dt);
}

// Moves or sets the wall clock alone: game time does not advance and no frame runs.
void ScriptRunner::clock(Words& w) {
    std::string_view arg = w.next("+S, -S or set");
    if (arg == "set") {
        std::string_view when = w.next("a time \"YYYY-MM-DD HH:MM:SS\"");
        std::string text(when);
        // A quoted time arrives as one word with a blank inside. Without the blank this is just
        // the date, and the next word is joined to it.
        if (when.find(' ') == std::string_view::npos) {
            // Also accept the two words unquoted.
            if (auto time = w.optional()) text += " " + std::string(*time);
        }
        w.end();
        auto t = parseIsoLocalTime(text);
        if (!t) bad("clock set: expected \"YYYY-MM-DD HH:MM:SS\", got \"" + text + "\"");
        headless_.clock.set(*t);
        return;
    }
    // The length is tested first, so the sign is read only from a word that has one, and a bare
    // "+" is refused.
    if (arg.size() < 2 || (arg[0] != '+' && arg[0] != '-'))
        bad("clock: expected +S, -S or set, got \"" + std::string(arg) + "\"");
    double seconds = parseSeconds(arg.substr(1), "clock");
    // Catches a second sign: in "+-5" the part after the plus reads as -5.
    if (seconds < 0) bad("clock: expected +S or -S, got \"" + std::string(arg) + "\"");
    w.end();
    moveClock(arg[0] == '+' ? microsFromSeconds(seconds) : -microsFromSeconds(seconds), "clock");
}

// ---- input ----------------------------------------------------------------------------------

void ScriptRunner::tap(Words& w) {
    GameObject& o = object(w.next("object name"));
    w.end();
    engine_->tap(o);
}

// startGame does not reset this setting, so it can be made before a launch.
void ScriptRunner::overui(Words& w) {
    std::string_view state = w.next("on or off");
    w.end();
    if (state != "on" && state != "off")
        bad("overui: expected on or off, got \"" + std::string(state) + "\"");
    headless_.overUi.set(state == "on");
}

void ScriptRunner::press(Words& w) {
    GameObject& o = object(w.next("button name"));
    w.end();
    if (!o.button()) bad("object " + o.name() + " is not a button");
    engine_->press(o);
}

// Splits at the first dot, with text needed on both sides. The line names a type, not an object,
// so the scene must hold exactly one component of it; with two there would be no telling which was
// meant.
void ScriptRunner::call(Words& w) {
    std::string_view what = w.next("TYPE.METHOD");
    w.end();
    size_t dot = what.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == what.size())
        bad("call: expected TYPE.METHOD, got \"" + std::string(what) + "\"");
    std::string_view typeName = what.substr(0, dot);
    std::string_view method = what.substr(dot + 1);
    const ComponentType* type = registry_.find(typeName);
    if (!type) bad("unknown component \"" + std::string(typeName) + "\"");
    if (!type->findHandler(method))
        bad(std::string(typeName) + " has no handler \"" + std::string(method) + "\"");
    Component* only = nullptr;
    int count = 0;
    // Types are compared by address, so a component matches only if it refers to the very entry
    // the registry returned.
    for (Component* c : engine_->scene().components())
        if (&c->type() == type) {
            only = c;
            ++count;
        }
    if (count != 1)
        bad("call: the scene has " + std::to_string(count) + " " + std::string(typeName) +
            " components, not one");
    engine_->callHandler(*only, method);
}

// The key is only queued; runFrame hands input over when the next frame begins, so a script needs
// a frame after this line to see an effect.
void ScriptRunner::key(Words& w) {
    std::string_view direction = w.next("down or up");
    std::string_view name = w.next("key name");
    w.end();
    if (direction != "down" && direction != "up")
        bad("key: expected down or up, got \"" + std::string(direction) + "\"");
    for (const KeyName& k : kKeys)
        if (k.name == name) return headless_.input.queueKey(k.key, direction == "down");
    bad("unknown key \"" + std::string(name) + "\" (Delete, Space or Escape)");
}

void ScriptRunner::pointer(Words& w) {
    float x = parseFloat(w.next("X"), "pointer X");
    float y = parseFloat(w.next("Y"), "pointer Y");
    w.end();
    headless_.input.movePointer({x, y, 0});
}

// Queued like a key, and likewise waiting for the next frame.
void ScriptRunner::mouse(Words& w) {
    std::string_view direction = w.next("down or up");
    w.end();
    if (direction != "down" && direction != "up")
        bad("mouse: expected down or up, got \"" + std::string(direction) + "\"");
    headless_.input.queueButton(direction == "down");
}

// ---- adverts --------------------------------------------------------------------------------

void ScriptRunner::ad(Words& w) {
    std::string_view what = w.next("ready or finish");
    if (what == "ready") {
        std::string_view placement = w.next("placement");
        std::string_view answer = w.next("yes or no");
        w.end();
        bool known = false;
        for (std::string_view p : kPlacements) known = known || p == placement;
        if (!known) bad("unknown placement \"" + std::string(placement) + "\"");
        if (answer != "yes" && answer != "no")
            bad("ad ready: expected yes or no, got \"" + std::string(answer) + "\"");
        headless_.ads.setReady(placement, answer == "yes");
    } else if (what == "finish") {
        std::string_view result = w.next("finished, skipped or failed");
        w.end();
        // Each branch either sets the result or throws, so it has a value when it is used below.
        AdResult r;
        if (result == "finished")
            r = AdResult::Finished;
        else if (result == "skipped")
            r = AdResult::Skipped;
        else if (result == "failed")
            r = AdResult::Failed;
        else
            bad("ad finish: expected finished, skipped or failed, got \"" + std::string(result) +
                "\"");
        // The table's flag covers the whole command, and `ad ready` is allowed without a game, so
        // this half checks for itself.
        if (!engine_) bad("ad finish needs a running game (launch first)");
        if (!headless_.ads.finish(r)) bad("ad finish: no advert is playing");
    } else {
        bad("ad: expected ready or finish, got \"" + std::string(what) + "\"");
    }
}

void ScriptRunner::ads(Words& w) {
    w.end();
    out_ << headless_.ads.describe() << '\n';
}

// ---- game state and store -------------------------------------------------------------------

namespace {

const PropertyInfo& property(std::string_view name) {
    const PropertyInfo* p = GameData::findProperty(name);
    if (!p) bad("unknown property \"" + std::string(name) + "\"");
    return *p;
}

}  // namespace

void ScriptRunner::get(Words& w) {
    const PropertyInfo& p = property(w.next("property"));
    w.end();
    print(p.name, propertyText(p));
}

// The property decides how the word is read: 1.5 or 1e3 is fine for a float, but stops the script
// for a whole-number property.
void ScriptRunner::set(Words& w) {
    const PropertyInfo& p = property(w.next("property"));
    std::string_view value = w.next("value");
    w.end();
    if (p.isFloat)
        p.setFloat(parseFloat(value, "value"));
    else
        p.setInt(parseInt(value, "value"));
}

void ScriptRunner::dump(Words& w) {
    w.end();
    for (const PropertyInfo& p : GameData::properties()) print(p.name, propertyText(p));
}

// Reads the store itself, not the game state, and so works with no game running. A stored text
// that happens to be "<absent>" prints the same as a missing key.
void ScriptRunner::store(Words& w) {
    std::string_view key = w.next("key");
    w.end();
    std::optional<StoredValue> v = store_->read(key);
    if (!v) return print(key, "<absent>");
    switch (v->type) {
        case StoredValue::Type::Int:
            return print(key, std::to_string(v->intValue));
        case StoredValue::Type::Float:
            return print(key, floatText(v->floatValue));
        case StoredValue::Type::Text:
            return print(key, v->text);
    }
}

// The numeric forms take one word and refuse more. The text form takes the remainder of the line
// as written, so `store-set k text "a b"` stores the quotes as well.
void ScriptRunner::storeSet(Words& w) {
    std::string key(w.next("key"));
    std::string_view type = w.next("int, float or text");
    if (type == "int") {
        int32_t value = parseInt(w.next("value"), "value");
        w.end();
        store_->setInt(key, value);
    } else if (type == "float") {
        float value = parseFloat(w.next("value"), "value");
        w.end();
        store_->setFloat(key, value);
    } else if (type == "text") {
        store_->setString(key, w.rest());
    } else {
        bad("store-set: expected int, float or text, got \"" + std::string(type) + "\"");
    }
}

// ---- scene queries --------------------------------------------------------------------------

namespace {

// Turns a lookup that may give null into a reference, or stops the script with the object's name
// and the part it lacks.
template <class P>
P& part(GameObject& o, P* p, const char* what) {
    if (!p) bad("object " + o.name() + " has no " + what);
    return *p;
}

}  // namespace

void ScriptRunner::text(Words& w) {
    GameObject& o = object(w.next("label name"));
    w.end();
    print(o.name(), part(o, o.label(), "text label").text);
}

void ScriptRunner::color(Words& w) {
    GameObject& o = object(w.next("label name"));
    w.end();
    Color c = part(o, o.label(), "text label").color;
    print(o.name(),
          floatText(c.r) + " " + floatText(c.g) + " " + floatText(c.b) + " " + floatText(c.a));
}

void ScriptRunner::shown(Words& w) {
    GameObject& o = object(w.next("object name"));
    w.end();
    print(o.name(), flag(o.activeSelf()));
}

void ScriptRunner::interactable(Words& w) {
    GameObject& o = object(w.next("button name"));
    w.end();
    print(o.name(), flag(part(o, o.button(), "button").interactable));
}

void ScriptRunner::collider(Words& w) {
    GameObject& o = object(w.next("object name"));
    w.end();
    print(o.name(), flag(part(o, o.collider(), "collider").enabled));
}

// Reports the enabled flag, not whether an animation is moving.
void ScriptRunner::animator(Words& w) {
    GameObject& o = object(w.next("object name"));
    w.end();
    print(o.name(), flag(part(o, o.animator(), "animator").enabled));
}

void ScriptRunner::speed(Words& w) {
    GameObject& o = object(w.next("object name"));
    w.end();
    print(o.name(), floatText(part(o, o.animator(), "animator").speed));
}

// One of the two sources is enough for "1". Having neither is an error rather than "0", so a
// script cannot mistake an object that is unable to play for one that is silent.
void ScriptRunner::playing(Words& w) {
    GameObject& o = object(w.next("object name"));
    w.end();
    if (!o.particles() && !o.sound())
        bad("object " + o.name() + " has no particle effect or sound source");
    bool plays =
        (o.particles() && o.particles()->isPlaying()) || (o.sound() && o.sound()->isPlaying());
    print(o.name(), flag(plays));
}

void ScriptRunner::material(Words& w) {
    GameObject& o = object(w.next("object name"));
    int32_t slot = parseInt(w.next("slot"), "slot");
    w.end();
    Renderer& r = part(o, o.renderer(), "renderer");
    // The sign is tested before the cast, which would turn -1 into a huge index. With two
    // materials, slots 0 and 1 are valid and 2 is refused.
    if (slot < 0 || static_cast<size_t>(slot) >= r.materials.size())
        bad("object " + o.name() + " has no material slot " + std::to_string(slot) + " (it has " +
            std::to_string(r.materials.size()) + ")");
    const Material* m = r.materials[static_cast<size_t>(slot)];
    print(o.name(), m ? m->name : "<none>");
}

void ScriptRunner::position(Words& w) {
    GameObject& o = object(w.next("object name"));
    w.end();
    print(o.name(), vecText(o.transform().position()));
}

void ScriptRunner::localPosition(Words& w) {
    GameObject& o = object(w.next("object name"));
    w.end();
    print(o.name(), vecText(o.transform().localPosition()));
}

void ScriptRunner::sounds(Words& w) {
    w.end();
    std::string list;
    for (const RecordedAudio::Played& p : headless_.audio.takePlayed()) {
        if (!list.empty()) list += ',';
        list += p.clip + "@" + floatText(p.volume);
    }
    print("sounds", list);
}

// Same layout as the sounds line, with the file name and the whole-number superSize. Nothing here
// clears the list; the next start of a game does.
void ScriptRunner::captures(Words& w) {
    w.end();
    std::string list;
    for (const RecordedCapture::Request& r : headless_.capture.requests()) {
        if (!list.empty()) list += ',';
        list += r.file + "@" + std::to_string(r.superSize);
    }
    print("captures", list);
}

// Taking the lines also empties the log, which startGame relies on too, so each call shows what
// came since the last one. Any level other than Plain is printed as a warning.
void ScriptRunner::log(Words& w) {
    w.end();
    for (const MemoryLog::Line& line : headless_.log.take())
        out_ << "log " << (line.level == MemoryLog::Level::Plain ? "plain " : "warning ")
             << line.text << '\n';
}

// Written out at once: whoever drives the runner through a pipe waits for this line.
void ScriptRunner::echo(Words& w) {
    out_ << w.rest() << '\n';
    // print() does not flush, so this also sends out whatever earlier commands left in the buffer.
    out_.flush();
}

}  // namespace spinville
