#pragma once
// The headless backend in one bundle: the log in memory, virtual time, scripted adverts,
// recorded sounds and captures, scripted input and pointer-over-UI answers. The runner, the
// tests, the fuzzers and the benchmarks give an engine these, with the store and the locale
// they bring themselves.
#include <cstdint>
#include <functional>

#include "platform/core/Engine.h"
#include "platform/headless/HeadlessInput.h"
#include "platform/headless/MemoryLog.h"
#include "platform/headless/RecordedAudio.h"
#include "platform/headless/RecordedCapture.h"
#include "platform/headless/ScriptedAdService.h"
#include "platform/headless/VirtualClock.h"

namespace spinville {

struct HeadlessServices {
    // `gameTime` stamps the recorded sounds (the engine's game time, in microseconds).
    explicit HeadlessServices(std::function<int64_t()> gameTime = [] { return int64_t{0}; })
        : audio(std::move(gameTime)) {}
    HeadlessServices(const HeadlessServices&) = delete;
    HeadlessServices& operator=(const HeadlessServices&) = delete;

    // What an engine gets: these, and the store and locale given (either may be null).
    Services services(KeyValueStore* store, Locale* locale) {
        return Services{store, &clock, locale, &ads, &log, &audio, &input, &overUi, &capture};
    }

    MemoryLog log;
    VirtualClock clock;
    ScriptedAdService ads;
    RecordedAudio audio;
    RecordedCapture capture;
    HeadlessInput input;
    FixedPointerOverUi overUi;
};

}  // namespace spinville
