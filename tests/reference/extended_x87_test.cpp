// The extended arithmetic against the x87 unit, operation by operation: the
// same bits for every operand pair, edge cases first, then seeded random ones.
#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/reference/x87.h"

namespace ohmvist {
namespace {

using x87::FromLongDouble;
using x87::Hex;
using x87::SameResult;
using x87::ToLongDouble;

// Operands that exercise the edges of each rounding path.
std::vector<Extended> EdgeOperands() {
  std::vector<long double> values = {
      0.0L, 1.0L, 2.0L, 3.0L, 10.0L, 0.1L, 0.5L, 1.5L, 2.5L,
      LDBL_MIN, LDBL_MIN / 3, LDBL_TRUE_MIN, 2 * LDBL_TRUE_MIN, 3 * LDBL_TRUE_MIN, LDBL_MIN - LDBL_TRUE_MIN,
      LDBL_MAX, LDBL_MAX / 2, 1 / LDBL_MAX,
      1 + LDBL_EPSILON, 1 - LDBL_EPSILON / 2, 0x1p63L, 0x1p63L + 1, 0x1p64L - 1, 0x1p-64L, 0x1p-70L,
      FLT_MAX, FLT_MIN, FLT_TRUE_MIN, FLT_MAX * (1 + 0x1p-25L), FLT_TRUE_MIN / 2,
      0x1.8p128L,  // past the largest float without rounding
      // Operands whose results only a sticky bit or the bits of a long shift
      // decide: 1 minus the first (aligned 65 places down); the second times
      // the third (64 places into the subnormals); the fourth squared (2
      // places); the fifth over 1.5; the sixth minus 1 - LDBL_EPSILON / 2.
      0x1p-65L + 0x1p-128L, 0x1.8p-8000L, 0x1.5555555555555556p-8447L, 0x1.0000000000000002p-8192L,
      0x1.8000000000000002p0L, 1 + 2 * LDBL_EPSILON,
      __builtin_infl(), __builtin_nanl(""),
  };
  std::vector<Extended> operands;
  for (long double v : values) {
    operands.push_back(FromLongDouble(v));
    operands.push_back(FromLongDouble(-v));
  }
  return operands;
}

// Checks every operation the engine uses on (a, b); returns "" or what differs.
std::string Compare(Extended a, Extended b) {
  const long double x = ToLongDouble(a);
  const long double y = ToLongDouble(b);
  const struct {
    char op;
    Extended ours;
    long double theirs;
  } results[] = {{'+', a + b, x + y}, {'-', a - b, x - y}, {'*', a * b, x * y}, {'/', a / b, x / y}};
  for (const auto& r : results) {
    if (!SameResult(r.ours, r.theirs)) {
      return Hex(a) + " " + r.op + " " + Hex(b) + ": " + Hex(r.ours) + ", the x87 unit gives " +
             Hex(FromLongDouble(r.theirs));
    }
  }
  if ((a < b) != (x < y) || (a == b) != (x == y) || (a > b) != (x > y)) {
    return "comparing " + Hex(a) + " with " + Hex(b);
  }
  const float ours = a.ToFloat();
  const auto theirs = static_cast<float>(x);
  std::uint32_t oursBits;
  std::uint32_t theirsBits;
  std::memcpy(&oursBits, &ours, 4);
  std::memcpy(&theirsBits, &theirs, 4);
  const bool bothNaN = ours != ours && theirs != theirs;
  if (oursBits != theirsBits && !bothNaN) return "to float " + Hex(a);
  return "";
}

#define EXPECT_AGREES(a, b)                   \
  do {                                        \
    const std::string what = Compare(a, b);   \
    ASSERT_EQ(what, "") << "first difference"; \
  } while (false)

TEST(ExtendedAgainstX87, EdgeOperands) {
  const std::vector<Extended> operands = EdgeOperands();
  for (Extended a : operands) {
    for (Extended b : operands) EXPECT_AGREES(a, b);
  }
}

TEST(ExtendedAgainstX87, ExponentsDifferingByZeroToSeventy) {
  std::mt19937_64 random(20261213);
  for (int round = 0; round < 2000; ++round) {
    const auto base = static_cast<std::uint16_t>(0x3fff + static_cast<int>(random() % 64) - 32);
    for (int gap = 0; gap <= 70; ++gap) {
      const Extended a = Extended::FromBits(base, random());
      const auto other = static_cast<std::uint16_t>((base - gap) | (random() & 1 ? 0x8000 : 0));
      EXPECT_AGREES(a, Extended::FromBits(other, random()));
      EXPECT_AGREES(Extended::FromBits(other, random()), a);
    }
  }
}

TEST(ExtendedAgainstX87, Cancellation) {
  std::mt19937_64 random(7);
  for (int round = 0; round < 100000; ++round) {
    const auto exponent = static_cast<std::uint16_t>(1 + random() % 0x7ffd);
    const std::uint64_t significand = random();
    const std::uint64_t nearby = significand ^ (random() >> (random() % 64));  // shares the top bits
    const auto nearExponent = static_cast<std::uint16_t>(exponent - (random() % 2));
    EXPECT_AGREES(Extended::FromBits(exponent, significand), Extended::FromBits(nearExponent, nearby));
  }
}

// Division where the quotient's bits are hardest to get: significands at and
// just above 2^63 and just below 2^64, all ones, a top half followed by zeros
// or ones, against each other at equal exponents (quotients just below and
// just above 1, and just below 2), and at exponents that make the quotient
// subnormal or just normal.
TEST(ExtendedAgainstX87, DivisionEdges) {
  const std::uint64_t top = std::uint64_t{1} << 63;
  const std::uint64_t significands[] = {
      top, top + 1, top + 2, top + 3, ~std::uint64_t{0}, ~std::uint64_t{0} - 1, ~std::uint64_t{0} - 2,
      top | 0xFFFFFFFFULL, top | (1ULL << 32), 0xFFFFFFFF00000000ULL, 0xFFFFFFFF00000001ULL, 0x80000000FFFFFFFFULL,
      0xC000000000000000ULL, 0xBFFFFFFFFFFFFFFFULL, 0xAAAAAAAAAAAAAAABULL, 0xB504F333F9DE6484ULL,
  };
  // (dividend's exponent field, divisor's): quotients near 1 and 2, and
  // quotients whose exponent falls to the subnormals and just above them.
  const std::pair<std::uint16_t, std::uint16_t> exponents[] = {
      {0x3fff, 0x3fff}, {0x4000, 0x3fff}, {0x0001, 0x3fff}, {0x0040, 0x403f}, {0x0020, 0x3fff},
      {0x3fff, 0x7ffe}, {0x0001, 0x4040}, {0x3fc0, 0x7ffe}, {0x0000, 0x3ffe}, {0x7ffe, 0x3ffe},
  };
  for (const auto& [fieldA, fieldB] : exponents) {
    for (const std::uint64_t a : significands) {
      for (const std::uint64_t b : significands) {
        // A zero exponent field makes the significand a subnormal's.
        const Extended x = Extended::FromBits(fieldA, fieldA == 0 ? a >> 1 : a);
        EXPECT_AGREES(x, Extended::FromBits(fieldB, b));
        EXPECT_AGREES(-x, Extended::FromBits(fieldB, b));
      }
    }
  }
}

TEST(ExtendedAgainstX87, RandomOperands) {
  std::mt19937_64 random(42);
  for (int round = 0; round < 1000000; ++round) {
    const auto e = static_cast<std::uint16_t>(random());
    const auto f = static_cast<std::uint16_t>(random());
    EXPECT_AGREES(Extended::FromBits(e, random()), Extended::FromBits(f, random()));
  }
}

TEST(ExtendedAgainstX87, Widening) {
  std::mt19937_64 random(3);
  for (int round = 0; round < 1000000; ++round) {
    const auto bits = static_cast<std::uint32_t>(random());
    float f;
    std::memcpy(&f, &bits, 4);
    ASSERT_TRUE(SameResult(Extended::FromFloat(f), f)) << std::hex << bits;
    const auto n = static_cast<std::int64_t>(random() >> (random() % 64)) * (random() % 2 ? 1 : -1);
    ASSERT_TRUE(SameResult(Extended::FromInt(n), static_cast<long double>(n))) << n;
  }
}

TEST(ExtendedAgainstX87, EveryPowerOfTen) {
  for (std::int64_t n = 0; n <= 4940; ++n) {
    const std::string text = "1e" + std::to_string(n);
    long double reference = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), reference);
    if (error == std::errc::result_out_of_range) reference = __builtin_infl();
    ASSERT_TRUE(SameResult(PowerOfTen(n), reference)) << n;
  }
}

}  // namespace
}  // namespace ohmvist
