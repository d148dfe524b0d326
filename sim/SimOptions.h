#pragma once
// The command line of spinville-sim.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/Clock.h"

namespace spinville {

struct SimOptions {
    std::optional<std::string> storeDir;  // the on-disk store; an in-memory one when unset
    std::string scene;                    // the game's own scene when empty
    std::optional<std::string> dataDir;   // the game's data folder; looked up when unset
    std::string locale = "en-US";
    LocalTime now;  // 2026-01-01 12:00:00 unless given
    int screenWidth = 1080;
    int screenHeight = 1920;
    uint32_t seed = 1;
    std::string script = "-";  // "-": standard input
    bool help = false;
    bool version = false;
};

// Reads the options; a bad command line gives nullopt and a message in `error`.
std::optional<SimOptions> parseSimOptions(const std::vector<std::string>& args, std::string& error);

extern const char* const kSimUsage;

}  // namespace spinville
