// The soak: a bot plays new games for hours of game time and checks the books after every step
// (see SoakBot.h). The suite plays three quarters of an hour per seed; a long horizon runs with
//
//     make soak HOURS=50            (or SPINVILLE_SOAK_HOURS=50 build/bin/test-soak)
//
// SPINVILLE_SOAK_SEED=N plays only that seed. On a failure the lines played so far are written
// as a spinville-sim script, named in the message.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "tests/soak/SoakBot.h"
#include "tests/support/ScratchDir.h"

namespace spinville::soak {
namespace {

double hoursPerSeed() {
    const char* text = std::getenv("SPINVILLE_SOAK_HOURS");
    return text ? std::atof(text) : 0.75;
}

std::vector<uint32_t> seeds() {
    if (const char* text = std::getenv("SPINVILLE_SOAK_SEED"))
        return {static_cast<uint32_t>(std::strtoul(text, nullptr, 10))};
    return {1, 2, 3, 4};
}

using spinville::testing::ScratchDir;

class Soak : public ::testing::TestWithParam<uint32_t> {};

// Odd seeds play on the LMDB store (and sometimes open it again at a relaunch, as a new process
// does), even seeds in memory.
TEST_P(Soak, ANewGamePlayedForHoursKeepsItsBooksAcrossKillsAndRelaunches) {
    const uint32_t seed = GetParam();
    ScratchDir dir{"soak"};
    SoakOptions options;
    options.seed = seed;
    options.hours = hoursPerSeed();
    if (seed % 2 == 1) options.storeDir = dir.path();
    SoakResult result = playSoak(options);
    std::cout << "soak seed " << seed << (seed % 2 == 1 ? " (LMDB): " : " (memory): ")
              << result.summary() << (result.failure.empty() ? ", clean\n" : "\n");
    ASSERT_EQ(result.failure, "") << "the lines played are in " << result.scriptPath;
    // The bot really plays: it gets through the tutorial and buys in both views.
    if (options.hours >= 0.5) {
        EXPECT_EQ(result.tutorialStep, 7);
        EXPECT_GE(result.parcels, 5);
        EXPECT_GE(result.wheels, 3);
        EXPECT_GT(result.relaunches, 0);
        EXPECT_GT(result.adverts, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, Soak, ::testing::ValuesIn(seeds()),
                         [](const ::testing::TestParamInfo<uint32_t>& info) {
                             return "seed" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace spinville::soak
