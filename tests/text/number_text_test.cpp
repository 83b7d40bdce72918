/*
 * Checks three text steps. ParseNumber reads text with a given decimal separator into an extended
 * value or fails. NarrowToSingle turns that value into a float, failing above the largest float.
 * FormatResult writes a float with four decimals and the separator. Expected extended values are
 * given by their exact bits and compared word by word, so a difference in the last significand bit
 * or in the sign of zero fails a case. NaN and the sign of zero are checked with isnan and signbit
 * rather than with ==.
 */
#include "text/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace ohmvist {
namespace {

using namespace std::string_literals;

constexpr char32_t kComma = U',';
constexpr char32_t kPoint = U'.';
// This separator takes two bytes in the text, so parsing must match both bytes and formatting must
// write both.
constexpr char32_t kArabic = U'\u066B';

// An extended value by its bits: sign and exponent word, significand.
struct Bits {
  // The x87 extended layout puts the sign in the top bit and a 15-bit exponent biased by 0x3fff
  // below it, so 0x3fff with only the integer bit set is exactly 1.
  std::uint16_t signAndExponent;
  // The integer bit is explicit in this format, so every normal value has its top significand bit
  // set, as each constant below shows.
  std::uint64_t significand;
};

// Lets a table entry give an exact small integer directly and any other value by its bits.
Extended X(Bits b) { return Extended::FromBits(b.signAndExponent, b.significand); }
Extended X(std::int64_t n) { return Extended::FromInt(n); }

// Compares the two words rather than the values, so negative zero and a one-bit rounding
// difference are told apart.
void ExpectSameBits(Extended actual, Extended expected) {
  EXPECT_EQ(actual.SignAndExponent(), expected.SignAndExponent());
  EXPECT_EQ(actual.Significand(), expected.Significand());
}

struct Parsed {
  std::string text;
  char32_t separator;
  Extended value;
  const char* why;
};

// Values whose bits are not obvious, as the x87 unit computes them.
constexpr Bits kOneTenth{0x3ffb, 0xcccccccccccccccdULL};   // 1 / 10
constexpr Bits kOneE50th{0x3f58, 0xef73d256a5c0f77cULL};   // 1 / (10^50 rounded)
constexpr Bits kOneE500{0x467b, 0xf9b2ff649b8695d7ULL};    // 10^500 rounded
constexpr Bits kOneE4932{0x7ffe, 0xd72cb2a95c7ef6cdULL};   // 10^4932 rounded
// 50.5 is 110010.1 in binary, that is 1.100101 times 2^5, so the exponent is 0x3fff + 5 = 0x4004
// and the top significand bits 11001010 give 0xca.
constexpr Bits kFiftyAndAHalf{0x4004, 0xca00000000000000ULL};
constexpr Bits kOneAndAHalf{0x3fff, 0xc000000000000000ULL};
// 0xbffe is 0x3ffe with the sign bit set, and 0x3ffe with only the integer bit set is one half.
constexpr Bits kMinusAHalf{0xbffe, 0x8000000000000000ULL};
constexpr Bits kQuarter{0x3ffd, 0x8000000000000000ULL};
// 2^64 is one past what 64 integer bits hold, so it has exponent 0x3fff + 64 = 0x403f and only the
// integer bit set.
constexpr Bits kTwoToThe64{0x403f, 0x8000000000000000ULL};

TEST(ParseNumber, AcceptsTheGrammarAndBuildsTheValue) {
  const Parsed cases[] = {
      {"50,0", kComma, X(50), "the default input"},
      {"  50,0  ", kComma, X(50), "blanks around"},
      {",", kComma, X(0), "a lone separator reads as 0"},
      {"5,", kComma, X(5), "separator without fraction digits"},
      {",25", kComma, X(kQuarter), "separator without integer digits"},
      {"+7", kComma, X(7), "explicit plus"},
      {"-,5", kComma, X(kMinusAHalf), "minus and a lone fraction"},
      {"5E", kComma, X(5), "exponent letter without digits is exponent 0"},
      {"5e-", kComma, X(5), "signed exponent without digits"},
      {"1,5e2", kComma, X(150), "fraction digits count against the exponent"},
      {"15E-1", kComma, X(kOneAndAHalf), "negative exponent divides"},
      {"0,1", kComma, X(kOneTenth), "one division by an exact power"},
      {"1E-50", kComma, X(kOneE50th), "one division by the rounded power"},
      {"18446744073709551616", kComma, X(kTwoToThe64), "the first integer past 64 bits"},
      {"1E0000000000003", kComma, X(1000), "leading exponent zeros stay below 500"},
      {"1E0500", kComma, X(kOneE500), "the exponent may reach 500"},
      {"1E4932", kComma, X(kOneE4932), "largest power of ten in range"},
      {"1E-4999", kComma, X(0), "underflow is no failure"},
      {"50.5", kPoint, X(kFiftyAndAHalf), "full stop as separator"},
      {"50\u066B5", kArabic, X(kFiftyAndAHalf), "a separator outside ASCII"},
  };
  for (const Parsed& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\": " + c.why);
    const std::optional<Extended> v = ParseNumber(c.text, c.separator);
    // ASSERT ends the test here, so an empty result is never dereferenced.
    ASSERT_TRUE(v.has_value());
    ExpectSameBits(*v, c.value);
  }
}

TEST(ParseNumber, AccumulatesRoundingEachStep) {
  // Past 2^64 each "times ten plus digit" step rounds, so the result is that of
  // the running sum, which here differs from the correctly rounded decimal.
  // Correctly rounded, 123456789012345678901234567890 would end in ...f077.
  const std::optional<Extended> v = ParseNumber("123456789012345678901234567890", kComma);
  ASSERT_TRUE(v.has_value());
  // The exponent 0x405f is 0x3fff + 96, and the value, about 1.23e29, does lie between 2^96 (about
  // 7.9e28) and 2^97.
  ExpectSameBits(*v, X(Bits{0x405f, 0xc77487fb61b9f076ULL}));
}

TEST(ParseNumber, NegativeZeroKeepsItsSign) {
  const std::optional<Extended> v = ParseNumber("-0", kComma);
  ASSERT_TRUE(v.has_value());
  // IsZero and SignBit are checked separately because an equality test with zero cannot tell -0
  // from +0.
  EXPECT_TRUE(v->IsZero());
  EXPECT_TRUE(v->SignBit());
}

TEST(ParseNumber, RejectsEverythingElse) {
  const struct {
    std::string text;
    char32_t separator;
    const char* why;
  } cases[] = {
      {"50.0", kComma, "a point where the separator is a comma"},
      {"50,0", kPoint, "a comma where the separator is a point"},
      {"1 000", kComma, "digit grouping"},
      {"1,,0", kComma, "two separators"},
      {"1,0,0", kComma, "a second separator later"},
      {"", kComma, "empty"},
      {"   ", kComma, "blanks only"},
      {"+", kComma, "sign only"},
      {"-E5", kComma, "exponent without mantissa"},
      {"E5", kComma, "exponent without mantissa"},
      {"--5", kComma, "two signs"},
      {"- 5", kComma, "blank after the sign"},
      {"5 E2", kComma, "blank before the exponent"},
      {"5e--1", kComma, "two exponent signs"},
      {"\t5", kComma, "a tab is no blank"},
      {"5\u00A0", kComma, "a no-break space is no blank"},
      {"\u0665", kComma, "digits of another script"},
      {"0x10", kComma, "hexadecimal"},
      {"inf", kComma, "no names of values"},
      {"5\0"s, kComma, "an embedded NUL"},
      {"1E5000", kComma, "a digit after the exponent reached 500"},
      {"1E-5000", kComma, "the same for a negative exponent"},
      {"1E4933", kComma, "overflow of the value"},
      {"1E4999", kComma, "overflow of the power"},
      {"0E4999", kComma, "zero times an infinite power is an invalid operation"},
      {std::string(5000, '9'), kComma, "the accumulated integer overflows"},
      {"5\xD9", kArabic, "half of a two-byte separator"},
  };
  for (const auto& c : cases) {
    // Only the first 20 characters go into the trace, so the 5000-digit case does not flood the
    // output.
    SCOPED_TRACE("\"" + c.text.substr(0, 20) + "\": " + c.why);
    EXPECT_EQ(ParseNumber(c.text, c.separator), std::nullopt);
  }
}

TEST(NarrowToSingle, FailsOnlyAboveTheLargestFloat) {
  const Extended max = Extended::FromFloat(FLT_MAX);
  EXPECT_EQ(NarrowToSingle(max), FLT_MAX);
  EXPECT_EQ(NarrowToSingle(-max), -FLT_MAX);
  // The limit is checked on the value before rounding: this value is one significand bit above
  // FLT_MAX's 0x407e, 0xffffff0000000000, and it still fails.
  EXPECT_EQ(NarrowToSingle(X(Bits{0x407e, 0xffffff0000000001ULL})), std::nullopt)
      << "the next value above, though it would round down to the largest float";
  EXPECT_EQ(NarrowToSingle(X(Bits{0x4080, 0xbc143fa4e250eb31ULL})), std::nullopt) << "1e39";
  EXPECT_EQ(NarrowToSingle(-X(kOneE500)), std::nullopt);
  // A value far below the smallest float gives zero, not a failure.
  EXPECT_EQ(NarrowToSingle(X(kOneE50th)), 0.0f);
  EXPECT_EQ(NarrowToSingle(X(Bits{0x3f7a, 0x8b61313bbabce2c6ULL})), 0x1.16c2p-133f) << "1e-40: subnormal, no failure";
  // Bit 39 of this significand stands for 2^-24, exactly half of the float step of 2^-23 above 1,
  // so the tie goes to the even neighbour, 1.
  EXPECT_EQ(NarrowToSingle(X(Bits{0x3fff, 0x8000008000000000ULL})), 1.0f) << "1 + 2^-24: tie to even (down)";
  // Bits 40 and 39 give 1 + 3 * 2^-24, halfway between 1 + 2^-23 and 1 + 2^-22, and here the even
  // neighbour is the larger one.
  EXPECT_EQ(NarrowToSingle(X(Bits{0x3fff, 0x8000018000000000ULL})), 1.0f + 0x1p-22f) << "1 + 3 * 2^-24: tie to even (up)";
  EXPECT_EQ(NarrowToSingle(-X(Bits{0x7fff, 0x8000000000000000ULL})), std::nullopt) << "an infinity";
  const std::optional<float> nan = NarrowToSingle(X(Bits{0x7fff, 0xc000000000000000ULL}));
  ASSERT_TRUE(nan.has_value()) << "a NaN is no larger than the largest float";
  EXPECT_TRUE(std::isnan(*nan));
  const std::optional<float> negativeZero = NarrowToSingle(-X(0));
  ASSERT_TRUE(negativeZero.has_value());
  EXPECT_TRUE(std::signbit(*negativeZero));
}

TEST(NarrowToSingle, ChainedWithParseNumber) {
  // Each of these texts parses, so the optional is dereferenced directly, and 1E39 fails only in
  // the narrowing.
  EXPECT_EQ(NarrowToSingle(*ParseNumber("1E39", kComma)), std::nullopt);
  EXPECT_EQ(NarrowToSingle(*ParseNumber("1E500", kComma)), std::nullopt);
  EXPECT_EQ(NarrowToSingle(*ParseNumber("1E-50", kComma)), 0.0f);
  EXPECT_EQ(NarrowToSingle(*ParseNumber("50,0", kComma)), 50.0f);
}

struct Formatted {
  float value;
  char32_t separator;
  std::string text;
  const char* why;
};

// The expected texts show the rounding at the fifth decimal. 0.03125 is exactly 1/32, so its fifth
// digit 5 is a true tie, which goes up to 0,0313 where round-half-to-even would give 0,0312.
TEST(FormatResult, FourDecimalsHalvesAwayFromZero) {
  // The cases near 5e-5 and 1e-4 depend on which float lies nearest the decimal, not on the
  // decimal itself, so each is written as the literal or as a nextafter neighbour.
  const Formatted cases[] = {
      {0.0f, kComma, "0,0000", "zero"},
      {119.4f, kComma, "119,4000", "trailing zeros are written"},
      {0.03125f, kComma, "0,0313", "an exact binary half rounds up, not to even"},
      {-0.03125f, kComma, "-0,0313", "and away from zero when negative"},
      {0.09375f, kComma, "0,0938", "another exact half"},
      {2.71875f, kPoint, "2.7188", "full stop separator"},
      {0x1.fffep-1f, kComma, "1,0000", "1 - 2^-15 carries into the integer part"},
      {99.99998f, kComma, "100,0000", "carry adds a digit"},
      {5e-5f, kComma, "0,0000", "the float nearest 5e-5 lies just below the half"},
      {123456.79f, kComma, "123456,7891", "the float is 123456.7890625"},
      {16777216.0f, kComma, "16777216,0000", "no digit grouping"},
      // From 1e18 on the 18 significant digits end inside the integer part, so
      // their rounding shows (never a tie: such floats are multiples of 2^36).
      {std::bit_cast<float>(0x5F0ACF79U), kComma, "10002346338320121900,0000",
       "10002346338320121856: a 5 after the 18th digit and a 6 after it round up"},
      {std::bit_cast<float>(0x60D40AFDU), kComma, "122234422897997251000,0000",
       "122234422897997250560: a 5 after the 18th digit, then 6 and 0, round up"},
      {0x1p64f, kComma, "18446744073709551600,0000", "2^64: past 64 bits, a 1 after the 18th digit rounds down"},
      {FLT_MAX, kComma, "340282346638528860000000000000000000000,0000", "the largest float: an 8 rounds up"},
      {std::nextafter(5e-5f, 1.0f), kComma, "0,0001", "the first float above 5e-5 rounds up"},
      {std::nextafter(1e-4f, 0.0f), kComma, "0,0001", "just below 1e-4"},
      {1e-4f, kComma, "0,0001", "the float nearest 1e-4 lies above it"},
      {std::nextafter(1e10f, 0.0f), kComma, "9999998976,0000", "the float below 1e10"},
      {1e10f, kComma, "10000000000,0000", "1e10"},
      {-0x1.fffffep-2f, kComma, "-0,5000", "a fraction of 24 bits rounds up to one half"},
      {-130.0f, kComma, "-130,0000", "negative"},
      {0.5f, kArabic, "0\u066B5000", "a separator outside ASCII"},
  };
  for (const Formatted& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(FormatResult(c.value, c.separator), c.text);
  }
}

// A negative value that rounds to zero keeps its minus sign only from 1e-5 on.
TEST(FormatResult, SignOfResultsThatRoundToZero) {
  // The minus sign follows the value, not the sign bit: -0.0f and the smallest subnormal both
  // print without a sign, while -2e-5 prints as -0,0000 although it rounds to the same digits.
  const Formatted cases[] = {
      {-2e-5f, kComma, "-0,0000", "between -5e-5 and -1e-5"},
      {-4.9e-5f, kComma, "-0,0000", "just above -5e-5"},
      {std::nextafter(-1e-5f, -1.0f), kComma, "-0,0000", "first float below -1e-5"},
      {-1e-5f, kComma, "0,0000", "the float nearest -1e-5 is smaller in magnitude"},
      {-1e-30f, kComma, "0,0000", "tiny negative"},
      {-0.0f, kComma, "0,0000", "negative zero"},
      {-std::numeric_limits<float>::denorm_min(), kComma, "0,0000", "smallest subnormal"},
  };
  for (const Formatted& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(FormatResult(c.value, c.separator), c.text);
  }
}

}  // namespace
}  // namespace ohmvist
