// The x87 unit as the reference for the extended arithmetic: conversions
// between Extended and the host's 80-bit long double. x86-64 only; used by
// tests, fuzzing and benchmarks, never by the product.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "core/extended.h"

static_assert(sizeof(long double) >= 10 && __LDBL_MANT_DIG__ == 64,
              "the reference needs the x87 80-bit long double");

namespace ohmvist::x87 {

inline long double ToLongDouble(Extended x) {
  unsigned char bytes[sizeof(long double)] = {};
  const std::uint64_t significand = x.Significand();
  const std::uint16_t signAndExponent = x.SignAndExponent();
  std::memcpy(bytes, &significand, 8);
  std::memcpy(bytes + 8, &signAndExponent, 2);
  long double value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

inline Extended FromLongDouble(long double value) {
  unsigned char bytes[sizeof(long double)];
  std::memcpy(bytes, &value, sizeof value);
  std::uint64_t significand;
  std::uint16_t signAndExponent;
  std::memcpy(&significand, bytes, 8);
  std::memcpy(&signAndExponent, bytes + 8, 2);
  return Extended::FromBits(signAndExponent, significand);
}

// Same bits, or both NaN (which NaN comes out is not part of the contract).
inline bool SameResult(Extended ours, long double theirs) {
  const Extended reference = FromLongDouble(theirs);
  if (ours.IsNaN() || reference.IsNaN()) return ours.IsNaN() && reference.IsNaN();
  return ours.SignAndExponent() == reference.SignAndExponent() && ours.Significand() == reference.Significand();
}

// "sign+exponent:significand" in hex, for failure messages.
inline std::string Hex(Extended x) {
  char text[32];
  std::snprintf(text, sizeof text, "%04x:%016llx", static_cast<unsigned>(x.SignAndExponent()),
                static_cast<unsigned long long>(x.Significand()));
  return text;
}

}  // namespace ohmvist::x87
