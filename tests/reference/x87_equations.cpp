/*
 * Computes a sensor's equation conversions in long double as a reference. A Curve is built once
 * from a sensor's decimal coefficients, and EquationToTemperature and EquationToResistance check
 * the range and round its results to four decimals. Resistance is r0 plus t times a polynomial
 * P(t), with separate closed and iterated pieces of P on either side of split_. Temperature
 * inverts the closed piece by formula. On the iterated side it uses a per-slice cubic estimate
 * checked by one Newton step, falling back to a bracketed Newton and bisection search. The
 * constructor sets g_, the ohm limits and bracketEnd_ before BuildSlices, whose first estimate
 * calls Temperature while slices_ is still empty.
 */
#include "tests/reference/x87_equations.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ohmvist::x87 {
namespace {

// digits * 10^exponent: the digits exactly (64 bits hold any int64), the
// power exactly up to 10^27, one rounding for the product or quotient.
long double Value(Decimal d) {
  long double power = 1.0L;
  // A negative exponent divides by 10^-exponent rather than multiplying: digits 385 with exponent
  // -2 become 385 / 100.
  for (int i = 0; i < (d.exponent < 0 ? -d.exponent : d.exponent); ++i) power *= 10.0L;
  const auto digits = static_cast<long double>(d.digits);
  return d.exponent < 0 ? digits / power : digits * power;
}

// Nested evaluation of c[0] + c[1]·t + … to the given degree; any degree above 2 uses all four
// entries.
long double Horner(const std::array<long double, 4>& c, int degree, long double t) {
  switch (degree) {
    case 0:
      return c[0];
    case 1:
      return c[0] + c[1] * t;
    case 2:
      return c[0] + t * (c[1] + c[2] * t);
    default:
      return c[0] + t * (c[1] + t * (c[2] + c[3] * t));
  }
}

// Stands for an F value not computed at the open end of Iterated's bracket.
constexpr long double kInfinity = std::numeric_limits<long double>::infinity();

// The result nudged 2^-43 away from zero, then to four decimals.
FourDecimals RoundResult(long double x) {
  // copysign keeps the nudge on x's side, so +0 gets +2^-43 and -0 gets -2^-43.
  const long double nudged = x + std::copysign(0x1p-43L, x);
  const bool negative = std::signbit(nudged);
  // Adding 0.5 and truncating rounds halves up in magnitude: 2.5 gives 25000.5, truncated to
  // 25000.
  const long double scaled = std::fabs(nudged) * 10000.0L + 0.5L;
  // NaN, infinity and magnitudes too large for the int64 conversion fail this test and come back
  // as all-ones digits.
  if (!(scaled < 0x1p62L)) return {negative, ~std::uint64_t{0}};
  return {negative, static_cast<std::uint64_t>(static_cast<std::int64_t>(scaled))};
}

}  // namespace

// p holds P's coefficients and s the derivative of t·P(t), s[i] = (i+1)·p[i]: {ra, rb} gives
// degree 1 and s = {ra, 2·rb}.
Curve::Piece Curve::PieceOf(std::initializer_list<long double> p) {
  Piece c;
  c.degree = static_cast<int>(p.size()) - 1;
  int i = 0;
  for (const long double value : p) {
    c.p[static_cast<std::size_t>(i)] = value;
    c.s[static_cast<std::size_t>(i)] = static_cast<long double>(i + 1) * value;
    ++i;
  }
  return c;
}

Curve::Curve(const Sensor& sensor) : low_(sensor.family->lowCelsius), high_(sensor.family->highCelsius) {
  r0_ = Value(sensor.r0);
  const long double ra = r0_ * Value(sensor.a);
  const long double rb = r0_ * Value(sensor.b);
  const long double rc = r0_ * Value(sensor.c);
  switch (sensor.family->form) {
    case Form::kPlatinum:
      closed_ = PieceOf({ra, rb});
      // Since Resistance is r0 + t·P(t), this piece adds rc·t^4 − 100·rc·t^3 to the closed
      // quadratic.
      iterated_ = PieceOf({ra, rb, -100.0L * rc, rc});
      break;
    case Form::kCopper:
      closed_ = PieceOf({ra});
      iterated_ = PieceOf({ra + 6.7L * rb, rb, rc});
      break;
    case Form::kNickel:
      closed_ = PieceOf({ra, rb});
      iterated_ = PieceOf({ra, rb - 100.0L * rc, rc});
      // Only this case sets split_ and iteratedBelow_ here, putting the iterated piece above 100.
      split_ = 100.0L;
      iteratedBelow_ = false;
      break;
    case Form::kLinear:
      closed_ = PieceOf({ra});
      iterated_ = closed_;
      linear_ = true;
      break;
  }
  const Piece& it = iterated_;
  const long double ga = it.degree >= 1 ? it.p[1] / it.p[0] : 0.0L;
  const long double gb = it.degree >= 2 ? it.p[2] / it.p[0] : 0.0L;
  const long double gc = it.degree >= 3 ? it.p[3] / it.p[0] : 0.0L;
  // Series reversion of d = p0·t + p1·t² + p2·t³ + p3·t⁴ in u = d / p0, used for Iterated's first
  // guess below the split.
  g_ = {-ga, 2.0L * ga * ga - gb, 5.0L * ga * gb - 5.0L * ga * ga * ga - gc};
  // These feed the closed root 2d / (p0 + sqrt(p0² + 4·p1·d)) of p1·t² + p0·t = d.
  p0Squared_ = ra * ra;
  fourP1_ = closed_.degree >= 1 ? 4.0L * rb : 0.0L;
  splitOhms_ = Resistance(split_);
  lowOhms_ = Resistance(low_);
  highOhms_ = Resistance(high_);
  // The bracket reaches 60 degrees past the range end only if t·P(t) keeps rising there: high_ 180
  // gives bracketEnd_ 240 or 180.
  const int beyond = iteratedBelow_ ? low_ - 60 : high_ + 60;
  const int end = iteratedBelow_ ? low_ : high_;
  const bool risesBeyond =
      iteratedBelow_ ? RisesOver(iterated_, beyond, split_) : RisesOver(iterated_, split_, beyond);
  bracketEnd_ = risesBeyond ? beyond : end;
  if (!linear_) BuildSlices();
}

bool Curve::RisesOver(const Piece& piece, long double from, long double to) {
  std::vector<long double> points = {from, to};
  const auto& s = piece.s;
  // s' = s1 + 2·s2·t + 3·s3·t² vanishes where s can have an interior minimum. So s positive there
  // and at both ends means t·P(t) rises throughout.
  if (piece.degree >= 3 && s[3] != 0) {
    const long double qa = 3.0L * s[3];
    const long double qb = 2.0L * s[2];
    const long double discriminant = qb * qb - 4.0L * qa * s[1];
    if (!(discriminant < 0)) {
      const long double root = std::sqrt(discriminant);
      points.push_back((-qb + root) / (2.0L * qa));
      points.push_back((-qb - root) / (2.0L * qa));
    }
  } else if (piece.degree >= 2 && s[2] != 0) {
    points.push_back(-s[1] / (2.0L * s[2]));
  }
  for (const long double t : points) {
    if (std::isnan(t) || t < from || to < t) continue;
    if (!(0 < Horner(piece.s, piece.degree, t))) return false;
  }
  return true;
}

// The product's slices (see Curve::BuildSlices in core/equations.cpp): |d|
// cut into 128 to 256 slices a power of two wide, each with the cubic of the
// inverse at a point of the curve near its middle and the bound on the first
// Newton step that keeps it.
void Curve::BuildSlices() {
  const long double from = std::fabs((iteratedBelow_ ? lowOhms_ : splitOhms_) - r0_);
  const long double to = std::fabs((iteratedBelow_ ? splitOhms_ : highOhms_) - r0_);
  // A power of two that splits the span into 128 to 256 widths: a 300-ohm span has ilogb 8, giving
  // width 2 and about 150 slices.
  const long double width = std::ldexp(1.0L, std::ilogb(std::fabs(to - from)) - 7);
  inverseWidth_ = 1.0L / width;
  slicesNegative_ = iteratedBelow_;
  firstSlice_ = static_cast<std::uint64_t>(std::min(from, to) * inverseWidth_);
  const auto lastSlice = static_cast<std::uint64_t>(std::max(from, to) * inverseWidth_);
  auto middle = [&](std::uint64_t j) {
    const long double m = (static_cast<long double>(j) + 0.5L) * width;
    return slicesNegative_ ? -m : m;
  };
  const Piece& c = iterated_;
  std::vector<Slice> slices;
  // Only the first slice's t is solved; later ones are extrapolated from the previous slice's
  // cubic.
  long double t = Temperature(r0_ + middle(firstSlice_));
  for (std::uint64_t j = firstSlice_; j <= lastSlice; ++j) {
    if (j > firstSlice_) {
      const Slice& last = slices.back();
      const long double y = middle(j) - last.d;
      t = last.t + y * (last.b1 + y * (last.b2 + y * last.b3));
    }
    // a1, a2, a3 are F', F''/2 and F'''/6 of F(t) = t·P(t), and b1, b2, b3 the inverse's Taylor
    // coefficients in y = d − slice.d.
    const long double a1 = Horner(c.s, c.degree, t);
    const long double a2 = c.p[1] + t * (3.0L * c.p[2] + t * 6.0L * c.p[3]);
    const long double a3 = c.p[2] + 4.0L * c.p[3] * t;
    const long double b1 = 1.0L / a1;
    const long double b1Cubed = b1 * b1 * b1;
    const long double b2 = -a2 * b1Cubed;
    const long double b3 = (2.0L * a2 * a2 - a1 * a3) * b1Cubed * b1 * b1;
    const long double threeB3 = 3.0L * b3;
    long double worst = 0;
    // At both slice edges, measures how far the estimated inverse slope times the true slope
    // strays from 1; a larger error gives a smaller oneStep.
    for (const long double y : {width * 0.5L, -(width * 0.5L)}) {
      const long double at = t + y * (b1 + y * (b2 + y * b3));
      worst = std::max(worst, std::fabs(Horner(c.s, c.degree, at) * (b1 + y * (b2 + b2 + y * threeB3)) - 1.0L));
    }
    const long double oneStep = worst == 0 ? 0x1p-30L : std::min(0x1p-30L, 0x1p-58L / worst);
    // The stored d is F at t, not the grid middle, so y is measured from a point on the curve.
    slices.push_back({t * Horner(c.p, c.degree, t), t, b1, b2, b3, b2 + b2, threeB3, oneStep});
  }
  slices_ = std::move(slices);
}

// The slice number is |d| over the width, truncated: a multiplication by a
// power of two and a conversion to an integer.
const Curve::Slice* Curve::SliceFor(long double d) const {
  if (slices_.empty() || std::signbit(d) != slicesNegative_) return nullptr;
  const long double multiples = std::fabs(d) * inverseWidth_;
  if (!(multiples < 0x1p62L)) return nullptr;
  // A d below the first slice wraps this unsigned subtraction to a huge index, which fails the
  // size test.
  const std::uint64_t index = static_cast<std::uint64_t>(static_cast<std::int64_t>(multiples)) - firstSlice_;
  return index < slices_.size() ? &slices_[static_cast<std::size_t>(index)] : nullptr;
}

long double Curve::Resistance(long double celsius) const {
  const bool iterated = !linear_ && (iteratedBelow_ ? celsius < split_ : !(celsius < split_));
  const Piece& c = iterated ? iterated_ : closed_;
  return r0_ + celsius * Horner(c.p, c.degree, celsius);
}

bool Curve::OnIteratedSide(long double ohms) const {
  return !linear_ && (iteratedBelow_ ? ohms < splitOhms_ : !(ohms < splitOhms_));
}

// Curve::RootBracket's iteration, ending with the end of the bracket where
// the computed F is smaller.
long double Curve::Iterated(long double ohms) const {
  const long double d = ohms - r0_;
  long double low = 0;
  long double high = 0;
  long double fLow = 0;
  long double fHigh = 0;
  if (iteratedBelow_) {
    low = bracketEnd_;
    high = split_;
    fLow = -kInfinity;
    fHigh = -d;
  } else {
    low = split_;
    high = bracketEnd_;
    fLow = splitOhms_ - ohms;
    fHigh = kInfinity;
    if (fLow == 0) return split_;
  }
  const Piece& c = iterated_;
  long double t = 0;
  long double inverseSlope = 0;
  long double moved = 1;
  // With a slice, the start and its inverse slope come from the cubic, and moved = 0 lets the
  // first step reuse that slope.
  if (const Slice* slice = SliceFor(d)) {
    const long double y = d - slice->d;
    t = slice->t + y * (slice->b1 + y * (slice->b2 + y * slice->b3));
    inverseSlope = slice->b1 + y * (slice->twoB2 + y * slice->threeB3);
    moved = 0;
  } else if (iteratedBelow_) {
    const long double u = d / c.p[0];
    t = u + u * u * (g_[0] + u * (g_[1] + u * g_[2]));
  } else {
    t = (d + d) / (c.p[0] + std::sqrt(c.p[0] * c.p[0] + (c.p[1] + c.p[1]) * (d + d)));
  }
  // A start not strictly inside the bracket becomes the midpoint, and moved = 1 forces a fresh
  // slope.
  if (!(low < t && t < high)) {
    t = low + (high - low) * 0.5L;
    moved = 1;
  }
  for (int step = 0; step < 400; ++step) {
    const long double f = t * Horner(c.p, c.degree, t) - d;
    if (f == 0) return t;
    if (f < 0) {
      low = t;
      fLow = f;
    } else {
      high = t;
      fHigh = f;
    }
    if (std::nextafter(low, kInfinity) == high) break;
    // Once moves drop below 2^-20 the earlier inverse slope is reused.
    if (!(std::fabs(moved) < 0x1p-20L)) inverseSlope = 1.0L / Horner(c.s, c.degree, t);
    long double next = t - f * inverseSlope;
    moved = next - t;
    // A step too small to change t moves it one unit in the last place toward the root; a step
    // leaving the bracket bisects instead.
    if (next == t) {
      next = std::nextafter(t, f < 0 ? kInfinity : -kInfinity);
    } else if (!(low < next && next < high)) {
      next = low + (high - low) * 0.5L;
    }
    t = next;
  }
  return std::fabs(fLow) <= std::fabs(fHigh) ? low : high;
}

long double Curve::Temperature(long double ohms) const {
  if (OnIteratedSide(ohms)) {
    const long double d = ohms - r0_;
    if (const Slice* slice = SliceFor(d)) {
      const long double y = d - slice->d;
      const long double start = slice->t + y * (slice->b1 + y * (slice->b2 + y * slice->b3));
      const long double step = (start * Horner(iterated_.p, iterated_.degree, start) - d) *
                               (slice->b1 + y * (slice->twoB2 + y * slice->threeB3));
      const long double t = start - step;
      const bool inside = iteratedBelow_ ? bracketEnd_ < t && t < split_ : split_ < t && t < bracketEnd_;
      // The estimate is kept only if its correction is below oneStep and strictly inside the
      // bracket; otherwise Iterated searches fully.
      if (std::fabs(step) < slice->oneStep && inside) return t;
    }
    return Iterated(ohms);
  }
  const long double d = ohms - r0_;
  if (closed_.degree == 0) return d / closed_.p[0];
  return (d + d) / (closed_.p[0] + std::sqrt(p0Squared_ + fourP1_ * d));
}

std::optional<FourDecimals> EquationToTemperature(const Curve& curve, long double ohms) {
  // Both ends are inclusive, and NaN fails the test.
  if (!(curve.lowOhms() <= ohms && ohms <= curve.highOhms())) return std::nullopt;
  return RoundResult(curve.Temperature(ohms));
}

std::optional<FourDecimals> EquationToResistance(const Curve& curve, long double celsius) {
  if (!(curve.lowCelsius() <= celsius && celsius <= curve.highCelsius())) return std::nullopt;
  return RoundResult(curve.Resistance(celsius));
}

}  // namespace ohmvist::x87
