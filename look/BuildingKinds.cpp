/*
 * Gives the smaller line under the building panel's name label, taken from the looks table by the
 * number of the building now selected.
 */
#include "look/BuildingKinds.h"

#include <string_view>

#include "look/Buildings.h"
#include "look/SceneNames.h"
#include "state/GameData.h"

namespace spinville::look {

namespace {

constexpr std::string_view kPanelName = names::kBuildingName;

}  // namespace

std::string_view buildingKind(int n) {
    // Keeps n - 1 within the table.
    if (n < 1 || n > kBuildingCount) return {};
    return buildings::kLooks[n - 1].kind;
}

std::string_view panelSubtitle(const GameObject& element) {
    if (element.name() != kPanelName) return {};
    return buildingKind(GameData::Parselsecili);
}

}  // namespace spinville::look
