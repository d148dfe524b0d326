#pragma once
// A bot that plays a new game for many simulated hours through the headless runner, in-process:
// it buys the cheapest thing it can afford, opens and upgrades buildings, buys wheels and
// hamsters, taps the hamster room, enters and leaves it, watches adverts with random results,
// taps and presses at random, pauses and resumes, and quits and relaunches at random moments.
// After every step it checks the game's books (see SoakBot.cpp); after every relaunch it checks
// that every stored key reads back what memory held when the game was killed.
#include <cstdint>
#include <string>

namespace spinville::soak {

struct SoakOptions {
    uint32_t seed = 1;
    double hours = 1.0;    // simulated hours of play (frames), not counting time away
    std::string storeDir;  // the LMDB store in this directory; an in-memory store when empty
};

struct SoakResult {
    std::string failure;     // empty when every check held
    std::string scriptPath;  // on a failure: the lines played, as a spinville-sim script
    double playedSeconds = 0;
    int64_t steps = 0;
    int relaunches = 0;  // quit and launch
    int reopenings = 0;  // of these, with the store closed and opened again (a new process)
    int pauses = 0;
    int adverts = 0;    // adverts that ended, whatever their result
    int purchases = 0;  // purchases tried by the greedy player
    int32_t parcels = 0, wheels = 0, hamsters = 0, tutorialStep = 0;

    std::string summary() const;
};

SoakResult playSoak(const SoakOptions& options);

}  // namespace spinville::soak
