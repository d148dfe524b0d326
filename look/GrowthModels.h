#pragma once
// What a building gains as it grows, and the looks of the lots still for sale. In metres, in
// the building's (or the lot's) own space; look/Models.cpp names them.
#include "look/ModelKit.h"

namespace spinville::look::growth {

// The levels at which a building shows its next step: a flag, a storey, lights, a crown.
inline constexpr int kStepLevels[] = {10, 25, 50, 100};
inline constexpr int kSteps = 4;

// The step a building of `level` has reached, 0 (none) to kSteps.
int stepAt(int level);

// Adds to a finished building the steps up to `step`.
void addSteps(ModelKit& k, int step);

// The lots for sale, each a little different: stones and planks, furrows, tufts and a bush,
// a fence and a crate. Slot 0 is the lot's grass, 1 its ground, 2 its kerb.
inline constexpr int kLotLooks = 4;
void lot(ModelKit& k, int look);

// Beyond the city's parcels: a field of crops, a pond, a hedge, a copse of trees.
void field(ModelKit& k);
void pond(ModelKit& k);
void hedge(ModelKit& k);
void copse(ModelKit& k);

}  // namespace spinville::look::growth
