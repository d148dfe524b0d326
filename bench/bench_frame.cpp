// bin/bench-frame: what the game logic costs per frame on the game's own scene.
//
//   - one whole frame in the heaviest state the game reaches: all 25 buildings opened, ten wheels
//     at tier 3 with three hamsters each, a doubling running (the "KATLANDI" check and two key
//     writes in every frame), the building panel open and refreshing, an income tick due in the
//     frame, on the LMDB store; median and 99th percentile of single frames;
//   - the income tick alone, and one amount text alone;
//   - the headless runner on the scripted hour of play (assets/scripts/hour-of-play.sim), in
//     memory and on LMDB, with how many times faster than real time it runs.
//
// The figures go into the issue notes; no test asserts them.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "display/AmountFormat.h"
#include "hamster/Upgradeler.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/locale/IcuLocale.h"
#include "platform/store/GameStore.h"
#include "platform/store/MemoryStore.h"
#include "sim/ScriptRunner.h"
#include "sim/SimOptions.h"
#include "state/GameData.h"

#include "tests/support/ScratchDir.h"

namespace spinville {
namespace {

using spinville::testing::ScratchDir;

const ComponentRegistry& gameRegistry() {
    static ComponentRegistry registry = [] {
        ComponentRegistry r;
        registerGameComponents(r);
        return r;
    }();
    return registry;
}

SimOptions defaultOptions() {
    std::string error;
    return *parseSimOptions({}, error);
}

// One run of the runner on the LMDB store in `dir`, or in memory when `dir` is empty.
std::unique_ptr<ScriptRunner> makeRunner(const std::string& dir, std::ostream& out) {
    ScriptRunner::StoreFactory makeStore = [dir](Log& log) -> std::unique_ptr<KeyValueStore> {
        if (dir.empty()) return std::make_unique<MemoryStore>(log);
        return openGameStore(dir, log).store;
    };
    return std::make_unique<ScriptRunner>(defaultOptions(), gameRegistry(), makeStore,
                                          makeIcuLocale("en-US"), out);
}

// The heaviest state: everything bought and opened, a doubling running, the building panel open
// on the last building.
void reachHeaviestState(ScriptRunner& runner) {
    std::vector<std::string> lines = {
        "store-set ogretici int 7",        "store-set First int 1",
        "store-set Parsel int 25",         "store-set Carksatildi int 10",
        "store-set Hamsterlimit int 30",   "store-set Hamstersayisi int 30",
        "store-set Coins float 5e7",       "store-set Power float 3",
        "store-set Coinartis float 90000", "store-set Powerartis float 0.002",
        "store-set Platform int 3",        "store-set Cark int 3",
    };
    for (int n = 1; n <= 9; ++n) {
        lines.push_back("store-set Platform" + std::to_string(n) + " int 3");
        lines.push_back("store-set Cark" + std::to_string(n) + " int 3");
    }
    for (int n = 1; n <= 25; ++n) lines.push_back("store-set Bina" + std::to_string(n) + " int 40");
    for (const char* line :
         {"launch", "frame", "press reklamButtonu", "wait 0.1", "press reklamKatlaButton",
          "ad finish finished", "press reklamlarsxButton", "wait 0.2", "tap bina25", "wait 0.2"})
        lines.push_back(line);
    for (const std::string& line : lines) runner.execute(line);
}

double percentile(std::vector<double> samples, double fraction) {
    if (samples.empty()) return 0;
    size_t at = std::min(samples.size() - 1, static_cast<size_t>(fraction * samples.size()));
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(at),
                     samples.end());
    return samples[at];
}

// Frames of `frameLine` timed one by one; the counters give the median, the 99th percentile and
// the slowest frame in microseconds.
void timeFrames(benchmark::State& state, const char* frameLine, int framesPerClockReset,
                const char* clockReset) {
    ScratchDir dir{"bench-frame"};
    std::ostringstream out;
    auto runner = makeRunner(dir.path(), out);
    reachHeaviestState(*runner);
    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(state.max_iterations));
    int sinceReset = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        runner->execute(frameLine);
        auto end = std::chrono::steady_clock::now();
        double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        micros.push_back(seconds * 1e6);
        // The doubling lasts 900 s of wall clock: set the clock back, between frames, so that
        // it keeps running however many frames are measured.
        if (++sinceReset == framesPerClockReset) {
            runner->execute(clockReset);
            sinceReset = 0;
            out.str("");
        }
    }
    state.counters["median_us"] = percentile(micros, 0.5);
    state.counters["p99_us"] = percentile(micros, 0.99);
    state.counters["max_us"] = percentile(micros, 1.0);
    state.counters["doubling"] = GameData::Katlandimi.get();  // 1: it ran to the end
}

// Frames of 0.2 s: the income tick (every 0.2 s) is due in every one of them.
void BM_Frame_HeaviestState_TickEveryFrame(benchmark::State& state) {
    timeFrames(state, "frame 0.2", 1000, "clock -200");
}
BENCHMARK(BM_Frame_HeaviestState_TickEveryFrame)
    ->UseManualTime()
    ->Iterations(100000)
    ->Unit(benchmark::kMicrosecond);

// The game's own pace, 50 frames a second: a tick in every tenth frame.
void BM_Frame_HeaviestState_50fps(benchmark::State& state) {
    timeFrames(state, "frame", 10000, "clock -200");
}
BENCHMARK(BM_Frame_HeaviestState_50fps)
    ->UseManualTime()
    ->Iterations(100000)
    ->Unit(benchmark::kMicrosecond);

// The income tick alone (Upgradeler.OnlineArtis: two writes, two labels), on LMDB.
void BM_IncomeTick_LMDB(benchmark::State& state) {
    ScratchDir dir{"bench-frame"};
    std::ostringstream out;
    auto runner = makeRunner(dir.path(), out);
    reachHeaviestState(*runner);
    Upgradeler* controller = runner->engine()->find("hamsterRoom")->getComponent<Upgradeler>();
    for (auto _ : state) controller->OnlineArtis();
}
BENCHMARK(BM_IncomeTick_LMDB);

// One amount text, over a spread of balances; each value is new to the formatter (no text kept
// from the frame before), as for the balances at a tick.
void BM_AmountText(benchmark::State& state) {
    constexpr std::array<float, 8> kValues = {1e-8f,      3.14159e-6f, 0.00271828f, 1.41421f,
                                              1234.5678f, 9.87654e6f,  5.5e10f,     3.3e15f};
    float nudge = 1.0f;
    size_t i = 0;
    for (auto _ : state) {
        std::string text = formatAmount(kValues[i] * nudge, 0.0f, Ladder::Full, false);
        benchmark::DoNotOptimize(text);
        if (++i == kValues.size()) {
            i = 0;
            nudge = std::nextafter(nudge, 2.0f);
        }
    }
}
BENCHMARK(BM_AmountText);

// The same text asked for again, as by a label polled in every frame.
void BM_AmountText_Repeated(benchmark::State& state) {
    for (auto _ : state) {
        std::string text = formatAmount(0.00271828f, 0.0f, Ladder::Full, true);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_AmountText_Repeated);

std::string hourOfPlay() {
    std::ifstream in(SPINVILLE_SOURCE_DIR "/assets/scripts/hour-of-play.sim");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The runner on the scripted hour, as `spinville-sim assets/scripts/hour-of-play.sim` runs it
// (without the process start); `x_real_time` is how many times faster than real time.
void runHour(benchmark::State& state, bool onDisk) {
    const std::string script = hourOfPlay();
    if (script.empty()) {
        state.SkipWithError("cannot read assets/scripts/hour-of-play.sim");
        return;
    }
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto dir = onDisk ? std::make_unique<ScratchDir>("bench-frame") : nullptr;
        std::ostringstream out;
        std::ostringstream err;
        std::istringstream in(script);
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        int status = makeRunner(dir ? dir->path() : "", out)->run(in, err);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (status != 0) {
            state.SkipWithError(("the hour of play stopped: " + err.str()).c_str());
            return;
        }
    }
    double perHour = seconds / static_cast<double>(state.iterations());
    state.counters["s_per_hour"] = perHour;
    state.counters["x_real_time"] = 3600.0 / perHour;
}

void BM_HourOfPlay_Memory(benchmark::State& state) {
    runHour(state, false);
}
BENCHMARK(BM_HourOfPlay_Memory)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_HourOfPlay_LMDB(benchmark::State& state) {
    runHour(state, true);
}
BENCHMARK(BM_HourOfPlay_LMDB)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace spinville

BENCHMARK_MAIN();
