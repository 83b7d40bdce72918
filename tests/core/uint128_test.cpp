// The 128-bit helpers: whichever form a build uses (the processor's divide or
// the compiler's 128-bit multiply where there is one, the portable forms
// elsewhere) gives the exact integers, the same as the portable forms.
#include "core/uint128.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace ohmvist {
namespace {

// (x + addend) as 128 bits, for checking quotient * divisor + remainder.
U128 Add(U128 x, std::uint64_t addend) {
  const std::uint64_t lo = x.lo + addend;
  return {x.hi + (lo < addend ? 1U : 0U), lo};
}

// "" when DivideWide(high, low, d) is the exact quotient and remainder and
// equals the portable form, and so does the division through d's reciprocal
// (DivideWideBy); otherwise what is wrong.
std::string CheckDivision(std::uint64_t high, std::uint64_t low, std::uint64_t d) {
  const WideQuotient q = DivideWide(high, low, d);
  const WideQuotient portable = DivideWidePortable(high, low, d);
  const U128 back = Add(MultiplyWide(q.quotient, d), q.remainder);
  char text[160];
  std::snprintf(text, sizeof text, "%016llx %016llx / %016llx: q %016llx r %016llx, portable q %016llx r %016llx",
                static_cast<unsigned long long>(high), static_cast<unsigned long long>(low),
                static_cast<unsigned long long>(d), static_cast<unsigned long long>(q.quotient),
                static_cast<unsigned long long>(q.remainder), static_cast<unsigned long long>(portable.quotient),
                static_cast<unsigned long long>(portable.remainder));
  if (back.hi != high || back.lo != low || q.remainder >= d) return text;
  if (q.quotient != portable.quotient || q.remainder != portable.remainder) return text;
  const WideQuotient byReciprocal = DivideWideBy(high, low, d, ReciprocalOf(d));
  if (byReciprocal.quotient != portable.quotient || byReciprocal.remainder != portable.remainder) {
    char by[64];
    std::snprintf(by, sizeof by, "; by the reciprocal q %016llx r %016llx",
                  static_cast<unsigned long long>(byReciprocal.quotient),
                  static_cast<unsigned long long>(byReciprocal.remainder));
    return std::string(text) + by;
  }
  return "";
}

// Divisors and dividends where a quotient digit's estimate is most often off:
// divisors at and just above 2^63 and just below 2^64, all ones, a top digit
// followed by zeros or ones; dividends just below the divisor (quotients just
// below 2^64) and the smallest ones.
TEST(WideArithmetic, DivisionAtTheEdgesIsExact) {
  const std::uint64_t top = std::uint64_t{1} << 63;
  const std::vector<std::uint64_t> divisors = {
      top, top + 1, top + 2, ~std::uint64_t{0}, ~std::uint64_t{0} - 1, top | 0xFFFFFFFFULL, top | (1ULL << 32),
      0xFFFFFFFF00000000ULL, 0xFFFFFFFF00000001ULL, 0x80000000FFFFFFFFULL, 0xC000000000000000ULL,
      0xAAAAAAAAAAAAAAABULL, top + (1ULL << 31),
  };
  for (const std::uint64_t d : divisors) {
    const std::vector<std::uint64_t> highs = {0, 1, d - 1, d - 2, d >> 1, (d >> 1) - 1, d - (1ULL << 32), 0xFFFFFFFFULL};
    const std::vector<std::uint64_t> lows = {0, 1, ~std::uint64_t{0}, 0xFFFFFFFFULL, 1ULL << 32, top, d, d - 1};
    for (const std::uint64_t high : highs) {
      for (const std::uint64_t low : lows) EXPECT_EQ(CheckDivision(high, low, d), "");
    }
  }
}

TEST(WideArithmetic, RandomDivisionsAreExact) {
  std::mt19937_64 random(23);
  for (int round = 0; round < 300000; ++round) {
    const std::uint64_t d = random() | (std::uint64_t{1} << 63);
    // Half the dividends' high words near the divisor, where quotients near
    // 2^64 are.
    const std::uint64_t high = round % 2 == 0 ? random() % d : d - 1 - (random() % 1024) % d;
    const std::string what = CheckDivision(high, random(), d);
    ASSERT_EQ(what, "");
  }
}

TEST(WideArithmetic, ProductsAreExact) {
  std::mt19937_64 random(29);
  const std::uint64_t ones = ~std::uint64_t{0};
  const std::uint64_t edges[] = {0, 1, ones, ones - 1, std::uint64_t{1} << 63, 0xFFFFFFFFULL, 1ULL << 32};
  std::vector<std::pair<std::uint64_t, std::uint64_t>> pairs;
  for (const std::uint64_t a : edges) {
    for (const std::uint64_t b : edges) pairs.emplace_back(a, b);
  }
  for (int round = 0; round < 300000; ++round) pairs.emplace_back(random(), random() >> (random() % 64));
  for (const auto& [a, b] : pairs) {
    const U128 product = MultiplyWide(a, b);
    const U128 portable = MultiplyWidePortable(a, b);
    ASSERT_TRUE(product.hi == portable.hi && product.lo == portable.lo) << std::hex << a << " * " << b;
  }
  const U128 largest = MultiplyWidePortable(ones, ones);  // (2^64 - 1)^2 = 2^128 - 2^65 + 1
  EXPECT_EQ(largest.hi, ones - 1);
  EXPECT_EQ(largest.lo, 1U);
}

}  // namespace
}  // namespace ohmvist
