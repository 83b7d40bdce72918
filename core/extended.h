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

#include <bit>
#include <compare>
#include <cstdint>
#include <utility>

#include "core/uint128.h"

namespace ohmvist {

class PreparedDivisor;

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
  friend Extended operator/(Extended a, const PreparedDivisor& b);

  // IEEE comparison: -0 equals +0, a NaN is unordered with everything.
  friend bool operator==(Extended a, Extended b);
  friend std::partial_ordering operator<=>(Extended a, Extended b);

 private:
  friend class ExtendedRounding;
  constexpr Extended(std::uint16_t signAndExponent, std::uint64_t significand)
      : signAndExponent_(signAndExponent), significand_(significand) {}

  // The cases the inline code below leaves out, in extended.cpp: a float that
  // is zero, subnormal, infinite or NaN; a value outside the floats' normal
  // range; an operand that is zero, subnormal, infinite or NaN.
  static Extended FromFloatSpecial(float value);
  float ToFloatBeyondNormal() const;
  static Extended AddSpecial(Extended a, Extended b);
  static Extended MultiplySpecial(Extended a, Extended b);
  static Extended DivideSpecial(Extended a, Extended b);
  static std::partial_ordering CompareSpecial(Extended a, Extended b);

  std::uint16_t signAndExponent_ = 0;
  std::uint64_t significand_ = 0;
};

// 10^n rounded to the nearest extended value: exact for n <= 27, correctly
// rounded to 64 bits up to n = 4932, the largest power the format holds, and
// infinite above. n must not be negative.
Extended PowerOfTen(std::int64_t n);

// Extended::FromFloat(a) - Extended::FromFloat(b), the same bits, formed
// directly: the interpolation's differences of table values and inputs.
Extended FloatDifference(float a, float b);

// x * 10^n for n >= 0 and x / 10^-n for n < 0, with the power rounded as
// PowerOfTen rounds it and the product or quotient rounded once more.
Extended ScaleByPowerOfTen(Extended x, std::int64_t n);

// The square root, correctly rounded (nearest; a square root of a 64-bit
// significand is never exactly half-way between two extended values, so no tie
// arises), as the x87 unit's FSQRT gives it: -0 for -0, +infinity for
// +infinity, NaN for NaN and for any value below zero.
Extended Sqrt(Extended x);

// A divisor prepared once for many divisions by it (a table's node
// differences): a / divisor gives the bits of a / divisor.value(), with the
// division of the significands done through the divisor's reciprocal
// (DivideWideBy in core/uint128.h) instead of a division instruction.
class PreparedDivisor {
 public:
  constexpr PreparedDivisor() = default;
  explicit PreparedDivisor(Extended divisor);
  Extended value() const { return divisor_; }
  friend Extended operator/(Extended a, const PreparedDivisor& b);

 private:
  Extended divisor_;
  std::uint64_t reciprocal_ = 0;  // of the significand, when the divisor is normal
};

// ---------------------------------------------------------------------------
// Inline definitions. The operations are inline because the engine calls them
// a few at a time on ordinary numbers, where a call costs as much as the work:
// with both operands normal (neither zero, subnormal, infinite nor NaN) the
// exact result is formed and rounded here; every other case goes to the
// out-of-line code in extended.cpp, which ends in the same functions.

namespace extended_format {

inline constexpr std::int32_t kBias = 16383;
inline constexpr std::uint16_t kSignBit = 0x8000;
inline constexpr std::uint16_t kMaxExponentField = 0x7FFF;
inline constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

// (hi, lo) shifted right by `count` bits; whatever falls out is kept as a 1 in
// the lowest bit (the sticky bit), far below the rounding position.
inline U128 ShiftRightJamming(U128 x, std::int64_t count) {
  if (count <= 0) return x;
  if (count < 64) {
    const int n = static_cast<int>(count);
    const std::uint64_t lost = x.lo << (64 - n);
    return {x.hi >> n, (x.hi << (64 - n)) | (x.lo >> n) | (lost != 0 ? 1U : 0U)};
  }
  if (count == 64) return {0, x.hi | (x.lo != 0 ? 1U : 0U)};
  if (count < 128) {
    const int n = static_cast<int>(count - 64);
    const std::uint64_t lost = (x.hi << (64 - n)) | x.lo;
    return {0, (x.hi >> n) | (lost != 0 ? 1U : 0U)};
  }
  return {0, (x.hi | x.lo) != 0 ? 1U : 0U};
}

// A finite non-zero value as sign * significand * 2^(exponent - 63), with the
// significand's top bit set.
struct Unpacked {
  bool negative;
  std::int32_t exponent;
  std::uint64_t significand;
};

// A normal value's parts (for subnormals see Unpack in extended.cpp).
inline Unpacked UnpackNormal(std::uint16_t signAndExponent, std::uint64_t significand) {
  return {(signAndExponent & kSignBit) != 0, (signAndExponent & kMaxExponentField) - kBias, significand};
}

// Both operands normal and finite: neither special values nor subnormals need
// a look, which is nearly always the case.
inline bool BothNormal(std::uint16_t a, std::uint16_t b) {
  const unsigned fieldA = a & kMaxExponentField;
  const unsigned fieldB = b & kMaxExponentField;
  return fieldA - 1U < kMaxExponentField - 1U && fieldB - 1U < kMaxExponentField - 1U;
}

// The reciprocal of a normal value's significand (ReciprocalOf), or 0 for
// any other value, which PreparedDivisor never divides by that way.
inline std::uint64_t ReciprocalIfNormal(std::uint16_t signAndExponent, std::uint64_t significand) {
  const unsigned field = signAndExponent & kMaxExponentField;
  return field - 1U < kMaxExponentField - 1U ? ReciprocalOf(significand) : 0;
}

// Extended::FromFloat(a) - Extended::FromFloat(b), out of line: the general
// case of FloatDifference.
Extended SubtractWidened(float a, float b);

}  // namespace extended_format

// The one rounding of the format: the exact value
//   sign * (hi + lo / 2^64) * 2^(exponent - 63), hi's top bit set,
// with lo's lowest bit standing for anything non-zero further down, rounded to
// 64 bits, nearest, ties to even. Too small for a normal number it is shifted
// into a subnormal first and rounded there once (out of line); too large it
// is infinite.
class ExtendedRounding {
 public:
  static Extended RoundAndPack(bool negative, std::int64_t exponent, U128 x) {
    using namespace extended_format;
    std::int64_t biased = exponent + kBias;
    if (biased <= 0) return RoundAndPackSubnormal(negative, biased, x);
    // The increment is added rather than branched on: on varied inputs it
    // goes either way at random.
    std::uint64_t significand = x.hi + (RoundsUp(x) ? 1U : 0U);
    if (significand == 0) {  // carried out of the top bit
      significand = kIntegerBit;
      ++biased;
    }
    if (biased >= kMaxExponentField) return Infinity(negative);
    return Extended(static_cast<std::uint16_t>((negative ? kSignBit : 0) | static_cast<std::uint16_t>(biased)),
                    significand);
  }

  // Whether x rounded to its top 64 bits goes up: the round bit (lo's top
  // bit) is set and something below it is too, or hi is odd (a tie to even).
  // Both at once: with hi's lowest bit put into lo's, lo exceeds 2^63 exactly
  // then (below 2^63 the bit cannot lift it past; at or above, it only tells
  // 2^63 itself apart). One comparison instead of a branch on each half.
  static bool RoundsUp(U128 x) {
    using extended_format::kIntegerBit;
    return (x.lo | (x.hi & 1U)) > kIntegerBit;
  }

  static Extended Infinity(bool negative) {
    using namespace extended_format;
    return Extended(static_cast<std::uint16_t>((negative ? kSignBit : 0) | kMaxExponentField), kIntegerBit);
  }

  static Extended Zero(bool negative) { return Extended(negative ? extended_format::kSignBit : 0, 0); }

  // The x87's default quiet NaN ("real indefinite").
  static Extended DefaultNaN() {
    using namespace extended_format;
    return Extended(static_cast<std::uint16_t>(kSignBit | kMaxExponentField), kIntegerBit | (kIntegerBit >> 1));
  }

  static Extended Make(std::uint16_t signAndExponent, std::uint64_t significand) {
    return Extended(signAndExponent, significand);
  }

 private:
  // The result for a biased exponent of 0 or below: a subnormal, or the
  // smallest normal number where the rounding carries up to it.
  static Extended RoundAndPackSubnormal(bool negative, std::int64_t biased, U128 x);
};

namespace extended_format {

// The exact sum rounded once. Within 64 places the 128 bits hold the smaller
// operand exactly; further apart, its bits all fall into the sticky bit.
//
// The steps whose direction depends on the operands' bits rather than on
// their kinds (which operand is larger at equal exponents, whether a sum
// carries, by how many places a difference is normalised, and in
// MultiplyUnpacked whether the product needs a shift) are computed with
// selects and shifts by 0 or 1 instead of branches: on varied inputs they go
// either way at random, and a mispredicted branch costs as much as the rest
// of the operation.
inline Extended AddUnpacked(Unpacked x, Unpacked y) {
  if (x.exponent < y.exponent) std::swap(x, y);  // x has the larger exponent
  std::int64_t exponent = x.exponent;
  const std::int64_t gap = std::int64_t{x.exponent} - y.exponent;
  // y's significand at x's exponent. The low word's shift is taken in two
  // steps so that a gap of 0 shifts by 64 in all, leaving 0, where a single
  // shift by 64 would not be defined.
  const U128 aligned = gap < 64 ? U128{y.significand >> gap, (y.significand << (63 - gap)) << 1}
                                : ShiftRightJamming({y.significand, 0}, gap);

  if (x.negative == y.negative) {
    // A carry out of the top bit shifts the sum right by one place. Nothing
    // is lost: a sum carries only at gaps below 64 (further apart, y adds
    // nothing to the high word), where the low word's lowest bit is 0.
    const std::uint64_t high = x.significand + aligned.hi;
    const std::uint64_t carry = high < x.significand ? 1U : 0U;
    const U128 sum{(high >> carry) | (carry << 63), (aligned.lo >> carry) | ((high & carry) << 63)};
    return ExtendedRounding::RoundAndPack(x.negative, exponent + static_cast<std::int64_t>(carry), sum);
  }

  // Opposite signs. With a gap, x's significand (at least 2^63) exceeds y's
  // aligned one (below 2^63). At a gap of 0 either may be the larger; the low
  // word is then 0, the difference of the significands exact, and negated
  // when y's is the larger, whose sign the result takes.
  const std::uint64_t borrow = aligned.lo != 0 ? 1U : 0U;
  U128 difference{x.significand - aligned.hi - borrow, std::uint64_t{0} - aligned.lo};
  const bool yLarger = x.significand < aligned.hi;
  difference.hi = yLarger ? std::uint64_t{0} - difference.hi : difference.hi;
  const bool negative = yLarger ? y.negative : x.negative;
  // Cancellation removes more than one bit only at a gap of 0 or 1, where the
  // difference is exact, so the left shift never moves a sticky bit up to the
  // rounding position. The high word is 0 only after such a cancellation.
  if (difference.hi == 0) {
    if (difference.lo == 0) return ExtendedRounding::Zero(false);  // exact cancellation
    const int shift = std::countl_zero(difference.lo);
    return ExtendedRounding::RoundAndPack(negative, exponent - 64 - shift, {difference.lo << shift, 0});
  }
  // The low word's bits that move up go in two steps, as above, so that a
  // shift of 0 moves none.
  const int shift = std::countl_zero(difference.hi);
  difference = {(difference.hi << shift) | ((difference.lo >> 1) >> (63 - shift)), difference.lo << shift};
  return ExtendedRounding::RoundAndPack(negative, exponent - shift, difference);
}

// The exact product (128 bits) rounded once. The product of two significands
// in [2^63, 2^64) lies in [2^126, 2^128): its top bit is set or the one below.
inline Extended MultiplyUnpacked(bool negative, Unpacked x, Unpacked y) {
  const U128 product = MultiplyWide(x.significand, y.significand);
  const std::uint64_t shift = (product.hi >> 63) ^ 1U;  // 1 when the top bit is clear
  const U128 normalised{(product.hi << shift) | ((product.lo >> 63) & shift), product.lo << shift};
  const std::int64_t exponent = std::int64_t{x.exponent} + y.exponent + 1 - static_cast<std::int64_t>(shift);
  return ExtendedRounding::RoundAndPack(negative, exponent, normalised);
}

// The quotient to 64 bits, the round bit and the sticky bit (the remainder),
// rounded once. `divide(high, low)` divides by y's significand as DivideWide
// does.
template <typename Divide>
inline Extended DivideUnpackedWith(bool negative, Unpacked x, Unpacked y, Divide divide) {
  const std::uint64_t d = y.significand;
  std::int64_t exponent = std::int64_t{x.exponent} - y.exponent;
  U128 quotient{};
  if (x.significand >= d) {
    // The quotient lies in [1, 2): its leading 1 and the 64 bits after it
    // give the significand and the round bit; the remainder is the sticky bit.
    const WideQuotient q = divide(x.significand - d, 0);
    quotient = {kIntegerBit | (q.quotient >> 1), (q.quotient << 63) | (q.remainder != 0 ? 1U : 0U)};
  } else {
    // The quotient lies in (1/2, 1): 64 bits of it, then the round bit from
    // comparing twice the remainder with the divisor, then the sticky bit.
    const WideQuotient q = divide(x.significand, 0);
    const bool roundBit = q.remainder >= d - q.remainder;  // 2r >= d without overflow
    const std::uint64_t rest = roundBit ? q.remainder - (d - q.remainder) : q.remainder;
    quotient = {q.quotient, (roundBit ? kIntegerBit : 0U) | (rest != 0 ? 1U : 0U)};
    --exponent;
  }
  return ExtendedRounding::RoundAndPack(negative, exponent, quotient);
}

inline Extended DivideUnpacked(bool negative, Unpacked x, Unpacked y) {
  return DivideUnpackedWith(negative, x, y,
                            [d = y.significand](std::uint64_t h, std::uint64_t l) { return DivideWide(h, l, d); });
}

}  // namespace extended_format

inline Extended Extended::FromBits(std::uint16_t signAndExponent, std::uint64_t significand) {
  using extended_format::kIntegerBit;
  const bool normal = (signAndExponent & extended_format::kMaxExponentField) != 0;
  return Extended(signAndExponent, normal ? (significand | kIntegerBit) : (significand & ~kIntegerBit));
}

inline Extended Extended::FromFloat(float value) {
  using namespace extended_format;
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const std::uint32_t field = (bits >> 23) & 0xFFU;
  if (field - 1U >= 0xFEU) return FromFloatSpecial(value);  // zero, subnormal, infinite or NaN
  const auto sign = static_cast<std::uint16_t>((bits >> 16) & kSignBit);
  const auto biased = static_cast<std::uint16_t>(static_cast<std::int32_t>(field) - 127 + kBias);
  return Extended(static_cast<std::uint16_t>(sign | biased), kIntegerBit | (std::uint64_t{bits & 0x7FFFFFU} << 40));
}

inline Extended Extended::FromUnsigned(std::uint64_t value) {
  if (value == 0) return Extended();
  const int shift = std::countl_zero(value);  // 64 bits always fit: exact
  return Extended(static_cast<std::uint16_t>(extended_format::kBias + 63 - shift), value << shift);
}

inline Extended Extended::FromInt(std::int64_t value) {
  const bool negative = value < 0;
  const std::uint64_t magnitude =
      negative ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  const Extended x = FromUnsigned(magnitude);
  return negative ? -x : x;
}

inline bool Extended::IsNaN() const {
  return (signAndExponent_ & extended_format::kMaxExponentField) == extended_format::kMaxExponentField &&
         (significand_ << 1) != 0;
}

inline bool Extended::IsInfinite() const {
  return (signAndExponent_ & extended_format::kMaxExponentField) == extended_format::kMaxExponentField &&
         (significand_ << 1) == 0;
}

inline bool Extended::IsZero() const {
  return (signAndExponent_ & extended_format::kMaxExponentField) == 0 && significand_ == 0;
}

inline float Extended::ToFloat() const {
  using namespace extended_format;
  // The float's exponent field, for a value in the floats' normal range.
  const std::int32_t field = (signAndExponent_ & kMaxExponentField) - kBias + 127;
  if (field < 1 || field > 254) return ToFloatBeyondNormal();
  // The field less one plus the integer bit gives the field again; a rounding
  // that carries out of the fraction moves on to the next binade, or from the
  // largest to infinity, by the same addition.
  const std::uint32_t truncated =
      (static_cast<std::uint32_t>(field - 1) << 23) + static_cast<std::uint32_t>(significand_ >> 40);
  // Rounds up past half way, and at half way when that makes it even: with
  // the kept part's lowest bit put into the rest's (which is below half
  // unless its top bit is set), the rest exceeds half exactly then.
  const std::uint64_t rest = significand_ & ((std::uint64_t{1} << 40) - 1);
  const std::uint64_t half = std::uint64_t{1} << 39;
  const bool up = (rest | (truncated & 1U)) > half;
  const std::uint32_t sign = SignBit() ? 0x80000000U : 0U;
  return std::bit_cast<float>(sign | (truncated + (up ? 1U : 0U)));
}

inline Extended Extended::operator-() const {
  return Extended(static_cast<std::uint16_t>(signAndExponent_ ^ extended_format::kSignBit), significand_);
}

inline Extended Abs(Extended x) {
  return Extended(static_cast<std::uint16_t>(x.signAndExponent_ & extended_format::kMaxExponentField),
                  x.significand_);
}

inline Extended operator+(Extended a, Extended b) {
  using namespace extended_format;
  if (!BothNormal(a.signAndExponent_, b.signAndExponent_)) return Extended::AddSpecial(a, b);
  return AddUnpacked(UnpackNormal(a.signAndExponent_, a.significand_), UnpackNormal(b.signAndExponent_, b.significand_));
}

inline Extended operator-(Extended a, Extended b) { return a + (-b); }

// Two normal numbers of the same sign order as their sign-and-exponent words,
// then as their significands; negative ones the other way round.
inline std::partial_ordering operator<=>(Extended a, Extended b) {
  using namespace extended_format;
  if (!BothNormal(a.signAndExponent_, b.signAndExponent_)) return Extended::CompareSpecial(a, b);
  const bool negative = a.SignBit();
  if (negative != b.SignBit()) return negative ? std::partial_ordering::less : std::partial_ordering::greater;
  if (negative) std::swap(a, b);
  if (a.signAndExponent_ != b.signAndExponent_) {
    return a.signAndExponent_ < b.signAndExponent_ ? std::partial_ordering::less : std::partial_ordering::greater;
  }
  return a.significand_ <=> b.significand_;
}

inline Extended operator*(Extended a, Extended b) {
  using namespace extended_format;
  if (!BothNormal(a.signAndExponent_, b.signAndExponent_)) return Extended::MultiplySpecial(a, b);
  return MultiplyUnpacked(a.SignBit() != b.SignBit(), UnpackNormal(a.signAndExponent_, a.significand_),
                          UnpackNormal(b.signAndExponent_, b.significand_));
}

inline Extended operator/(Extended a, Extended b) {
  using namespace extended_format;
  if (!BothNormal(a.signAndExponent_, b.signAndExponent_)) return Extended::DivideSpecial(a, b);
  return DivideUnpacked(a.SignBit() != b.SignBit(), UnpackNormal(a.signAndExponent_, a.significand_),
                        UnpackNormal(b.signAndExponent_, b.significand_));
}

inline PreparedDivisor::PreparedDivisor(Extended divisor)
    : divisor_(divisor), reciprocal_(extended_format::ReciprocalIfNormal(divisor.SignAndExponent(), divisor.Significand())) {}

inline Extended operator/(Extended a, const PreparedDivisor& b) {
  using namespace extended_format;
  const Extended d = b.divisor_;
  if (!BothNormal(a.signAndExponent_, d.signAndExponent_)) return Extended::DivideSpecial(a, d);
  const std::uint64_t reciprocal = b.reciprocal_;
  return DivideUnpackedWith(a.SignBit() != d.SignBit(), UnpackNormal(a.signAndExponent_, a.significand_),
                            UnpackNormal(d.signAndExponent_, d.significand_),
                            [s = d.significand_, reciprocal](std::uint64_t h, std::uint64_t l) {
                              return DivideWideBy(h, l, s, reciprocal);
                            });
}

inline Extended FloatDifference(float a, float b) {
  const auto bitsA = std::bit_cast<std::uint32_t>(a);
  const auto bitsB = std::bit_cast<std::uint32_t>(b);
  const std::uint32_t fieldA = (bitsA >> 23) & 0xFFU;
  const std::uint32_t fieldB = (bitsB >> 23) & 0xFFU;
  // Both normal floats, with exponent fields at most 38 apart; zeros,
  // subnormals, infinities, NaNs and far-apart pairs take the general way.
  if (fieldA - 1U >= 0xFEU || fieldB - 1U >= 0xFEU || fieldA - fieldB + 38U > 76U) {
    return extended_format::SubtractWidened(a, b);
  }
  // Each float is its 24-bit significand times 2^(field - 150). As a signed
  // multiple of 2^(low - 150), the lower of the two last places, each has a
  // significand shifted up by at most 38 places, below 2^62 in magnitude, and
  // their difference lies strictly between -2^63 and 2^63: exact in a signed
  // 64-bit integer. The general subtraction, which rounds an exact result to
  // itself, gives this very value.
  const std::uint32_t low = fieldA < fieldB ? fieldA : fieldB;
  auto scaled = [low](std::uint32_t bits, std::uint32_t field) {
    const auto magnitude = static_cast<std::int64_t>((bits & 0x7FFFFFU) | 0x800000U) << (field - low);
    const std::int64_t sign = -static_cast<std::int64_t>(bits >> 31);  // 0 or -1
    return (magnitude ^ sign) - sign;
  };
  const std::int64_t difference = scaled(bitsA, fieldA) - scaled(bitsB, fieldB);
  const bool negative = difference < 0;
  const std::uint64_t magnitude =
      negative ? std::uint64_t{0} - static_cast<std::uint64_t>(difference) : static_cast<std::uint64_t>(difference);
  if (magnitude == 0) return Extended();  // x - x is +0, as the subtraction gives it
  // magnitude * 2^(low - 150), normalised: the top bit at place 63.
  const int shift = std::countl_zero(magnitude);
  const std::int32_t exponent = static_cast<std::int32_t>(low) - 150 + 63 - shift;
  return Extended::FromBits(
      static_cast<std::uint16_t>((negative ? extended_format::kSignBit : 0) | (exponent + extended_format::kBias)),
      magnitude << shift);
}

}  // namespace ohmvist
