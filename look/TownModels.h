#pragma once
// The town around the buildings. Each draws into the kit it is given; look/Models.cpp names them.
#include "look/ModelKit.h"

namespace spinville::look::town {

void person(ModelKit& k);
void tree(ModelKit& k);
void lamp(ModelKit& k);
void bench(ModelKit& k);
void pole(ModelKit& k);
void hamsterHouse(ModelKit& k);
void buySign(ModelKit& k);

}  // namespace spinville::look::town
