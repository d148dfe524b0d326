#pragma once
// The 25 buildings of the city, in the order they open: what each is, and its model, which
// draws into the kit it is given. The look's one table of buildings, row n - 1 for building n
// beside the game's own row in state/BuildingTable.h; look/Models.cpp registers the models as
// "building1" ... "building25", and the building panel shows the kind under the name.
#include <array>
#include <string_view>

#include "look/ModelKit.h"
#include "state/BuildingTable.h"

namespace spinville::look::buildings {

void farm(ModelKit& k);
void orchard(ModelKit& k);
void bakery(ModelKit& k);
void smithy(ModelKit& k);
void cornerShop(ModelKit& k);
void factory(ModelKit& k);
void cafe(ModelKit& k);
void cinema(ModelKit& k);
void hotel(ModelKit& k);
void brewery(ModelKit& k);
void school(ModelKit& k);
void mall(ModelKit& k);
void powerStation(ModelKit& k);
void hospital(ModelKit& k);
void bank(ModelKit& k);
void officeBlock(ModelKit& k);
void refinery(ModelKit& k);
void stadium(ModelKit& k);
void tvTower(ModelKit& k);
void skyscraper(ModelKit& k);
void casino(ModelKit& k);
void airport(ModelKit& k);
void observatory(ModelKit& k);
void rocketTower(ModelKit& k);
void goldenTower(ModelKit& k);

struct BuildingLook {
    std::string_view kind;  // "Farm", "Bakery", ...: the line beneath the panel's name
    void (*model)(ModelKit&);
};

// clang-format off
inline constexpr std::array<BuildingLook, kBuildingCount> kLooks = {{
    {"Farm",                 farm},
    {"Orchard farm",         orchard},
    {"Bakery",               bakery},
    {"Smithy",               smithy},
    {"Corner shop",          cornerShop},
    {"Factory",              factory},
    {"Café",                 cafe},
    {"Cinema",               cinema},
    {"Hotel",                hotel},
    {"Brewery",              brewery},
    {"School",               school},
    {"Shopping mall",        mall},
    {"Power station",        powerStation},
    {"Hospital",             hospital},
    {"Bank",                 bank},
    {"Office block",         officeBlock},
    {"Refinery",             refinery},
    {"Stadium",              stadium},
    {"TV tower",             tvTower},
    {"Skyscraper",           skyscraper},
    {"Casino",               casino},
    {"Airport",              airport},
    {"Observatory",          observatory},
    {"Rocket launch tower",  rocketTower},
    {"Golden tower",         goldenTower},
}};
// clang-format on

// Every building has its row: a row left out would have no kind and no model. (The kind is
// what is checked: a function's address is no constant under the sanitizers.)
constexpr bool everyBuildingHasALook() {
    for (const BuildingLook& look : kLooks)
        if (look.kind.empty()) return false;
    return true;
}
static_assert(everyBuildingHasALook(), "a building of state/BuildingTable.h has no look");

}  // namespace spinville::look::buildings
