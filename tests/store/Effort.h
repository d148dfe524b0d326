#pragma once
// How many rounds the long store tests make: fewer under AddressSanitizer, where each costs
// several times as much.

namespace spinville::testing {

inline constexpr bool kUnderSanitizers =
#if defined(__SANITIZE_ADDRESS__)
    true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    true;
#else
    false;
#endif
#else
    false;
#endif

inline int rounds(int normal) {
    return kUnderSanitizers ? (normal + 3) / 4 : normal;
}

}  // namespace spinville::testing
