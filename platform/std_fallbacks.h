// Small stand-ins for the C++20 library pieces that an older standard library lacks (the browser
// build's libc++ 13 has no std::bit_cast, no floating-point to_chars or from_chars and no
// make_unique_for_overwrite). Each gives exactly what the standard one gives; where the library
// has the real thing, the real thing is used.
#pragma once

#include <charconv>
#include <cstring>
#include <memory>
#include <type_traits>
#include <version>

#if defined(__cpp_lib_bit_cast)
#include <bit>
#endif

namespace velmarin {

// The stand-ins themselves, always built, so that the tests can hold them against the library.
namespace fallback {

// std::to_chars(first, last, x, std::chars_format::scientific, precision) from the C library's
// correctly rounded printf.
std::to_chars_result to_chars_scientific(char* first, char* last, double x, int precision);
// std::to_chars(first, last, x): the shortest text that reads back as x, plain or scientific as
// the standard library chooses, from printf and strtod.
std::to_chars_result to_chars_shortest(char* first, char* last, double x);
// std::from_chars(first, last, value) in the general format, from the C library's correctly
// rounded strtod: result_out_of_range (value untouched) when the number overflows or underflows
// to zero.
std::from_chars_result from_chars(const char* first, const char* last, double& value);

template <typename To, typename From>
To bit_cast(const From& from) {
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<From> &&
                  std::is_trivially_copyable_v<To>);
    To to;
    std::memcpy(&to, &from, sizeof(To));
    return to;
}

template <typename T>
std::unique_ptr<T> make_unique_for_overwrite() requires(!std::is_array_v<T>) {
    return std::unique_ptr<T>(new T);
}
template <typename T>
std::unique_ptr<T> make_unique_for_overwrite(std::size_t n) requires std::is_unbounded_array_v<T> {
    return std::unique_ptr<T>(new std::remove_extent_t<T>[n]);
}

}  // namespace fallback

template <typename To, typename From>
To bit_cast(const From& from) {
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    return fallback::bit_cast<To>(from);
#endif
}

#if defined(__cpp_lib_smart_ptr_for_overwrite)
using std::make_unique_for_overwrite;
#else
using fallback::make_unique_for_overwrite;
#endif

inline std::to_chars_result to_chars_scientific(char* first, char* last, double x, int precision) {
#if defined(__cpp_lib_to_chars)
    return std::to_chars(first, last, x, std::chars_format::scientific, precision);
#else
    return fallback::to_chars_scientific(first, last, x, precision);
#endif
}

inline std::to_chars_result to_chars_shortest(char* first, char* last, double x) {
#if defined(__cpp_lib_to_chars)
    return std::to_chars(first, last, x);
#else
    return fallback::to_chars_shortest(first, last, x);
#endif
}

inline std::from_chars_result from_chars(const char* first, const char* last, double& value) {
#if defined(__cpp_lib_to_chars)
    return std::from_chars(first, last, value);
#else
    return fallback::from_chars(first, last, value);
#endif
}

}  // namespace velmarin
