#pragma once
// The game's counts and levels grow by whole steps. A value no play reaches (a hand-edited save)
// must not wrap round to a negative one: the sum stops at the largest int instead.
#include <cstdint>
#include <limits>

namespace spinville {

constexpr int32_t saturatingAdd(int32_t value, int32_t step) {
    int32_t sum = 0;
    if (!__builtin_add_overflow(value, step, &sum)) return sum;
    return step > 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
}

}  // namespace spinville
