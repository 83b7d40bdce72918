#include "core/extended.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace ohmvist {
namespace {

struct Bits {
  std::uint16_t signAndExponent;
  std::uint64_t significand;
};

Extended X(Bits b) { return Extended::FromBits(b.signAndExponent, b.significand); }

std::string Hex(Extended x) {
  char text[32];
  std::snprintf(text, sizeof text, "%04x:%016llx", static_cast<unsigned>(x.SignAndExponent()),
                static_cast<unsigned long long>(x.Significand()));
  return text;
}

std::string Hex(Bits b) { return Hex(X(b)); }

// Results as the x87 unit gives them with 64-bit precision control. They pin
// down each rounding path, so a build on any platform must give these bits.
struct Operation {
  char op;
  Bits a;
  Bits b;
  Bits result;
  const char* why;
};

TEST(Extended, OperationsRoundLikeTheX87Unit) {
  const Operation cases[] = {
      {'/', {0x3fff, 0x8000000000000000ULL}, {0x4000, 0xc000000000000000ULL}, {0x3ffd, 0xaaaaaaaaaaaaaaabULL}, "1/3 rounds up"},
      {'/', {0x4000, 0x8000000000000000ULL}, {0x4000, 0xc000000000000000ULL}, {0x3ffe, 0xaaaaaaaaaaaaaaabULL}, "2/3 rounds down"},
      {'/', {0x3fff, 0xc000000000000001ULL}, {0x3fff, 0xc000000000000000ULL}, {0x3fff, 0x8000000000000001ULL}, "1 + 2/3 ulp: only the remainder lifts it above the tie"},
      {'+', {0x403e, 0x8000000000000000ULL}, {0x3ffe, 0x8000000000000000ULL}, {0x403e, 0x8000000000000000ULL}, "a tie rounds to even: down"},
      {'+', {0x403e, 0x8000000000000001ULL}, {0x3ffe, 0x8000000000000000ULL}, {0x403e, 0x8000000000000002ULL}, "a tie rounds to even: up"},
      {'+', {0x3fff, 0x8000000000000000ULL}, {0x3fbf, 0x8000000000000000ULL}, {0x3fff, 0x8000000000000000ULL}, "1 plus half an ulp ties to even: 1"},
      {'+', {0x3fff, 0xcab7a473d29376c1ULL}, {0x4001, 0xf97efaca4dbd97e3ULL}, {0x4002, 0x961671f3a1313acaULL}, "a sum that carries: the bit shifted out of the high word rounds it up"},
      {'+', {0xbfff, 0xcab7a473d29376c1ULL}, {0xc001, 0xf97efaca4dbd97e3ULL}, {0xc002, 0x961671f3a1313acaULL}, "the same, negative"},
      {'+', {0x3fff, 0x8000000000000003ULL}, {0x3fff, 0x8000000000000000ULL}, {0x4000, 0x8000000000000002ULL}, "a carry at equal exponents: the bit shifted out is a tie, to even"},
      {'+', {0x4005, 0xc90fdaa22168c234ULL}, {0x4004, 0xadf85458a2bb4a9bULL}, {0x4006, 0x90060267396333c1ULL}, "a carry one place apart: the bit shifted out and the sticky bit round it up"},
      {'-', {0x3fff, 0x8000000000000000ULL}, {0x3fb9, 0x8000000000000000ULL}, {0x3fff, 0x8000000000000000ULL}, "far operand: the sticky bit keeps it just below half an ulp"},
      {'-', {0x3fff, 0x8000000000000000ULL}, {0x3fbe, 0x8000004000000000ULL}, {0x3ffe, 0xffffffffffffffffULL}, "just over half an ulp below 1 rounds to 1 - 2^-64"},
      {'-', {0x3fff, 0x8000000000000000ULL}, {0x3fbe, 0x8000000000000001ULL}, {0x3ffe, 0xffffffffffffffffULL}, "1 - 2^-65 * (1 + 2^-63): shifted 65 places, only the sticky bit breaks the tie"},
      {'-', {0x3fff, 0x8000000000000001ULL}, {0x3fff, 0x8000000000000000ULL}, {0x3fc0, 0x8000000000000000ULL}, "cancellation is exact"},
      {'-', {0x3fff, 0x8000000000000000ULL}, {0x3ffe, 0xffffffffffffffffULL}, {0x3fbf, 0x8000000000000000ULL}, "cancellation leaves only the low word: shifted up 64 places"},
      {'-', {0x3fff, 0x8000000000000002ULL}, {0x3ffe, 0xffffffffffffffffULL}, {0x3fc1, 0xa000000000000000ULL}, "cancellation shifts a bit of the low word up into the significand"},
      {'-', {0xbfff, 0x8000000000000000ULL}, {0xbfff, 0x8000000000000000ULL}, {0x0000, 0x0000000000000000ULL}, "(-1) - (-1) is +0"},
      {'+', {0xbfff, 0x8000000000000000ULL}, {0x3fff, 0x8000000000000000ULL}, {0x0000, 0x0000000000000000ULL}, "(-1) + 1 is +0"},
      {'*', {0x8000, 0x0000000000000000ULL}, {0x3fff, 0x8000000000000000ULL}, {0x8000, 0x0000000000000000ULL}, "-0 * 1 is -0"},
      {'/', {0x0000, 0x0000000000000000ULL}, {0xbfff, 0x8000000000000000ULL}, {0x8000, 0x0000000000000000ULL}, "0 / -1 is -0"},
      {'+', {0x7ffe, 0xffffffffffffffffULL}, {0x7ffe, 0xffffffffffffffffULL}, {0x7fff, 0x8000000000000000ULL}, "overflow to infinity"},
      {'*', {0x7ffe, 0xffffffffffffffffULL}, {0xc000, 0x8000000000000000ULL}, {0xffff, 0x8000000000000000ULL}, "overflow keeps the sign"},
      {'/', {0x0001, 0x8000000000000000ULL}, {0x4000, 0xc000000000000000ULL}, {0x0000, 0x2aaaaaaaaaaaaaabULL}, "a subnormal result, rounded once"},
      {'*', {0x0000, 0x0000000000000001ULL}, {0x3ffe, 0x8000000000000000ULL}, {0x0000, 0x0000000000000000ULL}, "half the smallest subnormal ties to even: zero"},
      {'*', {0x0000, 0x0000000000000003ULL}, {0x3ffe, 0x8000000000000000ULL}, {0x0000, 0x0000000000000002ULL}, "one and a half ulps ties to even: two"},
      {'*', {0x0001, 0x8000000000000000ULL}, {0x0001, 0x8000000000000000ULL}, {0x0000, 0x0000000000000000ULL}, "underflow to zero"},
      {'*', {0x20bf, 0xc000000000000000ULL}, {0x1f00, 0xaaaaaaaaaaaaaaabULL}, {0x0000, 0x0000000000000001ULL}, "half the smallest subnormal times 1 + 2^-65: only the product's low word lifts it above the tie"},
      {'*', {0x1fff, 0x8000000000000001ULL}, {0x1fff, 0x8000000000000001ULL}, {0x0000, 0x2000000000000001ULL}, "a subnormal result shifted 2 places: only the bit shifted out lifts it above the tie"},
      {'-', {0x0001, 0x8000000000000000ULL}, {0x0000, 0x0000000000000001ULL}, {0x0000, 0x7fffffffffffffffULL}, "normal minus subnormal becomes subnormal"},
      {'+', {0x8000, 0x0000000000000000ULL}, {0x8000, 0x0000000000000000ULL}, {0x8000, 0x0000000000000000ULL}, "-0 + -0 is -0"},
      {'+', {0x8000, 0x0000000000000000ULL}, {0x0000, 0x0000000000000000ULL}, {0x0000, 0x0000000000000000ULL}, "-0 + +0 is +0"},
      {'-', {0x4001, 0xa000000000000000ULL}, {0x4001, 0xa000000000000000ULL}, {0x0000, 0x0000000000000000ULL}, "x - x is +0"},
      {'/', {0x3fff, 0x8000000000000000ULL}, {0x0000, 0x0000000000000000ULL}, {0x7fff, 0x8000000000000000ULL}, "division by zero is infinite"},
      {'/', {0xbfff, 0x8000000000000000ULL}, {0x0000, 0x0000000000000000ULL}, {0xffff, 0x8000000000000000ULL}, "with the sign"},
      {'*', {0x7ffd, 0xffffffffffffffffULL}, {0x4000, 0x8000000000000000ULL}, {0x7ffe, 0xffffffffffffffffULL}, "largest finite, doubled back"},
      {'/', {0x43e3, 0xbf21e44003acdd2dULL}, {0x3c1a, 0xab70fe17c79ac6caULL}, {0x47c8, 0x8eb39714297efb28ULL}, "wide exponents"},
      {'*', {0x3fff, 0x8ccccccccccccccdULL}, {0x3fff, 0x8ccccccccccccccdULL}, {0x3fff, 0x9ae147ae147ae148ULL}, "a product rounded"},
  };
  for (const Operation& c : cases) {
    SCOPED_TRACE(Hex(c.a) + " " + c.op + " " + Hex(c.b) + ": " + c.why);
    const Extended a = X(c.a);
    const Extended b = X(c.b);
    const Extended r = c.op == '+' ? a + b : c.op == '-' ? a - b : c.op == '*' ? a * b : a / b;
    EXPECT_EQ(Hex(r), Hex(c.result));
  }
}

// Dividing by a PreparedDivisor gives the division's bits, special operands
// included: values of every kind on both sides, then random normal ones,
// half of them with the dividend's significand at or just beside the
// divisor's (quotients near 1, where the two halves of the division meet).
TEST(Extended, PreparedDivisorGivesTheDivisionsBits) {
  const Bits kinds[] = {
      {0x0000, 0}, {0x8000, 0}, {0x0000, 1}, {0x0000, 0x7FFFFFFFFFFFFFFFULL}, {0x0001, 0x8000000000000000ULL},
      {0x3fff, 0x8000000000000000ULL}, {0xbfff, 0xFFFFFFFFFFFFFFFFULL}, {0x4002, 0xA000000000000000ULL},
      {0x7ffe, 0xFFFFFFFFFFFFFFFFULL}, {0x7fff, 0x8000000000000000ULL}, {0xffff, 0xC000000000000000ULL},
  };
  std::vector<std::pair<Extended, Extended>> pairs;
  for (const Bits a : kinds) {
    for (const Bits b : kinds) pairs.emplace_back(X(a), X(b));
  }
  std::mt19937_64 random(37);
  for (int round = 0; round < 200000; ++round) {
    const auto field = [&] { return static_cast<std::uint16_t>(0x3f00 + random() % 0x200 + (random() % 2) * 0x8000); };
    const std::uint64_t d = random() | (std::uint64_t{1} << 63);
    const std::uint64_t n = round % 2 == 0 ? random() : d + (random() % 5) - 2;
    pairs.emplace_back(Extended::FromBits(field(), n), Extended::FromBits(field(), d));
  }
  for (const auto& [a, b] : pairs) {
    const Extended expected = a / b;
    const Extended prepared = a / PreparedDivisor(b);
    ASSERT_TRUE(expected.IsNaN() ? prepared.IsNaN() : Hex(prepared) == Hex(expected))
        << Hex(a) << " / " << Hex(b) << ": " << Hex(prepared) << ", not " << Hex(expected);
  }
}

TEST(Extended, InvalidOperationsGiveNaN) {
  const Extended inf = X({0x7fff, 0x8000000000000000ULL});
  const Extended zero;
  const Extended one = Extended::FromInt(1);
  EXPECT_TRUE((inf - inf).IsNaN());
  EXPECT_TRUE((inf + -inf).IsNaN());
  EXPECT_TRUE((zero * inf).IsNaN());
  EXPECT_TRUE((zero / zero).IsNaN());
  EXPECT_TRUE((inf / inf).IsNaN());
  EXPECT_TRUE((X({0x7fff, 0xc000000000000000ULL}) + one).IsNaN()) << "a NaN operand";
  EXPECT_FALSE((inf + inf).IsNaN());
  EXPECT_TRUE((one / inf).IsZero());
}

TEST(Extended, Comparisons) {
  const Extended nan = X({0x7fff, 0xc000000000000000ULL});
  const Extended smallestSubnormal = X({0x0000, 1});
  const Extended smallestNormal = X({0x0001, 0x8000000000000000ULL});
  const Extended one = Extended::FromInt(1);
  EXPECT_TRUE(Extended() == -Extended()) << "-0 equals +0";
  EXPECT_FALSE(Extended() < -Extended());
  EXPECT_TRUE(smallestSubnormal < smallestNormal);
  EXPECT_TRUE(-smallestNormal < -smallestSubnormal);
  EXPECT_TRUE(-one < smallestSubnormal);
  EXPECT_TRUE(Extended::FromInt(-2) < -one);
  EXPECT_FALSE(nan == nan);
  EXPECT_FALSE(nan < one);
  EXPECT_FALSE(one < nan);
  EXPECT_FALSE(nan > one);
}

TEST(Extended, WideningIsExact) {
  EXPECT_EQ(Hex(Extended::FromFloat(1.0f)), "3fff:8000000000000000");
  EXPECT_EQ(Hex(Extended::FromFloat(-0.0f)), "8000:0000000000000000");
  EXPECT_EQ(Hex(Extended::FromFloat(47.93f)), "4004:bfb8520000000000");
  EXPECT_EQ(Hex(Extended::FromFloat(std::numeric_limits<float>::denorm_min())), "3f6a:8000000000000000")
      << "a float subnormal is a normal extended value";
  EXPECT_EQ(Hex(Extended::FromFloat(std::numeric_limits<float>::infinity())), "7fff:8000000000000000");
  EXPECT_TRUE(Extended::FromFloat(std::numeric_limits<float>::quiet_NaN()).IsNaN());
  EXPECT_EQ(Hex(Extended::FromInt(-10)), "c002:a000000000000000");
  EXPECT_EQ(Hex(Extended::FromInt(std::numeric_limits<std::int64_t>::min())), "c03e:8000000000000000");
  EXPECT_EQ(Hex(Extended::FromUnsigned(~std::uint64_t{0})), "403e:ffffffffffffffff");
}

// FloatDifference forms some differences in integers and leaves the rest to
// the subtraction: it must give the subtraction's bits for every pair. The
// rows sit on the edges of its integer path: exponents 38 and 39 places apart
// (the last pair the path takes and the first it leaves), all-ones
// significands at the largest gap (the widest sums), equal values (+0),
// results that flip the sign, zeros, subnormals and specials.
TEST(Extended, FloatDifferenceGivesTheSubtractionsBits) {
  const float ones = std::bit_cast<float>(0x3FFFFFFFU);    // 2 - 2^-23
  const float ones38 = std::bit_cast<float>(0x2CFFFFFFU);  // 38 binades lower
  const float ones39 = std::bit_cast<float>(0x2C7FFFFFU);  // 39 binades lower
  const float inf = std::numeric_limits<float>::infinity();
  const float tiny = std::numeric_limits<float>::denorm_min();
  const std::vector<float> values = {
      1.0f, 0x1p-38f, 0x1p-39f, 0x1.000002p-38f, ones, ones38, ones39, -ones, -ones38, -ones39, 100.0f, 96.04f, 18.53f, 313.65f,
      -200.0f, -190.0f, 0.73f, -0.73f, 10.0f, 0.0f, -0.0f, tiny, -tiny, std::numeric_limits<float>::min(),
      std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), 0x1p-126f * 1.5f, inf, -inf,
      std::numeric_limits<float>::quiet_NaN(),
  };
  auto check = [](float a, float b) {
    const Extended ours = FloatDifference(a, b);
    const Extended widened = Extended::FromFloat(a) - Extended::FromFloat(b);
    if (ours.IsNaN() && widened.IsNaN()) return true;
    return ours.SignAndExponent() == widened.SignAndExponent() && ours.Significand() == widened.Significand();
  };
  for (const float a : values) {
    for (const float b : values) {
      ASSERT_TRUE(check(a, b)) << std::hexfloat << a << " - " << b;
    }
  }
  // Random bit patterns, half of them with exponents within 45 binades of
  // each other, where the integer path is taken.
  std::mt19937_64 random(31);
  for (int round = 0; round < 1000000; ++round) {
    const auto a = static_cast<std::uint32_t>(random());
    auto b = static_cast<std::uint32_t>(random());
    if (round % 2 == 0) {
      const std::uint32_t field = (((a >> 23) & 0xFFU) + static_cast<std::uint32_t>(random() % 91) + 256 - 45) % 256;
      b = (b & 0x807FFFFFU) | (field << 23);
    }
    ASSERT_TRUE(check(std::bit_cast<float>(a), std::bit_cast<float>(b))) << std::hex << a << " - " << b;
  }
}

TEST(Extended, RoundingToFloat) {
  const struct {
    Bits x;
    std::uint32_t floatBits;
    const char* why;
  } cases[] = {
      {{0x3fff, 0x8000008000000000ULL}, 0x3f800000, "1 + 2^-24 ties to even: down"},
      {{0x3fff, 0x8000018000000000ULL}, 0x3f800002, "1 + 3 * 2^-24 ties to even: up"},
      {{0x3fff, 0x8000008000000001ULL}, 0x3f800001, "just above the tie"},
      {{0x407e, 0xffffff7fffffffffULL}, 0x7f7fffff, "just below the overflow tie: the largest float"},
      {{0x407e, 0xffffff8000000000ULL}, 0x7f800000, "the tie above the largest float overflows"},
      {{0x407f, 0xc000000000000000ULL}, 0x7f800000, "1.5 * 2^128: an exponent past the largest, nothing to round: infinity"},
      {{0xc4e2, 0x8000000000000000ULL}, 0xff800000, "far too large: minus infinity"},
      {{0xbf00, 0x8000000000000000ULL}, 0x80000000, "far too small: minus zero"},
      {{0x3f69, 0x8000000000000000ULL}, 0x00000000, "half the smallest subnormal ties to even: zero"},
      {{0x3f69, 0x8000000000000001ULL}, 0x00000001, "just above it: the smallest subnormal"},
      {{0x3f6a, 0xc000000000000000ULL}, 0x00000002, "1.5 smallest subnormals ties to even: 2"},
      {{0x3f80, 0xfffffffffffffff0ULL}, 0x00800000, "a subnormal that rounds up to the smallest normal"},
      {{0x0001, 0x8000000000000000ULL}, 0x00000000, "the smallest normal extended is a float zero"},
      {{0x8000, 0x0000000000000000ULL}, 0x80000000, "negative zero"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Hex(c.x) + ": " + c.why);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(X(c.x).ToFloat()), c.floatBits);
  }
}

TEST(Extended, PowersOfTen) {
  EXPECT_EQ(Hex(PowerOfTen(0)), "3fff:8000000000000000");
  EXPECT_EQ(Hex(PowerOfTen(27)), "4058:cecb8f27f4200f3a") << "the largest exact power";
  EXPECT_EQ(Hex(PowerOfTen(28)), "405c:813f3978f8940984") << "the first rounded power";
  EXPECT_EQ(Hex(PowerOfTen(4932)), "7ffe:d72cb2a95c7ef6cd") << "the largest power in range";
  EXPECT_TRUE(PowerOfTen(4933).IsInfinite());
  EXPECT_EQ(Hex(ScaleByPowerOfTen(Extended::FromInt(15), -1)), "3fff:c000000000000000");
  EXPECT_TRUE(ScaleByPowerOfTen(Extended::FromInt(1), -5000).IsZero());
  EXPECT_TRUE(ScaleByPowerOfTen(Extended(), 5000).IsNaN()) << "zero times an infinite power";
}

// Square roots of the operands where the integer root's estimate and the
// rounding decision meet their limits, with the x87 unit's FSQRT results:
// significand 2^63 + 1 at an even exponent, whose remainder equals the root
// (just short of a half: round down); all ones at an odd exponent, whose first
// estimate passes 2^64; and radicands a few units below 0.25 and 0.0625, whose
// roots are the tops of their binades.
TEST(Extended, SquareRootsAtTheEdgesRoundLikeTheX87Unit) {
  struct Row {
    Bits x;
    Bits root;
    const char* why;
  };
  const Row rows[] = {
      {{0x3fff, 0x8000000000000001ULL}, {0x3fff, 0x8000000000000000ULL}, "1 + 2^-63: remainder = root, down"},
      {{0x4001, 0x8000000000000001ULL}, {0x4000, 0x8000000000000000ULL}, "4 (1 + 2^-63)"},
      {{0x403f, 0x8000000000000001ULL}, {0x401f, 0x8000000000000000ULL}, "2^64 (1 + 2^-63)"},
      {{0x0001, 0x8000000000000001ULL}, {0x2000, 0x8000000000000000ULL}, "the smallest normals"},
      {{0x3fff, 0x8000000000000003ULL}, {0x3fff, 0x8000000000000001ULL}, "1 + 3 2^-63: up"},
      {{0x4000, 0x8000000000000001ULL}, {0x3fff, 0xb504f333f9de6485ULL}, "2 + 2^-62, odd exponent"},
      {{0x4000, 0xffffffffffffffffULL}, {0x3fff, 0xffffffffffffffffULL}, "just below 4: the estimate wraps"},
      {{0x3ffe, 0xffffffffffffffffULL}, {0x3ffe, 0xffffffffffffffffULL}, "just below 1"},
      {{0x4040, 0xffffffffffffffffULL}, {0x401f, 0xffffffffffffffffULL}, "just below 2^66"},
      {{0x7ffe, 0xffffffffffffffffULL}, {0x5ffe, 0xffffffffffffffffULL}, "the largest finite"},
      {{0x3fff, 0xffffffffffffffffULL}, {0x3fff, 0xb504f333f9de6484ULL}, "just below 2, even exponent"},
      {{0x3ffc, 0xffffffffffffffffULL}, {0x3ffd, 0xffffffffffffffffULL}, "0.25 - 2^-66"},
      {{0x3ffc, 0xfffffffffffffffeULL}, {0x3ffd, 0xffffffffffffffffULL}, "0.25 - 2 2^-66"},
      {{0x3ffc, 0xfffffffffffffffdULL}, {0x3ffd, 0xfffffffffffffffeULL}, "0.25 - 3 2^-66"},
      {{0x3ffc, 0xfffffffffffffffcULL}, {0x3ffd, 0xfffffffffffffffeULL}, "0.25 - 4 2^-66"},
      {{0x3ffa, 0xffffffffffffffffULL}, {0x3ffc, 0xffffffffffffffffULL}, "0.0625 - 2^-68"},
      {{0x3ffa, 0xfffffffffffffffeULL}, {0x3ffc, 0xffffffffffffffffULL}, "0.0625 - 2 2^-68"},
      {{0x3ffa, 0xfffffffffffffffdULL}, {0x3ffc, 0xfffffffffffffffeULL}, "0.0625 - 3 2^-68"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Hex(row.x) + ": " + row.why);
    EXPECT_EQ(Hex(Sqrt(X(row.x))), Hex(row.root));
  }
}

}  // namespace
}  // namespace ohmvist
