#include "look/Models.h"

#include <string>

#include "look/Buildings.h"
#include "look/GrowthModels.h"
#include "look/HamsterModels.h"
#include "look/TownModels.h"

namespace spinville::look {

namespace {

// How a model is finished: whether it keeps its object's scale (made in a primitive's unit
// space), stands on its object's base rather than its middle, is greyed while unbuilt, and
// where its ground is for the baked light.
struct Finish {
    bool keepsScale = false;
    bool standsOnBase = false;
    bool paintable = false;
    float groundY = 0;
};
// The values are positional, in the order of the fields above: here the scale is not kept, the
// model stands on its base and it is greyed while unbuilt.
constexpr Finish kBuilding{false, true, true};
constexpr Finish kProp{};
constexpr Finish kStandingProp{false, true};
constexpr Finish kRoomProp{false, false, false, -0.5f};
// Differs from kRoomProp only in keeping the object's scale.
constexpr Finish kRoomWheel{true, false, false, -0.5f};

struct Model {
    const char* name;
    // A plain function pointer, so a lambda in the table must capture nothing; the wheels
    // therefore write their number into the body.
    void (*build)(ModelKit&);
    Finish finish;
};

// The town's props and the hamster room's; the buildings' models come from their table.
constexpr Model kModels[] = {
    {"person", town::person, kStandingProp},
    {"tree", town::tree, kProp},
    {"lamp", town::lamp, kStandingProp},
    {"bench", town::bench, kProp},
    {"pole", town::pole, kProp},
    {"hamsterHouse", town::hamsterHouse, kStandingProp},
    {"buySign", town::buySign, kProp},

    {"wheel1", [](ModelKit& k) { room::wheel(k, 1); }, kRoomWheel},
    {"wheel2", [](ModelKit& k) { room::wheel(k, 2); }, kRoomWheel},
    {"wheel3", [](ModelKit& k) { room::wheel(k, 3); }, kRoomWheel},
    {"hamster", room::hamster, kRoomProp},
    {"platform", room::platform, kRoomProp},
    {"coin", room::coin, kRoomProp},
    {"selectionMarker", room::selectionMarker, kProp},
    {"shelf", room::shelf, kRoomProp},
    {"bottle", room::bottle, kRoomProp},
    {"shavings", room::shavings, kRoomProp},
    {"bowl", room::bowl, kRoomProp},
    {"tunnel", room::tunnel, kRoomProp},

    {"lot0", [](ModelKit& k) { growth::lot(k, 0); }, kProp},
    {"lot1", [](ModelKit& k) { growth::lot(k, 1); }, kProp},
    {"lot2", [](ModelKit& k) { growth::lot(k, 2); }, kProp},
    {"lot3", [](ModelKit& k) { growth::lot(k, 3); }, kProp},
    {"field", growth::field, kProp},
    {"pond", growth::pond, kProp},
    {"hedge", growth::hedge, kProp},
    {"copse", growth::copse, kProp},
};

// Every model starts from a fresh kit, so no colour, transform or moving part carries over from
// another.
Mesh make(const Model& model) {
    ModelKit kit;
    model.build(kit);
    const Finish& f = model.finish;
    return kit.finish(f.keepsScale, f.standsOnBase, f.paintable, f.groundY);
}

}  // namespace

std::string grownModel(int building, int step) {
    return "building" + std::to_string(building) + "+" + std::to_string(step);
}

void registerModels(ComponentRegistry& registry) {
    // "building1" ... "building25", as the scene's buildings and the panel's pictures name them.
    for (int n = 1; n <= kBuildingCount; ++n) {
        const Model building{nullptr, buildings::kLooks[n - 1].model, kBuilding};
        registry.addModel("building" + std::to_string(n), [building] { return make(building); });
    }
    for (const Model& model : kModels)
        registry.addModel(model.name, [&model] { return make(model); });
    // Each building as it grows: building7+1 ... building7+4.
    for (int n = 1; n <= kBuildingCount; ++n)
        for (int step = 1; step <= growth::kSteps; ++step)
            registry.addModel(grownModel(n, step), [n, step] {
                ModelKit kit;
                buildings::kLooks[n - 1].model(kit);
                growth::addSteps(kit, step);
                return kit.finish(kBuilding.keepsScale, kBuilding.standsOnBase, kBuilding.paintable,
                                  kBuilding.groundY);
            });
}

}  // namespace spinville::look
