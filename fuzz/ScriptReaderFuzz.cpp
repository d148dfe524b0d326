// Fuzzes the headless runner's script reader: every input is a spinville-sim script, run against
// the game's own scene on an in-memory store. A bad line must stop the run with "line N: ..."
// (exit status 2); anything else (a crash, a hang, another exception, a sanitizer report) is a
// fault, in the runner or in the game it drives.
//
// So that every input ends quickly, a run gets a budget of frames of at most 10 s each (the runner
// stops it as at a bad line past them), and the script is cut after its third launch or restart
// (each loads the whole scene).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/core/ComponentRegistry.h"
#include "platform/locale/IcuLocale.h"
#include "platform/store/MemoryStore.h"
#include "sim/ScriptRunner.h"
#include "sim/SimOptions.h"

namespace {

using namespace spinville;

constexpr int64_t kFrameBudget = 5000;  // 100 s of game time at 50 frames a second
constexpr float kLongestFrame = 10.0f;  // a frame of 1e9 s would run the income tick 5e9 times
constexpr int kLaunches = 3;

const ComponentRegistry& registry() {
    static ComponentRegistry r = [] {
        ComponentRegistry made;
        registerGameComponents(made);
        return made;
    }();
    return r;
}

// The first word of a line, as the runner splits it (blanks are spaces, tabs and returns).
std::string_view firstWord(std::string_view line) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    size_t begin = 0;
    while (begin < line.size() && blank(line[begin])) ++begin;
    size_t end = begin;
    while (end < line.size() && !blank(line[end])) ++end;
    return line.substr(begin, end - begin);
}

// The script up to (not including) its fourth launch or restart.
std::string withFewLaunches(std::string_view text) {
    int launches = 0;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view word = firstWord(text.substr(at, end - at));
        if ((word == "launch" || word == "restart") && ++launches > kLaunches) break;
        at = end + 1;
    }
    return std::string(text.substr(0, std::min(at, text.size())));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::istringstream script(withFewLaunches(text));
    std::string error;
    SimOptions options = *parseSimOptions({}, error);
    std::ostringstream out, err;
    ScriptRunner runner(
        options, registry(), [](Log& log) { return std::make_unique<MemoryStore>(log); },
        makeIcuLocale("en-US"), out);
    runner.limitFrames(kFrameBudget, kLongestFrame);
    runner.run(script, err);
    return 0;
}
