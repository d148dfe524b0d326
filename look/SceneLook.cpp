#include "look/SceneLook.h"

#include <array>
#include <string_view>

#include "look/GrowthModels.h"
#include "look/Models.h"
#include "look/SceneNames.h"
#include "state/BuildingTable.h"
#include "state/GameData.h"

namespace spinville::look {

namespace {

// building7+1 ... building7+4 for each building, made once.
const std::string& grownName(int n, int step) {
    static const auto names = [] {
        std::array<std::array<std::string, growth::kSteps>, kBuildingCount> all;
        for (int b = 1; b <= kBuildingCount; ++b)
            for (int s = 1; s <= growth::kSteps; ++s) all[b - 1][s - 1] = grownModel(b, s);
        return all;
    }();
    return names[n - 1][step - 1];
}

std::string_view modelOf(const SceneObject& entry) {
    const GameObject& object = *entry.object;
    // A building (tagged BinaN) shows the steps its level has reached.
    if (int n = names::familyMember(object.tag(), names::kBuildingTagPrefix);
        n >= 1 && n <= kBuildingCount) {
        int step = growth::stepAt(GameData::buildingLevel(n));
        return step > 0 ? std::string_view(grownName(n, step)) : std::string_view();
    }
    // A lot still for sale has a look of its own; a bought one is the scene's plain plate.
    if (entry.shape.kind == "plane" && entry.shape.model.empty()) {
        int n = names::familyMember(object.name(), names::kPlatePrefix);
        if (n >= 1 && n <= names::kPlates && n > GameData::Parsel) {
            static const char* const kLots[] = {"lot0", "lot1", "lot2", "lot3"};
            return kLots[(n * 7) % growth::kLotLooks];
        }
    }
    return {};
}

// The country round the parcels (which lie from x -14 to 14 and z 0 to 28): fields, ponds,
// hedges and copses where a pan shows the city's edges.
std::vector<runtime::SceneLook::Piece> scenery() {
    return {
        // In front: between the road's benches and the row of trees, then nearer the camera.
        {"hedge", {-15, 0, -9}, 0, 1},
        {"pond", {9, 0, -9.3f}, 0, 0.7f},
        {"copse", {16, 0, -9}, 40, 0.9f},
        {"field", {-16, 0, -15.5f}, 0, 1},
        {"pond", {-5, 0, -15}, 0, 1},
        {"copse", {4, 0, -15.5f}, 30, 1.1f},
        {"field", {15, 0, -15.5f}, 0, 1},
        {"hedge", {-26, 0, -12}, 90, 1.2f},
        {"copse", {26, 0, -12}, 200, 1.2f},
        {"hedge", {-9, 0, -20}, 0, 1.3f},
        {"hedge", {10, 0, -20}, 0, 1.3f},
        // Along the sides, beyond the rows of trees.
        {"field", {-27, 0, 4}, 90, 1},
        {"copse", {-27, 0, 17}, 80, 1.2f},
        {"pond", {-27, 0, 29}, 0, 1},
        {"copse", {27, 0, 3}, 160, 1.1f},
        {"field", {27, 0, 16}, 90, 1},
        {"copse", {27, 0, 30}, 250, 1.2f},
        // Behind the back row.
        {"field", {-8, 0, 43}, 0, 1},
        {"copse", {4, 0, 42}, 0, 1.3f},
        {"field", {16, 0, 43}, 0, 1},
        {"copse", {-22, 0, 42}, 120, 1.1f},
    };
}

}  // namespace

runtime::SceneLook sceneLook() {
    runtime::SceneLook look;
    look.modelOf = modelOf;
    look.scenery = scenery();
    return look;
}

}  // namespace spinville::look
