#include "ui/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

namespace ohmvist {
namespace {

using namespace std::string_literals;

constexpr char32_t kComma = U',';
constexpr char32_t kPoint = U'.';
constexpr char32_t kArabic = U'\u066B';

struct Parsed {
  std::string text;
  char32_t separator;
  long double value;
  const char* why;
};

TEST(ParseNumber, AcceptsTheGrammarAndBuildsTheValue) {
  const Parsed cases[] = {
      {"50,0", kComma, 50.0L, "the default input"},
      {"  50,0  ", kComma, 50.0L, "blanks around"},
      {",", kComma, 0.0L, "a lone separator reads as 0"},
      {"5,", kComma, 5.0L, "separator without fraction digits"},
      {",25", kComma, 0.25L, "separator without integer digits"},
      {"+7", kComma, 7.0L, "explicit plus"},
      {"-,5", kComma, -0.5L, "minus and a lone fraction"},
      {"5E", kComma, 5.0L, "exponent letter without digits is exponent 0"},
      {"5e-", kComma, 5.0L, "signed exponent without digits"},
      {"1,5e2", kComma, 150.0L, "fraction digits count against the exponent"},
      {"15E-1", kComma, 1.5L, "negative exponent divides"},
      {"0,1", kComma, 1.0L / 10.0L, "one division by an exact power"},
      {"1E-50", kComma, 1.0L / 1e50L, "one division by the rounded power"},
      {"1E0000000000003", kComma, 1000.0L, "leading exponent zeros stay below 500"},
      {"1E0500", kComma, 1e500L, "the exponent may reach 500"},
      {"1E4932", kComma, 1e4932L, "largest power of ten in range"},
      {"1E-4999", kComma, 0.0L, "underflow is no failure"},
      {"50.5", kPoint, 50.5L, "full stop as separator"},
      {"50\u066B5", kArabic, 50.5L, "a separator outside ASCII"},
  };
  for (const Parsed& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\": " + c.why);
    const std::optional<long double> v = ParseNumber(c.text, c.separator);
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(*v, c.value);
  }
}

TEST(ParseNumber, AccumulatesRoundingEachStep) {
  // Past 2^64 each "times ten plus digit" step rounds, so the result is that of
  // the running sum, which here differs from the correctly rounded decimal.
  const std::string digits = "123456789012345678901234567890";
  long double expected = 0.0L;
  for (char d : digits) {
    expected = expected * 10.0L;
    expected = expected + static_cast<long double>(d - '0');
  }
  ASSERT_NE(expected, 123456789012345678901234567890.0L);
  EXPECT_EQ(ParseNumber(digits, kComma), expected);
}

TEST(ParseNumber, NegativeZeroKeepsItsSign) {
  const std::optional<long double> v = ParseNumber("-0", kComma);
  ASSERT_TRUE(v.has_value());
  EXPECT_EQ(*v, 0.0L);
  EXPECT_TRUE(std::signbit(*v));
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
    SCOPED_TRACE("\"" + c.text.substr(0, 20) + "\": " + c.why);
    EXPECT_EQ(ParseNumber(c.text, c.separator), std::nullopt);
  }
}

TEST(NarrowToSingle, FailsOnlyAboveTheLargestFloat) {
  const long double max = FLT_MAX;
  EXPECT_EQ(NarrowToSingle(max), FLT_MAX);
  EXPECT_EQ(NarrowToSingle(-max), -FLT_MAX);
  EXPECT_EQ(NarrowToSingle(std::nextafter(max, 1e4000L)), std::nullopt);
  EXPECT_EQ(NarrowToSingle(1e39L), std::nullopt);
  EXPECT_EQ(NarrowToSingle(-1e500L), std::nullopt);
  EXPECT_EQ(NarrowToSingle(1e-50L), 0.0f);
  EXPECT_EQ(NarrowToSingle(1e-40L), static_cast<float>(1e-40L)) << "subnormal, no failure";
  EXPECT_EQ(NarrowToSingle(1.0L + 0x1p-24L), 1.0f) << "tie to even (down)";
  EXPECT_EQ(NarrowToSingle(1.0L + 0x3p-24L), 1.0f + 0x1p-22f) << "tie to even (up)";
  const std::optional<float> negativeZero = NarrowToSingle(-0.0L);
  ASSERT_TRUE(negativeZero.has_value());
  EXPECT_TRUE(std::signbit(*negativeZero));
}

TEST(NarrowToSingle, ChainedWithParseNumber) {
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

TEST(FormatResult, FourDecimalsHalvesAwayFromZero) {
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
