// The 80-bit extended floating-point format, carried in integers.
//
// A value is a sign, a 15-bit biased exponent and a 64-bit significand whose
// top bit is the explicit integer bit, exactly as the x87 unit stores it:
// normal numbers, subnormals (exponent field 0), signed zeros, infinities and
// NaNs. Every operation computes its exact result with a guard and a sticky
// bit and rounds it once to nearest, ties to even, at 64 bits of precision:
// the results are those of the x87 unit with 64-bit precision control, bit for
// bit, on any platform and with any compiler. No floating-point operation of
// the host takes part in a result.
//
// Encodings the x87 unit itself treats as invalid (unnormals, pseudo-NaNs,
// pseudo-infinities, pseudo-denormals) are never produced; FromBits takes the
// explicit integer bit from the exponent field, so they cannot be made either.
// A NaN result is always the default quiet NaN; which NaN payload survives an
// operation is not part of the contract, only that the result is a NaN.
#pragma once

#include <compare>
#include <cstdint>

namespace ohmvist {

class Extended {
 public:
  // +0.
  constexpr Extended() = default;

  // The value with this sign-and-exponent word and significand. The integer
  // bit (bit 63) of `significand` is set from the exponent field: 1 for every
  // non-zero exponent, 0 for zeros and subnormals.
  static Extended FromBits(std::uint16_t signAndExponent, std::uint64_t significand);

  // Exact widenings.
  static Extended FromFloat(float value);
  static Extended FromInt(std::int64_t value);
  static Extended FromUnsigned(std::uint64_t value);

  // The sign-and-exponent word (sign in bit 15) and the significand.
  std::uint16_t SignAndExponent() const { return signAndExponent_; }
  std::uint64_t Significand() const { return significand_; }

  bool IsNaN() const;
  bool IsInfinite() const;
  bool IsZero() const;
  bool SignBit() const { return (signAndExponent_ & 0x8000U) != 0; }

  // Rounded to the nearest float, ties to even: float subnormals where the
  // value is that small, infinity where it is too large.
  float ToFloat() const;

  Extended operator-() const;
  friend Extended Abs(Extended x);

  friend Extended operator+(Extended a, Extended b);
  friend Extended operator-(Extended a, Extended b);
  friend Extended operator*(Extended a, Extended b);
  friend Extended operator/(Extended a, Extended b);

  // IEEE comparison: -0 equals +0, a NaN is unordered with everything.
  friend bool operator==(Extended a, Extended b);
  friend std::partial_ordering operator<=>(Extended a, Extended b);

 private:
  friend class ExtendedRounding;
  constexpr Extended(std::uint16_t signAndExponent, std::uint64_t significand)
      : signAndExponent_(signAndExponent), significand_(significand) {}

  std::uint16_t signAndExponent_ = 0;
  std::uint64_t significand_ = 0;
};

// 10^n rounded to the nearest extended value: exact for n <= 27, correctly
// rounded to 64 bits up to n = 4932, the largest power the format holds, and
// infinite above. n must not be negative.
Extended PowerOfTen(std::int64_t n);

// x * 10^n for n >= 0 and x / 10^-n for n < 0, with the power rounded as
// PowerOfTen rounds it and the product or quotient rounded once more.
Extended ScaleByPowerOfTen(Extended x, std::int64_t n);

// The square root, correctly rounded (nearest; a square root of a 64-bit
// significand is never exactly half-way between two extended values, so no tie
// arises), as the x87 unit's FSQRT gives it: -0 for -0, +infinity for
// +infinity, NaN for NaN and for any value below zero.
Extended Sqrt(Extended x);

}  // namespace ohmvist
