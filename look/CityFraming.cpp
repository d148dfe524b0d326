#include "look/CityFraming.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "look/SceneNames.h"
#include "state/BuildingTable.h"
#include "state/GameData.h"
#include "state/Tutorial.h"
#include "views/SehirKamera.h"
#include "views/SehirKameraUst.h"

namespace spinville::look {

namespace {

// The panel's close button and the backdrop that also closes it.
constexpr std::string_view kPanelClosers[] = {names::kBuildingPanelClose,
                                              names::kBuildingPanelBackdrop};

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
    return names::familyMember(name, names::kHintPrefix) != 0;
}

// "Tap the blue hamster building" comes as the farm's panel is still open.
std::string tutorialTarget() {
    return GameData::Ogretici == tutorial::kEnterHamsterRoom ? std::string(names::kHamsterBuilding)
                                                             : "";
}

}  // namespace

runtime::CityFraming cityFraming() {
    runtime::CityFraming city;
    city.inCity = inCity;
    city.signForSaleTag = names::kSignForSaleTag;
    city.panels = {std::string(names::kBuildingPanel), std::string(names::kPolePanel),
                   std::string(names::kAdvertsPanel)};
    city.keepInPanBounds = keepInPanBounds;
    city.buildingPanel = names::kBuildingPanel;
    city.shownBuildingTag = shownBuildingTag;
    city.backRowParcel = names::kBackRowParcel;
    city.isTutorialHint = isTutorialHint;
    city.tutorialTarget = tutorialTarget;
    return city;
}

bool heldByTutorial(const GameObject& button) {
    if (GameData::Ogretici != tutorial::kUpgradeFirstFarm) return false;
    return std::find(std::begin(kPanelClosers), std::end(kPanelClosers), button.name()) !=
           std::end(kPanelClosers);
}

}  // namespace spinville::look
