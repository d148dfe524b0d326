/*
 * Builds the list of model names once and tells whether a name is in it by searching it from the
 * front.
 */
#include "platform/scene/ModelNames.h"

#include <algorithm>

namespace spinville {

namespace {

constexpr int kBuildings = 25;
constexpr const char* kProps[] = {
    "person",  "tree",   "lamp",   "bench",    "pole",    "hamsterHouse",
    "buySign", "wheel1", "wheel2", "wheel3",   "hamster", "platform",
    "coin",    "shelf",  "bottle", "shavings", "bowl",    "tunnel",
};

std::vector<std::string> makeNames() {
    std::vector<std::string> names;
    // Counted from 1: building0 is no model name, building25 is the last of them.
    for (int n = 1; n <= kBuildings; ++n) names.push_back("building" + std::to_string(n));
    names.insert(names.end(), std::begin(kProps), std::end(kProps));
    return names;
}

}  // namespace

const std::vector<std::string>& modelNames() {
    // Filled on the first call and shared by later ones.
    static const std::vector<std::string> names = makeNames();
    return names;
}

bool isModelName(std::string_view name) {
    const auto& names = modelNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace spinville
