#include "look/CityFraming.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string_view>

#include "city/BuildingTable.h"
#include "state/GameData.h"
#include "views/SehirKamera.h"
#include "views/SehirKameraUst.h"

namespace spinville::look {

namespace {

constexpr int32_t kCityView = 0;
// The panel's close button and the backdrop that also closes it.
constexpr std::string_view kPanelClosers[] = {"xButton", "arkaTikla"};
// The tutorial's step "open the farm with power, then upgrade it with coins".
constexpr int32_t kFirstUpgradeStep = 1;
// The step "Tap the blue hamster building", which comes as the farm's panel is still open.
constexpr int32_t kEnterRoomStep = 2;

bool inCity() {
    return GameData::Sehirgecis == kCityView;
}

// The city's camera pans within its two components' bounds, across and in depth.
glm::vec3 keepInPanBounds(const GameObject& camera, glm::vec3 to) {
    if (const auto* sideways = camera.getComponent<SehirKameraUst>())
        to.x = std::clamp(to.x, sideways->outerDown, sideways->outerUp);
    if (const auto* depth = camera.getComponent<SehirKamera>())
        to.z = std::clamp(to.z, depth->outerLeft, depth->outerRight);
    return to;
}

std::string shownBuildingTag() {
    const int n = GameData::Parselsecili;
    if (n < 1 || n > kBuildingCount) return {};
    return buildingTag(n);
}

// The tutorial's hints are ogretici1, ogretici2, ...
bool isTutorialHint(const std::string& name) {
    int step = 0;
    char rest = 0;
    return std::sscanf(name.c_str(), "ogretici%d%c", &step, &rest) == 1;
}

std::string tutorialTarget() {
    return GameData::Ogretici == kEnterRoomStep ? "hamsterBuilding" : "";
}

}  // namespace

runtime::CityFraming cityFraming() {
    runtime::CityFraming city;
    city.inCity = inCity;
    city.signForSaleTag = "Buy1";
    city.panels = {"binaUpgrade", "direkUpgrade", "reklamlars"};
    city.keepInPanBounds = keepInPanBounds;
    city.buildingPanel = "binaUpgrade";
    city.shownBuildingTag = shownBuildingTag;
    city.backRowParcel = "arsa23";
    city.isTutorialHint = isTutorialHint;
    city.tutorialTarget = tutorialTarget;
    return city;
}

bool heldByTutorial(const GameObject& button) {
    if (GameData::Ogretici != kFirstUpgradeStep) return false;
    return std::find(std::begin(kPanelClosers), std::end(kPanelClosers), button.name()) !=
           std::end(kPanelClosers);
}

}  // namespace spinville::look
