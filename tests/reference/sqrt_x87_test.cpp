// The extended square root against the x87 unit's FSQRT: the same bits for
// edge operands and for random ones of every exponent, subnormals included.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <random>
#include <vector>

#include "tests/reference/x87.h"

namespace ohmvist {
namespace {

using x87::FromLongDouble;
using x87::Hex;
using x87::SameResult;
using x87::ToLongDouble;

long double X87Sqrt(long double x) {
  long double r;
  asm("fsqrt" : "=t"(r) : "0"(x));
  return r;
}

TEST(SqrtAgainstX87, EdgeAndRandomOperands) {
  std::vector<Extended> operands;
  for (const long double v : {0.0L, 1.0L, 2.0L, 4.0L, 0.5L, 3.0L, LDBL_MAX, LDBL_MIN, LDBL_TRUE_MIN, LDBL_MIN / 3,
                              1 + LDBL_EPSILON, 1 - LDBL_EPSILON / 2, 0x1p64L - 1, __builtin_infl(), __builtin_nanl("")}) {
    operands.push_back(FromLongDouble(v));
    operands.push_back(FromLongDouble(-v));
  }
  // Where an estimate of the root is most likely to be off by more than its
  // correction allows: every boundary of the first guess's intervals of the
  // radicand's top word (the significand itself at an odd exponent, half of it
  // at an even one), all-ones and 2^63 + 1 significands, exact squares and
  // their neighbours, and radicands within a few units of a power of four,
  // at both parities of the exponent and at the ends of the format.
  std::vector<std::uint64_t> significands = {~0ULL, ~0ULL - 1, 1ULL << 63, (1ULL << 63) + 1, (1ULL << 63) + 2};
  for (std::uint64_t k = 128; k <= 256; ++k) {
    for (const std::uint64_t top : {k << 56, (k - 64) << 57}) {
      for (const std::uint64_t m : {top - 1, top, top + 1}) {
        if ((m >> 63) != 0) significands.push_back(m);
      }
    }
  }
  std::mt19937_64 squares(4);
  for (int i = 0; i < 300; ++i) {
    // s^2 with s in [2^31.5, 2^32) fills all 64 bits: an exact root at an odd exponent.
    const std::uint64_t s = i == 0 ? 0xFFFFFFFFULL : 0xB504F334ULL + squares() % (0xFFFFFFFFULL - 0xB504F334ULL);
    for (const std::uint64_t m : {s * s - 1, s * s, s * s + 1}) significands.push_back(m);
  }
  for (const std::uint64_t m : significands) {
    for (const int field : {0x0001, 0x0002, 0x3FFD, 0x3FFE, 0x3FFF, 0x4000, 0x403E, 0x403F, 0x7FFD, 0x7FFE}) {
      operands.push_back(Extended::FromBits(static_cast<std::uint16_t>(field), m));
    }
    operands.push_back(Extended::FromBits(0, m >> 1));   // subnormals
    operands.push_back(Extended::FromBits(0, m >> 40));
  }
  std::mt19937_64 random(60751);
  for (int i = 0; i < 200000; ++i) {
    const auto field = static_cast<std::uint16_t>(random() % 0x7FFF);
    operands.push_back(Extended::FromBits(field, random()));
  }
  for (const Extended x : operands) {
    const long double theirs = X87Sqrt(ToLongDouble(x));
    ASSERT_TRUE(SameResult(Sqrt(x), theirs))
        << "sqrt " << Hex(x) << ": " << Hex(Sqrt(x)) << ", the x87 unit gives " << Hex(FromLongDouble(theirs));
  }
}

}  // namespace
}  // namespace ohmvist
