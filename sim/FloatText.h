#pragma once
// Floats as the runner prints them: the shortest decimal text that reads back to the same
// single-precision value ("1e-08", "0.4", "1e+11").
#include <string>

#include "platform/core/NumberText.h"

namespace spinville {

inline std::string floatText(float value) {
    return shortestFloatText(value);
}

}  // namespace spinville
