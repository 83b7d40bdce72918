// The exact integers, the one rounding of a fraction, and the exact
// least-squares fit of a platinum curve: points taken exactly from known
// coefficients give those coefficients back exactly, and overdetermined
// sets give the solution worked out by hand.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/big_integer.h"
#include "core/platinum_fit.h"

namespace ohmvist {
namespace {

BigInteger Big(const char* digits) {
  const std::string_view text(digits);
  const BigInteger magnitude = BigInteger::FromDigits(text.starts_with('-') ? text.substr(1) : text);
  return text.starts_with('-') ? -magnitude : magnitude;
}

TEST(BigInteger, ArithmeticAgainstKnownValues) {
  const BigInteger two100 = BigInteger(1LL << 50) * BigInteger(1LL << 50);
  EXPECT_EQ(two100.ToString(), "1267650600228229401496703205376");
  EXPECT_EQ(two100.BitLength(), 101u);
  EXPECT_EQ((two100 * two100).ToString(), "1606938044258990275541962092341162602522202993782792835301376");
  EXPECT_EQ((BigInteger(5) - two100).ToString(), "-1267650600228229401496703205371");
  EXPECT_EQ((-two100 + two100).Sign(), 0);
  EXPECT_EQ(BigInteger::PowerOfTen(40) + BigInteger(7), Big("10000000000000000000000000000000000000007"));
  EXPECT_EQ(BigInteger(INT64_MIN).ToString(), "-9223372036854775808");
  EXPECT_LT(Big("-20000000000000000000000"), Big("-10000000000000000000000"));
  EXPECT_GT(Big("10000000000000000000001"), Big("10000000000000000000000"));

  struct Row {
    const char* dividend;
    const char* divisor;
    const char* quotient;
    const char* remainder;
  };
  const Row rows[] = {
      {"1606938044258990275541962092341162602522202993782792835301376", "3",
       "535646014752996758513987364113720867507400997927597611767125", "1"},
      {"-7", "2", "-3", "-1"},  // towards zero, the remainder with the dividend's sign
      {"7", "-2", "-3", "1"},
      {"5", "1267650600228229401496703205376", "0", "5"},
      {"1267650600228229401496703205376", "1267650600228229401496703205376", "1", "0"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.dividend) + " / " + row.divisor);
    const BigInteger::Division d = BigInteger::Divide(Big(row.dividend), Big(row.divisor));
    EXPECT_EQ(d.quotient.ToString(), row.quotient);
    EXPECT_EQ(d.remainder.ToString(), row.remainder);
  }
}

TEST(RoundToSignificant, TwelveDigitsHalvesAwayFromZero) {
  struct Row {
    BigInteger numerator;
    BigInteger denominator;
    bool negative;
    std::uint64_t digits;
    int exponent;
    const char* why;
  };
  const Row rows[] = {
      {1, 3, false, 333333333333, -12, "below one"},
      {2, 3, false, 666666666667, -12, "rounds up"},
      {Big("1000000000005"), 10, false, 100000000001, 0, "an exact half rounds away from zero"},
      {Big("-1000000000005"), 10, true, 100000000001, 0, "so does a negative one"},
      {Big("10000000000049999"), 10000, false, 100000000000, 1, "just below a half"},
      {Big("9999999999995"), Big("10000000000000"), false, 100000000000, -11, "carries into a new digit"},
      {Big("1267650600228229401496703205376"), Big("12157665459056928801"), false, 104267600099, 0,
       "2^100 / 3^40"},
      {-1, Big("7000000000000000000000000000000"), true, 142857142857, -42, "a tiny negative quotient"},
      {7, -1, true, 700000000000, -11, "a negative denominator"},
      {0, 5, false, 0, 0, "zero"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    const RoundedDecimal r = RoundToSignificant(row.numerator, row.denominator, 12);
    EXPECT_EQ(r.negative, row.negative);
    EXPECT_EQ(r.digits, row.digits);
    EXPECT_EQ(r.exponent, row.exponent);
  }
  EXPECT_THROW(RoundToSignificant(1, 0, 12), std::domain_error);  // rather than no end
  EXPECT_THROW(RoundToSignificant(0, 0, 12), std::domain_error);
  EXPECT_THROW(RoundToDecimals(0, 0, 3), std::domain_error);
  EXPECT_EQ(RoundToDecimals(-2, 3, 3).ToString(), "-667");
  EXPECT_EQ(RoundToDecimals(1, 2000, 3).ToString(), "1");      // 0.0005 away from zero
  EXPECT_EQ(RoundToDecimals(-1, 2001, 3).ToString(), "0");     // just below a half
  EXPECT_EQ(RoundToDecimals(Big("-1267650600228229401496703205376"), 1, 0).ToString(),
            "-1267650600228229401496703205376");
}

// significand * 10^exponent, its digits as they come: the fit takes trailing
// zeros as well as ReadDecimal's trimmed digits.
ExactNumber Exact(const BigInteger& significand, int exponent) {
  return {significand.Sign() < 0, significand.Abs().ToString(), exponent};
}

// "-12.5" as digits and a power of ten.
ExactNumber D(std::int64_t significand, int exponent = 0) { return Exact(significand, exponent); }

bool Equal(const Fraction& x, const BigInteger& numerator, const BigInteger& denominator) {
  return x.numerator * denominator == numerator * x.denominator;
}

// R0 (1 + A t + B t^2 [+ C (t - 100) t^3]) at a whole t, exactly, for
// coefficients given as integers over powers of ten.
ExactNumber Curve(int r0, std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t t) {
  // A = a e-7, B = b e-10, C = c e-15: scale everything by 10^15.
  BigInteger w = BigInteger::PowerOfTen(15) + BigInteger(a) * BigInteger::PowerOfTen(8) * BigInteger(t) +
                 BigInteger(b) * BigInteger::PowerOfTen(5) * BigInteger(t) * BigInteger(t);
  if (t < 0) w += BigInteger(c) * BigInteger(t - 100) * BigInteger(t) * BigInteger(t) * BigInteger(t);
  return Exact(BigInteger(r0) * w, -15);
}

TEST(FitPlatinum, PointsOnAKnownCurveGiveItsCoefficientsExactly) {
  struct Row {
    int r0;
    std::int64_t a, b, c;  // e-7, e-10, e-15
    std::vector<std::int64_t> celsius;
    const char* why;
  };
  const Row rows[] = {
      {100, 39083, -5775, -4183, {-200, -100, -50, 0, 100, 200, 400, 850}, "Pt100 across its range"},
      {1000, 39083, -5775, -4183, {-1, -2, -3, 7}, "four points, just enough for C"},
      {50, 39690, -5841, 0, {0, 100, 850}, "three points at 0 degC and up: no C"},
      {100, 38500, -6000, -4000, {850, -190, 20, 300, -40, 120}, "another sensor, points in any order"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    std::vector<CalibrationPoint> points;
    bool below = false;
    for (const std::int64_t t : row.celsius) {
      points.push_back({D(t), Curve(row.r0, row.a, row.b, row.c, t)});
      below = below || t < 0;
    }
    const PlatinumFit fit = FitPlatinum(points);
    ASSERT_EQ(fit.status, PlatinumFit::Status::kFitted);
    EXPECT_EQ(fit.withC, below);
    EXPECT_TRUE(Equal(fit.r0, row.r0, 1));
    EXPECT_TRUE(Equal(fit.a, row.a, BigInteger::PowerOfTen(7)));
    EXPECT_TRUE(Equal(fit.b, row.b, BigInteger::PowerOfTen(10)));
    EXPECT_TRUE(Equal(fit.c, below ? row.c : 0, BigInteger::PowerOfTen(15)));
    for (const CalibrationPoint& p : points) {
      const PointCheck check = Check(fit, p);
      EXPECT_TRUE(check.residualMillikelvin.numerator.IsZero());
      const BigInteger digits = BigInteger::FromDigits(p.ohms.digits);
      EXPECT_TRUE(p.ohms.exponent >= 0 ? Equal(check.ohms, digits * BigInteger::PowerOfTen(p.ohms.exponent), 1)
                                       : Equal(check.ohms, digits, BigInteger::PowerOfTen(-p.ohms.exponent)));
    }
  }
}

// Four points at equal steps: the residuals of 100.5 + 0.405 t - 0.00025 t^2
// are -0.5, 1.5, -1.5 and 0.5 ohm, which sum to zero and are orthogonal to
// t and to t^2 (0 + 150 - 300 + 150 and 0 + 15000 - 60000 + 45000), so
// that curve is the least-squares one: R0 = 201/2, A = 27/6700,
// B = -1/402000.
TEST(FitPlatinum, OverdeterminedSetsGiveTheLeastSquaresSolution) {
  const std::vector<CalibrationPoint> quadratic = {
      {D(0), D(100)}, {D(100), D(140)}, {D(200), D(170)}, {D(300), D(200)}};
  PlatinumFit fit = FitPlatinum(quadratic);
  ASSERT_EQ(fit.status, PlatinumFit::Status::kFitted);
  EXPECT_FALSE(fit.withC);
  EXPECT_TRUE(Equal(fit.r0, 201, 2));
  EXPECT_TRUE(Equal(fit.a, 27, 6700));
  EXPECT_TRUE(Equal(fit.b, -1, 402000));
  const std::int64_t residualOhms[] = {-1, 3, -3, 1};  // halves
  const std::int64_t slopes[] = {81, 71, 61, 51};      // 0.405 - 0.0005 t, in 1/200 ohm per degC
  for (std::size_t i = 0; i < quadratic.size(); ++i) {
    SCOPED_TRACE(i);
    const PointCheck check = Check(fit, quadratic[i]);
    EXPECT_TRUE(Equal(check.slope, slopes[i], 200));
    EXPECT_TRUE(Equal(check.residualMillikelvin, 1000 * 100 * residualOhms[i], slopes[i]));
  }

  // With C: a set of five whose solution exact rational elimination gives
  // as R0 = 33451/334, A = 3346/836275, B = -1/760250,
  // C = 13/209068750000; the temperatures written with decimals.
  const std::vector<CalibrationPoint> withC = {
      {D(-1000, -1), D(60)}, {D(-50), D(80)}, {D(0), D(100)}, {D(1000, -1), D(139)}, {D(200), D(17500, -2)}};
  fit = FitPlatinum(withC);
  ASSERT_EQ(fit.status, PlatinumFit::Status::kFitted);
  EXPECT_TRUE(fit.withC);
  EXPECT_TRUE(Equal(fit.r0, 33451, 334));
  EXPECT_TRUE(Equal(fit.a, 3346, 836275));
  EXPECT_TRUE(Equal(fit.b, -1, 760250));
  EXPECT_TRUE(Equal(fit.c, 13, 209068750000));
}

TEST(FitPlatinum, RefusesWhatDeterminesNoSensor) {
  struct Row {
    std::vector<CalibrationPoint> points;
    PlatinumFit::Status status;
    std::size_t unknowns;
    const char* why;
  };
  using Status = PlatinumFit::Status;
  const Row rows[] = {
      {{{D(0), D(100)}, {D(100), D(139)}}, Status::kTooFewPoints, 3, "two points for three unknowns"},
      {{{D(-10), D(96)}, {D(0), D(100)}, {D(100), D(139)}}, Status::kTooFewPoints, 4,
       "a point below 0 degC asks for a fourth"},
      {{{D(0), D(100)}, {D(0), D(101)}, {D(100), D(139)}, {D(100), D(138)}}, Status::kUndetermined, 3,
       "two temperatures, each twice"},
      {{{D(100), D(100)}, {D(200), D(200)}, {D(300), D(300)}}, Status::kR0NotPositive, 3,
       "a line through the origin: R0 = 0"},
      {{{D(100), D(100)}, {D(200), D(250)}, {D(300), D(400)}}, Status::kR0NotPositive, 3, "R0 = -50"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    const PlatinumFit fit = FitPlatinum(row.points);
    EXPECT_EQ(fit.status, row.status);
    EXPECT_EQ(fit.unknowns, row.unknowns);
  }
}

}  // namespace
}  // namespace ohmvist
