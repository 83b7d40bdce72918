// std::bit_cast for a standard library that does not have it yet (the libc++
// of Debian 12's emscripten). Its clang provides the builtin the standard
// function is made of, so the two behave alike: same size, trivially
// copyable, usable in constant expressions.
#pragma once

#include <bit>
#include <type_traits>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
  requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
