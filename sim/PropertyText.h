#pragma once
// A game property's value as the runner's get prints it: "1" for a whole number, "1e-08" for
// a float (the shortest text that reads back to it).
#include <string>

#include "sim/FloatText.h"
#include "state/GameData.h"

namespace spinville {

inline std::string propertyText(const PropertyInfo& p) {
    return p.isFloat ? floatText(p.getFloat()) : std::to_string(p.getInt());
}

}  // namespace spinville
