#include "core/platinum_fit.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace ohmvist {
namespace {

using Matrix = std::array<std::array<BigInteger, 4>, 4>;

// The decimals a number is written with: the power of ten that makes it whole.
int Decimals(const ExactNumber& d) { return d.exponent < 0 ? -d.exponent : 0; }

// Its digits with its sign, as one integer.
BigInteger Significand(const ExactNumber& d) {
  const BigInteger magnitude = BigInteger::FromDigits(d.digits);
  return d.negative ? -magnitude : magnitude;
}

// d * 10^shift, for a shift that leaves a whole number.
BigInteger Whole(const ExactNumber& d, int shift) {
  const int e = d.exponent + shift;
  if (e >= 0) return Significand(d) * BigInteger::PowerOfTen(e);
  return BigInteger::Divide(Significand(d), BigInteger::PowerOfTen(-e)).quotient;
}

// The four functions the curve is a sum of, at T = t * scale, each times the
// power of `scale` that keeps it whole: 1, T, T^2, and below 0 degC
// (T - 100 scale) T^3. They are the platinum form of core/equations.h again,
// but as exact integers: the normal equations are built from them, and Check
// evaluates the solution with the same ones, since Curve computes in the
// extended format from coefficients of at most 18 digits, while the fit's are
// exact fractions and its printed figures the exact values rounded once.
std::array<BigInteger, 4> Terms(const BigInteger& t, const BigInteger& hundredScales) {
  std::array<BigInteger, 4> f{BigInteger(1), t, t * t, BigInteger()};
  if (t.Sign() < 0) f[3] = (t - hundredScales) * t * f[2];
  return f;
}

// Their derivatives by T.
std::array<BigInteger, 4> Slopes(const BigInteger& t, const BigInteger& hundredScales) {
  std::array<BigInteger, 4> f{BigInteger(), BigInteger(1), t + t, BigInteger()};
  if (t.Sign() < 0) f[3] = (BigInteger(4) * t - BigInteger(3) * hundredScales) * t * t;
  return f;
}

// The determinant of the rows from `row` on and the columns in `columns`:
// Laplace expansion along the first of those rows, which needs no division
// and is cheap for four rows.
BigInteger Expand(const Matrix& a, std::size_t row, std::vector<std::size_t>& columns) {
  if (columns.empty()) return BigInteger(1);
  BigInteger sum;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const std::size_t col = columns[i];
    if (a[row][col].IsZero()) continue;
    columns.erase(columns.begin() + static_cast<std::ptrdiff_t>(i));
    const BigInteger term = a[row][col] * Expand(a, row + 1, columns);
    columns.insert(columns.begin() + static_cast<std::ptrdiff_t>(i), col);
    sum = i % 2 == 0 ? sum + term : sum - term;
  }
  return sum;
}

// The determinant of the leading n-by-n block of `m`, its column `replaced`
// (when below n) taken from `column` instead: Cramer's rule.
BigInteger Determinant(Matrix a, std::size_t n, std::size_t replaced, const std::array<BigInteger, 4>& column) {
  if (replaced < n) {
    for (std::size_t row = 0; row < n; ++row) a[row][replaced] = column[row];
  }
  std::vector<std::size_t> columns(n);
  for (std::size_t i = 0; i < n; ++i) columns[i] = i;
  return Expand(a, 0, columns);
}

}  // namespace

PlatinumFit FitPlatinum(std::span<const CalibrationPoint> points) {
  PlatinumFit fit;
  int celsiusDecimals = 0;
  int ohmsDecimals = 0;
  for (const CalibrationPoint& p : points) {
    celsiusDecimals = std::max(celsiusDecimals, Decimals(p.celsius));
    ohmsDecimals = std::max(ohmsDecimals, Decimals(p.ohms));
    fit.withC = fit.withC || (p.celsius.negative && !p.celsius.digits.empty());
  }
  fit.unknowns = fit.withC ? 4 : 3;
  if (points.size() < fit.unknowns) {
    fit.status = PlatinumFit::Status::kTooFewPoints;
    return fit;
  }
  fit.celsiusDecimals = celsiusDecimals;
  fit.celsiusScale = BigInteger::PowerOfTen(celsiusDecimals);
  const BigInteger hundredScales = BigInteger(100) * fit.celsiusScale;

  // The normal equations M z = v of the scaled problem: Rr ~ sum z_k f_k(T).
  const std::size_t n = fit.unknowns;
  Matrix m;
  std::array<BigInteger, 4> v;
  for (const CalibrationPoint& p : points) {
    const std::array<BigInteger, 4> f = Terms(Whole(p.celsius, celsiusDecimals), hundredScales);
    const BigInteger ohms = Whole(p.ohms, ohmsDecimals);
    m[0][0] += BigInteger(1);
    for (std::size_t k = 1; k < n; ++k) m[0][k] += f[k];
    for (std::size_t j = 1; j < n; ++j) {
      for (std::size_t k = j; k < n; ++k) m[j][k] += f[j] * f[k];
    }
    for (std::size_t j = 0; j < n; ++j) v[j] += j == 0 ? ohms : f[j] * ohms;
  }
  for (std::size_t j = 1; j < n; ++j) {
    for (std::size_t k = 0; k < j; ++k) m[j][k] = m[k][j];
  }

  const BigInteger determinant = Determinant(m, n, n, v);
  if (determinant.IsZero()) {
    fit.status = PlatinumFit::Status::kUndetermined;
    return fit;
  }
  for (std::size_t k = 0; k < n; ++k) fit.numerators[k] = Determinant(m, n, k, v);
  fit.denominator = determinant * BigInteger::PowerOfTen(ohmsDecimals);

  // z_k = numerators[k] / determinant; R0 = z_0 / 10^ohmsDecimals, and
  // R0 A = z_1 scale / 10^ohmsDecimals, R0 B with scale^2, R0 C with scale^4.
  // The determinant of the normal equations is a Gram determinant, above
  // zero when it is not zero, so R0 has the sign of its numerator.
  const BigInteger& n0 = fit.numerators[0];
  if (n0.Sign() <= 0) {
    fit.status = PlatinumFit::Status::kR0NotPositive;
    return fit;
  }
  const BigInteger& s = fit.celsiusScale;
  fit.r0 = {n0, fit.denominator};
  fit.a = {fit.numerators[1] * s, n0};
  fit.b = {fit.numerators[2] * s * s, n0};
  fit.c = {fit.numerators[3] * s * s * s * s, n0};
  fit.status = PlatinumFit::Status::kFitted;
  return fit;
}

PointCheck Check(const PlatinumFit& fit, const CalibrationPoint& point) {
  const BigInteger& s = fit.celsiusScale;
  const BigInteger hundredScales = BigInteger(100) * s;
  const BigInteger t = Whole(point.celsius, fit.celsiusDecimals);
  const std::array<BigInteger, 4> f = Terms(t, hundredScales);
  const std::array<BigInteger, 4> df = Slopes(t, hundredScales);
  BigInteger ohms;
  BigInteger slope;
  for (std::size_t k = 0; k < 4; ++k) {
    ohms += fit.numerators[k] * f[k];
    slope += fit.numerators[k] * df[k];
  }
  slope *= s;  // dT/dt

  PointCheck check;
  check.ohms = {ohms, fit.denominator};
  check.slope = {slope, fit.denominator};
  // (R - ohms / denominator) / (slope / denominator), R = significand 10^e.
  const int e = point.ohms.exponent;
  const BigInteger measured = Significand(point.ohms) * fit.denominator;
  const BigInteger thousand(1000);
  if (e >= 0) {
    check.residualMillikelvin = {thousand * (measured * BigInteger::PowerOfTen(e) - ohms), slope};
  } else {
    const BigInteger unit = BigInteger::PowerOfTen(-e);
    check.residualMillikelvin = {thousand * (measured - ohms * unit), slope * unit};
  }
  return check;
}

}  // namespace ohmvist
