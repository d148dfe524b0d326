#include "look/BuildingKinds.h"

#include <iterator>

#include "look/SceneNames.h"
#include "state/GameData.h"

namespace spinville::look {

namespace {

constexpr std::string_view kKinds[] = {
    "Farm",          "Orchard farm", "Bakery", "Smithy",       "Corner shop", "Factory",
    "Café",          "Cinema",       "Hotel",  "Brewery",      "School",      "Shopping mall",
    "Power station", "Hospital",     "Bank",   "Office block", "Refinery",    "Stadium",
    "TV tower",      "Skyscraper",   "Casino", "Airport",      "Observatory", "Rocket launch tower",
    "Golden tower",
};

constexpr std::string_view kPanelName = names::kBuildingName;

}  // namespace

std::string_view buildingKind(int n) {
    if (n < 1 || n > static_cast<int>(std::size(kKinds))) return {};
    return kKinds[n - 1];
}

std::string_view panelSubtitle(const GameObject& element) {
    if (element.name() != kPanelName) return {};
    return buildingKind(GameData::Parselsecili);
}

}  // namespace spinville::look
