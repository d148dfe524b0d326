#pragma once
// Whether this test binary was built with AddressSanitizer: the tests that need a real GL driver
// or a window skip themselves there (Mesa's drivers are not instrumented and report leaks).

namespace spinville::testing {

inline bool builtWithSanitizers() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#endif
#endif
    return false;
}

}  // namespace spinville::testing
