#pragma once
// The 25 buildings of the city, in the order they open. Each draws into the kit it is given;
// look/Models.cpp names them.
#include "look/ModelKit.h"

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

}  // namespace spinville::look::buildings
