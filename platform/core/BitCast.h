#pragma once
// std::bit_cast for the C++ libraries that lack it (the browser build's): the same bits seen
// as another type of the same size.
#include <cstring>
#include <type_traits>

namespace spinville {

template <typename To, typename From>
To bitCast(const From& from) {
    static_assert(sizeof(To) == sizeof(From), "bitCast needs two types of one size");
    static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

}  // namespace spinville
