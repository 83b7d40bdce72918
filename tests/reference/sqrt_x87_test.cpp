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
