#pragma once
// What a save code brings, seen with the game's eyes: whether each key has the type the game
// keeps under it, and the few figures an import confirmation shows.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/services/KeyValueStore.h"

namespace spinville {

// Why `entries` cannot be the game's save (a key of the game held with another type than the
// game's), or empty when they can. Keys the game does not know are taken as they are.
std::string checkTypesForGame(const std::vector<StoredEntry>& entries);

// The figures of a save as the game will play it: a key that is absent counts with the game's
// default for it, an amount that is no number as its default too, and a count within what the
// city and the hamster room can hold (25 parcels, 10 wheels, 30 hamsters).
struct SaveSummary {
    int32_t parcels = 0;
    int32_t wheels = 0;
    int32_t hamsters = 0;
    std::string coins;  // the game's amount text, "1.2K"
};

SaveSummary summarize(const std::vector<StoredEntry>& entries);

// "3 parcels, 2 wheels, 4 hamsters and 1.2K coins".
std::string describe(const SaveSummary& summary);

}  // namespace spinville
