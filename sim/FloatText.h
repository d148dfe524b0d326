#pragma once
// Floats as the runner prints them: the shortest decimal text that reads back to the same
// single-precision value ("1e-08", "0.4", "1e+11").
#include <charconv>
#include <string>

namespace spinville {

inline std::string floatText(float value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace spinville
