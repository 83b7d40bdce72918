#include "core/extended.h"

#include "core/uint128.h"

#include <bit>
#include <cstddef>
#include <utility>
#include <vector>

namespace ohmvist {
namespace {

using extended_format::kBias;
using extended_format::kIntegerBit;
using extended_format::kMaxExponentField;
using extended_format::kSignBit;
using extended_format::ShiftRightJamming;
using extended_format::Unpacked;

// 10^4932 is the largest power of ten below the format's largest finite value.
constexpr std::int64_t kLargestPowerOfTen = 4932;

// A finite non-zero value's parts, subnormals normalised.
Unpacked Unpack(std::uint16_t signAndExponent, std::uint64_t significand) {
  const bool negative = (signAndExponent & kSignBit) != 0;
  const std::int32_t field = signAndExponent & kMaxExponentField;
  if (field == 0) {
    const int shift = std::countl_zero(significand);
    return {negative, 1 - kBias - shift, significand << shift};
  }
  return {negative, field - kBias, significand};
}

using R = ExtendedRounding;

}  // namespace

Extended ExtendedRounding::RoundAndPackSubnormal(bool negative, std::int64_t biased, U128 x) {
  // Shifted to the subnormals' exponent, the significand's top bit is clear,
  // so rounding cannot carry out of it; a carry into it makes the smallest
  // normal number, whose exponent field is 1.
  x = ShiftRightJamming(x, 1 - biased);
  const std::uint64_t significand = x.hi + (RoundsUp(x) ? 1U : 0U);
  const std::uint16_t field = (significand & kIntegerBit) != 0 ? 1 : 0;
  return Extended(static_cast<std::uint16_t>((negative ? kSignBit : 0) | field), significand);
}

Extended Extended::FromFloatSpecial(float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const bool negative = (bits >> 31) != 0;
  const std::uint32_t field = (bits >> 23) & 0xFFU;
  const std::uint64_t fraction = bits & 0x7FFFFFU;
  const std::uint16_t sign = negative ? kSignBit : 0;
  if (field == 0xFF) {
    if (fraction == 0) return R::Infinity(negative);
    // A float NaN loads as a quiet NaN with its payload on top.
    return Extended(static_cast<std::uint16_t>(sign | kMaxExponentField),
                    kIntegerBit | (kIntegerBit >> 1) | (fraction << 40));
  }
  if (fraction == 0) return R::Zero(negative);
  const int shift = std::countl_zero(fraction);  // a subnormal, fraction * 2^-149, normalised
  return R::RoundAndPack(negative, -86 - shift, {fraction << shift, 0});
}

float Extended::ToFloatBeyondNormal() const {
  const std::uint32_t sign = SignBit() ? 0x80000000U : 0U;
  if (IsNaN()) {
    return std::bit_cast<float>(sign | 0x7FC00000U | static_cast<std::uint32_t>((significand_ >> 40) & 0x3FFFFFU));
  }
  if (IsInfinite()) return std::bit_cast<float>(sign | 0x7F800000U);
  if (IsZero()) return std::bit_cast<float>(sign);

  const Unpacked u = Unpack(signAndExponent_, significand_);
  std::int64_t field = std::int64_t{u.exponent} + 127;
  if (field >= 0xFF) return std::bit_cast<float>(sign | 0x7F800000U);
  // Below the floats' normal range: a float subnormal, or zero. Bits of the
  // significand below the subnormal's last place.
  const std::int64_t dropped = 40 + 1 - field;
  if (dropped > 64) return std::bit_cast<float>(sign);  // below half the smallest subnormal
  const std::uint64_t kept = dropped == 64 ? 0 : u.significand >> dropped;
  const std::uint64_t rest = dropped == 64 ? u.significand : u.significand & ((std::uint64_t{1} << dropped) - 1);
  const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
  std::uint64_t mantissa = kept;
  if (rest > half || (rest == half && (mantissa & 1U) != 0)) ++mantissa;
  // Rounding up to 2^23 gives the smallest normal's bits.
  return std::bit_cast<float>(sign | static_cast<std::uint32_t>(mantissa));
}

Extended Extended::AddSpecial(Extended a, Extended b) {
  if (a.IsNaN() || b.IsNaN()) return R::DefaultNaN();
  const bool negativeA = a.SignBit();
  const bool negativeB = b.SignBit();
  if (a.IsInfinite()) {
    return b.IsInfinite() && negativeA != negativeB ? R::DefaultNaN() : a;
  }
  if (b.IsInfinite()) return b;
  if (b.IsZero()) {
    return a.IsZero() ? R::Zero(negativeA && negativeB) : a;
  }
  if (a.IsZero()) return b;
  return extended_format::AddUnpacked(Unpack(a.signAndExponent_, a.significand_),
                                      Unpack(b.signAndExponent_, b.significand_));
}

Extended Extended::MultiplySpecial(Extended a, Extended b) {
  const bool negative = a.SignBit() != b.SignBit();
  if (a.IsNaN() || b.IsNaN()) return R::DefaultNaN();
  if (a.IsInfinite() || b.IsInfinite()) {
    return a.IsZero() || b.IsZero() ? R::DefaultNaN() : R::Infinity(negative);
  }
  if (a.IsZero() || b.IsZero()) return R::Zero(negative);
  return extended_format::MultiplyUnpacked(negative, Unpack(a.signAndExponent_, a.significand_),
                                           Unpack(b.signAndExponent_, b.significand_));
}

Extended Extended::DivideSpecial(Extended a, Extended b) {
  const bool negative = a.SignBit() != b.SignBit();
  if (a.IsNaN() || b.IsNaN()) return R::DefaultNaN();
  if (a.IsInfinite()) return b.IsInfinite() ? R::DefaultNaN() : R::Infinity(negative);
  if (b.IsInfinite()) return R::Zero(negative);
  if (b.IsZero()) return a.IsZero() ? R::DefaultNaN() : R::Infinity(negative);
  if (a.IsZero()) return R::Zero(negative);
  return extended_format::DivideUnpacked(negative, Unpack(a.signAndExponent_, a.significand_),
                                         Unpack(b.signAndExponent_, b.significand_));
}

Extended extended_format::SubtractWidened(float a, float b) {
  // A zero on one side (a grid's node at 0 degC, an input of 0) leaves the
  // other value, negated when it is subtracted; the sum with a zero gives the
  // same, by a longer way. Two zeros and NaNs take that way.
  const auto bitsA = std::bit_cast<std::uint32_t>(a);
  const auto bitsB = std::bit_cast<std::uint32_t>(b);
  auto nonZeroNumber = [](std::uint32_t bits) { return (bits & 0x7FFFFFFFU) - 1U < 0x7F800000U; };
  if ((bitsB << 1) == 0 && nonZeroNumber(bitsA)) return Extended::FromFloat(a);
  if ((bitsA << 1) == 0 && nonZeroNumber(bitsB)) return -Extended::FromFloat(b);
  return Extended::FromFloat(a) - Extended::FromFloat(b);
}

bool operator==(Extended a, Extended b) { return (a <=> b) == std::partial_ordering::equivalent; }

std::partial_ordering Extended::CompareSpecial(Extended a, Extended b) {
  if (a.IsNaN() || b.IsNaN()) return std::partial_ordering::unordered;
  if (a.IsZero() && b.IsZero()) return std::partial_ordering::equivalent;
  const bool negativeA = a.SignBit();
  const bool negativeB = b.SignBit();
  if (negativeA != negativeB) {
    return negativeA ? std::partial_ordering::less : std::partial_ordering::greater;
  }
  // Same sign: canonical encodings order by exponent field, then significand.
  const int fieldA = a.signAndExponent_ & kMaxExponentField;
  const int fieldB = b.signAndExponent_ & kMaxExponentField;
  std::partial_ordering magnitude = std::partial_ordering::equivalent;
  if (fieldA != fieldB) {
    magnitude = fieldA < fieldB ? std::partial_ordering::less : std::partial_ordering::greater;
  } else if (a.significand_ != b.significand_) {
    magnitude = a.significand_ < b.significand_ ? std::partial_ordering::less : std::partial_ordering::greater;
  }
  if (!negativeA || magnitude == std::partial_ordering::equivalent) return magnitude;
  return magnitude == std::partial_ordering::less ? std::partial_ordering::greater : std::partial_ordering::less;
}

namespace {

// 5^n for n = 28 ... 4932, each rounded to 64 bits. Built once, on first use,
// from the exact powers: a multi-word integer multiplied by 5 step by step.
struct RoundedPower {
  std::uint64_t significand;
  std::int32_t bitLength;  // of the rounded value
};

std::vector<RoundedPower> BuildPowersOfFive() {
  std::vector<RoundedPower> table;
  table.reserve(static_cast<std::size_t>(kLargestPowerOfTen - 27));
  std::vector<std::uint32_t> words{1};  // little-endian
  for (std::int64_t n = 1; n <= kLargestPowerOfTen; ++n) {
    std::uint64_t carry = 0;
    for (std::uint32_t& w : words) {
      const std::uint64_t t = std::uint64_t{w} * 5U + carry;
      w = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    if (carry != 0) words.push_back(static_cast<std::uint32_t>(carry));
    if (n < 28) continue;

    const std::int64_t bits = 32 * static_cast<std::int64_t>(words.size()) - std::countl_zero(words.back());
    auto bitAt = [&](std::int64_t i) {
      return (words[static_cast<std::size_t>(i / 32)] >> (i % 32)) & 1U;
    };
    std::uint64_t top = 0;
    for (std::int64_t i = bits - 1; i >= bits - 64; --i) top = (top << 1) | bitAt(i);
    // 5^n is odd and longer than 65 bits here, so something non-zero always
    // lies below the round bit: a set round bit always rounds up.
    std::int32_t length = static_cast<std::int32_t>(bits);
    if (bitAt(bits - 65) != 0) {
      ++top;
      if (top == 0) {
        top = kIntegerBit;
        ++length;
      }
    }
    table.push_back({top, length});
  }
  return table;
}

}  // namespace

Extended PowerOfTen(std::int64_t n) {
  if (n > kLargestPowerOfTen) return R::Infinity(false);
  if (n <= 27) {
    // 10^n = 5^n * 2^n, and 5^27 < 2^63: exact.
    std::uint64_t five = 1;
    for (std::int64_t i = 0; i < n; ++i) five *= 5U;
    const int shift = std::countl_zero(five);
    return R::RoundAndPack(false, 63 - shift + n, {five << shift, 0});
  }
  static const std::vector<RoundedPower> powersOfFive = BuildPowersOfFive();
  const RoundedPower& p = powersOfFive[static_cast<std::size_t>(n - 28)];
  return R::RoundAndPack(false, std::int64_t{p.bitLength} - 1 + n, {p.significand, 0});
}

Extended ScaleByPowerOfTen(Extended x, std::int64_t n) {
  if (n >= 0) return x * PowerOfTen(n);
  if (n < -kLargestPowerOfTen) return x / R::Infinity(false);
  return x / PowerOfTen(-n);
}

namespace {

// floor(2^62 / sqrt(x)) for the middle of each of the 192 intervals
// [k 2^56, (k + 1) 2^56), k = 64 ... 255, that the words x in [2^62, 2^64)
// fall into: 2^62 / sqrt((k + 1/2) 2^56) = sqrt(2^69 / (2k + 1)). A first
// guess with about 8 correct bits, built by the compiler.
constexpr std::uint64_t FloorSqrtOf(std::uint64_t v) {
  std::uint64_t root = 0;
  for (std::uint64_t bit = std::uint64_t{1} << 31; bit != 0; bit >>= 1) {
    if ((root | bit) * (root | bit) <= v) root |= bit;
  }
  return root;
}

struct ReciprocalRootSeeds {
  std::uint32_t value[192];
};

constexpr ReciprocalRootSeeds MakeSeeds() {
  ReciprocalRootSeeds seeds{};
  for (std::uint64_t k = 64; k < 256; ++k) {
    // 2^69 / (2k + 1) in 64 bits: (2^63 / (2k + 1)) 2^6, short by less than 2^6.
    seeds.value[k - 64] = static_cast<std::uint32_t>(FloorSqrtOf((kIntegerBit / (2 * k + 1)) << 6));
  }
  return seeds;
}

constexpr ReciprocalRootSeeds kSeeds = MakeSeeds();

// floor(sqrt(x)) for a word x in [2^62, 2^64), which lies in [2^31, 2^32).
// (The restoring method, two bits of x a step, needs no table and no
// division, but its 32 selects on random bits are easily compiled into
// branches: 84 ns a square root in the release build, against 25 ns here.)
//
// Exact whatever the estimates below are worth: the last two loops end only
// at the s with s^2 <= x < (s + 1)^2, and s^2 never overflows (s < 2^32). The
// estimates only make those loops short. With Y = 2^32 / sqrt(x) and y its
// value in units of 2^-30 (y in (2^30, 2^31]):
// - the seed for x's interval is within 0.4% of y (the interval is 1/128 of
//   its lowest x wide at most, and the square root halves that);
// - one step of Newton's method for the reciprocal root, y (3 - a y^2) / 2,
//   a = x 2^-64, squares the relative error (times 3/2), to under 2^-15,
//   plus the truncations of the fixed-point steps, below 2^-29;
// - sqrt(x) = a Y 2^32, so s0 = x y 2^-62 is within 2^-14 relative, 2^18
//   absolute, of sqrt(x);
// - one step of Heron's rule, (s0 + x / s0) / 2, is never below floor(sqrt(x))
//   (the arithmetic mean is at least the geometric one, and floors keep that
//   for integers) and exceeds sqrt(x) by (s0 - sqrt(x))^2 / (2 s0) < 2^36 /
//   2^32 = 16 at most; far less in practice (1 or 0).
std::uint64_t FloorSqrtOfWord(std::uint64_t x) {
  const std::uint64_t y0 = kSeeds.value[(x >> 56) - 64];
  const std::uint64_t aTimesY0Squared = (x >> 32) * ((y0 * y0) >> 30);  // a y0^2 in units of 2^-62
  const std::uint64_t y1 = (y0 * (((std::uint64_t{3} << 62) - aTimesY0Squared) >> 32)) >> 31;
  std::uint64_t s = ((x >> 32) * y1) >> 30;
  s = s < (std::uint64_t{1} << 31) ? std::uint64_t{1} << 31 : (s > 0xFFFFFFFFU ? 0xFFFFFFFFU : s);
  s = (s + x / s) / 2;
  if (s > 0xFFFFFFFFU) s = 0xFFFFFFFFU;
  while (s * s > x) --s;
  while (s < 0xFFFFFFFFU && (s + 1) * (s + 1) <= x) ++s;
  return s;
}

}  // namespace

Extended Sqrt(Extended x) {
  if (x.IsNaN() || (x.SignBit() && !x.IsZero())) return R::DefaultNaN();
  if (x.IsZero() || x.IsInfinite()) return x;

  // x = m * 2^(e - 63). The radicand N is m shifted up by 64 bits when e is
  // odd, by 63 when it is even, so that N * 2^(e - 127) or N * 2^(e - 126) has
  // an even power of two and sqrt(N) lies in [2^63, 2^64).
  const Unpacked u = Unpack(x.SignAndExponent(), x.Significand());
  const bool odd = (u.exponent & 1) != 0;
  const U128 n = odd ? U128{u.significand, 0} : U128{u.significand >> 1, u.significand << 63};
  const std::int64_t exponent = odd ? (std::int64_t{u.exponent} - 1) / 2 : std::int64_t{u.exponent} / 2;

  // The integer square root root = floor(sqrt(N)) in two halves. Its top 32
  // bits are the root of N's top word (in [2^62, 2^64)), exactly. The low 32
  // bits come from one division, the first step of Newton's method from
  // there, which is at most a few units off; comparing root^2 with N,
  // exactly, settles them.
  const std::uint64_t high = FloorSqrtOfWord(n.hi);
  const std::uint64_t rest = n.hi - high * high;
  // rest = n.hi - high^2 <= 2 high, and (rest 2^64 + n.lo) / (2 high 2^32),
  // computed without the last 33 bits of n.lo, exceeds the low half by a few
  // units at most and falls short by at most one.
  const std::uint64_t low = ((rest << 31) | (n.lo >> 33)) / high;
  std::uint64_t root = (high << 32) + low;
  if (root < (high << 32)) root = ~std::uint64_t{0};  // 2^64 and more: the largest root there is
  // The remainder N - root^2, in two's complement: a few times 2^65 at most
  // either way. One square, then each unit the root moves changes the
  // remainder by 2 root - 1 or 2 root + 1, added and compared in halves:
  // down while it is negative, up while it is 2 root + 1 or more. It ends
  // with 0 <= N - root^2 <= 2 root, that is root = floor(sqrt(N)).
  const U128 square = MultiplyWide(root, root);
  U128 remainder{n.hi - square.hi - (n.lo < square.lo ? 1U : 0U), n.lo - square.lo};
  auto add = [&remainder](std::uint64_t v) {
    remainder.lo += v;
    remainder.hi += remainder.lo < v ? 1U : 0U;
  };
  auto subtract = [&remainder](std::uint64_t v) {
    remainder.hi -= remainder.lo < v ? 1U : 0U;
    remainder.lo -= v;
  };
  while ((remainder.hi >> 63) != 0) {  // N - (root - 1)^2 = remainder + root + (root - 1)
    add(root);
    --root;
    add(root);
  }
  // remainder >= 2 root + 1: above 2^64 with a high word of 2 or more, or
  // else compared with the 65-bit 2 root + 1 by its halves.
  auto tooSmall = [&]() {
    const std::uint64_t twiceHigh = root >> 63;
    const std::uint64_t twiceLow = (root << 1) | 1U;
    return remainder.hi > twiceHigh || (remainder.hi == twiceHigh && remainder.lo >= twiceLow);
  };
  while (root != ~std::uint64_t{0} && tooSmall()) {  // N - (root + 1)^2 = remainder - root - (root + 1)
    subtract(root);
    ++root;
    subtract(root);
  }
  // sqrt(N) >= root + 1/2 exactly when N >= root^2 + root + 1/4, that is when
  // the remainder exceeds root; the root is exact only when nothing remains.
  const bool roundBit = remainder.hi != 0 || remainder.lo > root;
  const bool sticky = remainder.hi != 0 || remainder.lo != 0;
  return R::RoundAndPack(false, exponent, {root, (roundBit ? kIntegerBit : 0U) | (sticky ? 1U : 0U)});
}

}  // namespace ohmvist
