// 128-bit unsigned arithmetic from 64-bit halves: the two steps the extended
// format and the decimal writing of floats need. Each gives the same exact
// integers on every compiler; where the compiler or the processor has a
// 128-bit multiply or a 128-by-64 divide, that computes them, and elsewhere
// (MSVC has no __int128) the portable forms below do.
#pragma once

#include <cstdint>

namespace ohmvist {

struct U128 {
  std::uint64_t hi;
  std::uint64_t lo;
};

// a * b, exactly, from four 32-by-32-bit products.
inline U128 MultiplyWidePortable(std::uint64_t a, std::uint64_t b) {
  constexpr std::uint64_t kLow32 = 0xFFFFFFFFU;
  const std::uint64_t a0 = a & kLow32;
  const std::uint64_t a1 = a >> 32;
  const std::uint64_t b0 = b & kLow32;
  const std::uint64_t b1 = b >> 32;
  const std::uint64_t p00 = a0 * b0;
  const std::uint64_t p01 = a0 * b1;
  const std::uint64_t p10 = a1 * b0;
  const std::uint64_t p11 = a1 * b1;
  const std::uint64_t middle = (p00 >> 32) + (p01 & kLow32) + (p10 & kLow32);
  return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & kLow32)};
}

#if defined(__SIZEOF_INT128__)
__extension__ typedef unsigned __int128 NativeU128;
#endif

// a * b, exactly.
inline U128 MultiplyWide(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__)
  const NativeU128 product = static_cast<NativeU128>(a) * b;
  return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
#else
  return MultiplyWidePortable(a, b);
#endif
}

struct WideQuotient {
  std::uint64_t quotient;
  std::uint64_t remainder;
};

// (high * 2^64 + low) / divisor, for a divisor with its top bit set and
// high < divisor, so that the quotient fits 64 bits. Schoolbook division in
// 32-bit digits: each quotient digit is estimated from the divisor's top digit
// and corrected at most twice.
inline WideQuotient DivideWidePortable(std::uint64_t high, std::uint64_t low, std::uint64_t divisor) {
  constexpr std::uint64_t kDigit = std::uint64_t{1} << 32;
  const std::uint64_t d1 = divisor >> 32;
  const std::uint64_t d0 = divisor & (kDigit - 1);
  const std::uint64_t n1 = low >> 32;
  const std::uint64_t n0 = low & (kDigit - 1);

  // One quotient digit of (top * 2^32 + next) / divisor, where top < divisor.
  auto digit = [&](std::uint64_t top, std::uint64_t next) {
    std::uint64_t q = top / d1;
    std::uint64_t r = top - q * d1;
    while (q >= kDigit || q * d0 > ((r << 32) | next)) {
      --q;
      r += d1;
      if (r >= kDigit) break;
    }
    return q;
  };

  const std::uint64_t q1 = digit(high, n1);
  const std::uint64_t middle = ((high << 32) | n1) - q1 * divisor;  // modulo 2^64, exact
  const std::uint64_t q0 = digit(middle, n0);
  const std::uint64_t remainder = ((middle << 32) | n0) - q0 * divisor;
  return {(q1 << 32) | q0, remainder};
}

// (high * 2^64 + low) / divisor and the remainder, exactly, under the same
// conditions (divisor's top bit set, high < divisor). On x86-64 this is the
// processor's DIV instruction, which divides 128 bits by 64 and returns the
// exact quotient and remainder; high < divisor is just its condition for the
// quotient to fit, so it never faults. The result is the same pair of
// integers as the portable form's, so nothing built on it changes by a bit.
inline WideQuotient DivideWide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  std::uint64_t quotient;
  std::uint64_t remainder;
  __asm__("divq %[divisor]" : "=a"(quotient), "=d"(remainder) : [divisor] "rm"(divisor), "a"(low), "d"(high) : "cc");
  return {quotient, remainder};
#else
  return DivideWidePortable(high, low, divisor);
#endif
}

// A divisor's reciprocal for DivideWideBy: floor((2^128 - 1) / divisor) - 2^64,
// for a divisor with its top bit set (which makes it fit 64 bits).
inline std::uint64_t ReciprocalOf(std::uint64_t divisor) {
  return DivideWide(~divisor, ~std::uint64_t{0}, divisor).quotient;
}

// DivideWide's quotient and remainder, the same integers, under the same
// conditions, from the divisor's reciprocal (ReciprocalOf): two
// multiplications and two corrections take the place of the division. This
// is Moeller and Granlund's division by an invariant integer: the estimate
// from the reciprocal's product is one above the quotient, one below it, or
// right; the first correction is taken about as often as not and is done
// with a mask, the second is rare.
inline WideQuotient DivideWideBy(std::uint64_t high, std::uint64_t low, std::uint64_t divisor,
                                 std::uint64_t reciprocal) {
  const U128 product = MultiplyWide(reciprocal, high);
  const std::uint64_t q0 = product.lo + low;
  std::uint64_t q1 = product.hi + high + (q0 < low ? 1U : 0U) + 1U;
  std::uint64_t r = low - q1 * divisor;
  const std::uint64_t over = std::uint64_t{0} - (r > q0 ? 1U : 0U);  // all ones when q1 is one too many
  q1 += over;
  r += divisor & over;
  if (r >= divisor) {
    ++q1;
    r -= divisor;
  }
  return {q1, r};
}

}  // namespace ohmvist
