#pragma once
// The hamster room's models. Each draws into the kit it is given; look/Models.cpp names them.
#include "look/ModelKit.h"

namespace spinville::look::room {

void hamster(ModelKit& k);
void wheel(ModelKit& k, int tier);
void platform(ModelKit& k);
void coin(ModelKit& k);
void selectionMarker(ModelKit& k);
void bowl(ModelKit& k);
void tunnel(ModelKit& k);
void shelf(ModelKit& k);
void bottle(ModelKit& k);
void shavings(ModelKit& k);

}  // namespace spinville::look::room
