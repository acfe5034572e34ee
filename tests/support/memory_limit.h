// A shell prefix that bounds the memory of the command after it, for tests of inputs that would
// otherwise grow without end.
#pragma once

#include <string>

namespace velmarin::testing {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool address_sanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool address_sanitizer = true;
#else
inline constexpr bool address_sanitizer = false;
#endif
#else
inline constexpr bool address_sanitizer = false;
#endif

// At most `megabytes` of address space (ulimit -v); under AddressSanitizer, whose shadow takes
// far more address space than that, at most as much resident memory, which it checks itself.
inline std::string memory_limit_prefix(int megabytes) {
    if (address_sanitizer)
        return "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}hard_rss_limit_mb=" +
               std::to_string(megabytes) + "\"";
    return "ulimit -v " + std::to_string(megabytes * 1024) + ";";
}

}  // namespace velmarin::testing
