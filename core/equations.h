// The resistance-temperature equations of today's standards, for every family
// of sensors at any R0, and for an individual sensor's own R0 and
// coefficients.
//
// A family is one row of Families: its form, its exact decimal coefficients
// and its range in degC. A sensor is a family with an R0 (and, for a
// calibrated one, its own coefficients); R(t) = R0 W(t), t in degC:
//   platinum  W = 1 + A t + B t^2 from 0 degC up, + C (t - 100) t^3 below;
//   copper    W = 1 + A t from 0 degC up, + B t (t + 6.7) + C t^3 below;
//   nickel    W = 1 + A t + B t^2 below 100 degC, + C (t - 100) t^2 from 100 up;
//   linear    W = 1 + A t everywhere (the older copper curve of "53M").
// Both ends of the range in degC are inside it, and so are the resistances
// there, R0 W(low) and R0 W(high), which are exact decimals (R0 and the
// coefficients are) and are computed exactly; a typed resistance is compared
// with them exactly, as the decimal typed.
//
// Everything is computed in the extended format (core/extended.h), so every
// platform gives the same bits. Error bound, the contract the four-decimal
// results rest on (u = 2^-64, the format's unit roundoff), for R0 up to
// 10000 ohms (above that the bounds in ohms grow in proportion to R0) and
// for the families' coefficients (a sensor's own, near them, alike):
// - Every constant of a curve (R0 A, R0 B, ..., and for the square root
//   (R0 A)^2) is the exact decimal product rounded once; where the product
//   has more than 19 significant digits (a sensor's own values), it is
//   rounded in three steps, with a relative error below 3.1 u.
// - Resistance from temperature: a Horner scheme of at most four products and
//   four sums whose partial results stay below 5 R0 in size, so the computed
//   R is within 20 * 5 R0 * u = 5.4e-18 R0 (5.4e-14 ohm) of the exact R at
//   the same input.
// - Temperature from resistance on the side of the curve that is quadratic
//   or linear (from 0 degC up for platinum and copper, below 100 degC for
//   nickel, everywhere for the linear curve): t = d / (R0 A), or
//   t = 2 d / (R0 A + sqrt((R0 A)^2 + 4 R0 B d)), d = R - R0, where nothing
//   cancels by more than a factor of three; relative error < 20 u, so below
//   850 * 20 u < 1e-15 degC.
// - On the other side: Newton's method held inside a bracket that ends when
//   its two ends are neighbouring extended values and the computed
//   F(t) = R(t) - R has opposite signs at them. The computed F is within
//   5.4e-18 R0 of the exact one (as above), so the exact root lies within
//   that over the smallest slope on the side (0.0039 R0 per degC, at 0 degC)
//   of a bracket end one unit in the last place (< 3e-17 degC there) wide:
//   < 1.5e-15 degC. Inside the range one Newton step from a close start
//   usually gets there first; it is kept only where its own error stays
//   under the same 1.5e-15 degC (see Curve::Temperature).
// - The typed number itself is the parsed extended value, within 3 u
//   relative of the decimal typed; through the slopes (up to 0.0046 R0 per
//   degC) that moves the exact result by less than 1e-15 degC, or 1e-14 ohm.
// So the computed value is within 7e-14 of the exact value of the equation
// at the number typed, and rounding it to four decimals (exactly, in
// integers) gives the exact value's four-decimal rounding whenever that value
// lies more than 1e-12 from a half-way point: the margin is fourteenfold.
// Within 1e-12 of a half-way point either neighbour may come out; a value
// within 1.1e-13 below one is taken for the half and rounds away from zero,
// so that exact decimal halves (89.42415 ohms for "50M" at 184.225 degC)
// round as decimals do.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/conversions.h"
#include "core/extended.h"

namespace ohmvist {

// A decimal number digits * 10^exponent, exact.
struct Decimal {
  std::int64_t digits;
  int exponent;
};

// sign * digits * 10^exponent exactly, digits most significant first without
// leading or trailing zeros; no digits is zero.
struct ExactNumber {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

// The sign of x - y.
int Compare(const ExactNumber& x, const ExactNumber& y);

// The shortest plain text of `d` ("10.264177832", "-200", "0.0039083").
std::string DecimalText(Decimal d);

// The extended value nearest to `d`, as ParseNumber reads its text.
Extended ToExtended(Decimal d);

enum class Form {
  kPlatinum,  // 1 + A t + B t^2; below 0 degC + C (t - 100) t^3
  kCopper,    // 1 + A t; below 0 degC + B t (t + 6.7) + C t^3
  kNickel,    // 1 + A t + B t^2; from 100 degC + C (t - 100) t^2
  kLinear,    // 1 + A t everywhere
};

// One family of sensors: a form with a standard's coefficients and range.
struct Family {
  std::string_view symbol;      // "Pt", "П", "M", "Н"; the whole name for a fixed R0
  std::string_view otherSymbol;  // a spelling accepted as the same ("М" for "M"), or empty
  std::string_view standard;         // where the curve comes from, in English
  std::string_view standardRussian;  // the same in Russian
  Form form;
  Decimal a;
  Decimal b;  // zero for kLinear
  Decimal c;  // zero for kLinear
  int lowCelsius;
  int highCelsius;
  int fixedR0;                   // the one R0 of a family named in full ("53M"), or 0
  std::string_view nominalOhms;  // the R0 values GOST 6651-2009 gives ("10, 50, 100")
};

// Platinum alpha = 0.00385, platinum alpha = 0.00391, copper alpha = 0.00428,
// nickel alpha = 0.00617, and the older linear copper of "53M".
extern const std::array<Family, 5> Families;

// The smallest and largest R0 a family's name may carry ("Pt1" .. "Pt10000").
inline constexpr int kLowestNameR0 = 1;
inline constexpr int kHighestNameR0 = 10000;

// A sensor: a family, its R0 and its coefficients (the family's, or the ones
// of its calibration certificate).
struct Sensor {
  const Family* family;
  Decimal r0;
  Decimal a;
  Decimal b;
  Decimal c;
};

// The sensor a name stands for: the family's symbol with R0 in whole ohms
// from 1 to 10000, "Pt" in front ("Pt1000"), the others behind ("100П",
// "50M" or "50М", "100Н"); "53M" (or "53М") is the older linear copper. The
// family's own coefficients. nullopt for any other text.
std::optional<Sensor> SensorNamed(std::string_view name);

// One side of a curve, split at 0 degC (100 degC for nickel):
// R(t) = R0 + t P(t), P(t) = p[0] + p[1] t + p[2] t^2 + p[3] t^3 up to
// `degree`, and dR/dt = s[0] + s[1] t + ... with s[i] = (i + 1) p[i].
struct CurvePiece {
  int degree = 0;
  std::array<Extended, 4> p;
  std::array<Extended, 4> s;
};

// A sensor's curve, ready to evaluate: its constants are computed once, here.
// Copyable; cheap to use, not to build.
class Curve {
 public:
  explicit Curve(const Sensor& sensor);

  const Sensor& sensor() const { return sensor_; }

  // R(celsius) and dR/dt at `celsius` (ohms per degC), for any finite
  // temperature, inside the range or not.
  Extended Resistance(Extended celsius) const;
  Extended Slope(Extended celsius) const;

  // The temperature at which the curve shows `ohms`: the closed form on the
  // quadratic or linear side; on the other, one Newton step from the inverse's
  // cubic where that is close enough, else Newton's method in a bracket (see
  // RootBracket). `ohms` must lie on the curve where it rises: inside the
  // range always; for the families' own coefficients also up to 60 degC
  // beyond the range's end on the iterated side.
  Extended Temperature(Extended ohms) const;

  // The bracket the iteration ends with, for `ohms` on the iterated side (below
  // R0 for platinum and copper, from R(100 degC) up for nickel): `low` and
  // `high` are neighbouring extended values (or one value where F is zero),
  // F = R - ohms, computed, is <= 0 at `low` and >= 0 at `high`; `steps` is
  // how many times F was evaluated. nullopt on the closed-form side.
  struct Bracket {
    Extended low;
    Extended high;
    Extended fLow;
    Extended fHigh;
    int steps;
  };
  std::optional<Bracket> RootBracket(Extended ohms) const;

  // Whether the curve rises over the whole range (the slope is positive at
  // both ends and wherever it turns).
  bool Rises() const;

  // The range: in degC as the family's, in ohms R(low) and R(high) exactly,
  // as text, rounded as the constants are, and as exact decimals.
  int lowCelsius() const { return sensor_.family->lowCelsius; }
  int highCelsius() const { return sensor_.family->highCelsius; }
  const std::string& lowOhmsText() const { return lowOhmsText_; }
  const std::string& highOhmsText() const { return highOhmsText_; }
  Extended lowOhms() const { return lowOhms_; }
  Extended highOhms() const { return highOhms_; }
  const ExactNumber& lowExact() const { return low_; }
  const ExactNumber& highExact() const { return high_; }

  // Whether a resistance read from a decimal as `ohms` lies so near an end of
  // the range in ohms that only the decimal itself tells inside from outside:
  // within m = 2^-56 (|R(low)| + |R(high)|) of either end. Elsewhere comparing
  // `ohms` with the rounded ends gives the decimal's answer: the parsed value
  // is within 3 u of the decimal and the rounded ends within 3.1 u of the
  // exact ones, together under 7 u (|R(low)| + |R(high)|) < m for any `ohms`
  // up to twice the larger end in size (beyond, the side is plain anyway).
  // So a caller needs the exact decimal only here. The two windows' bounds,
  // each end plus and minus m, are rounded once when the curve is built; that
  // moves them by a unit in the last place of the end at most, far inside
  // the room m leaves above 7 u.
  bool OhmsNearRangeEnd(Extended ohms) const;

 private:
  bool RisesOver(const CurvePiece& piece, Extended from, Extended to) const;
  // Whether `ohms` lies where the curve is inverted by iteration.
  bool OnIteratedSide(Extended ohms) const;

  Sensor sensor_;
  Extended r0_;
  CurvePiece closed_;    // quadratic or linear in t: the side with a closed-form inverse
  CurvePiece iterated_;  // the other side, inverted by Newton's method (unused by kLinear)
  Extended split_;       // where the sides meet, in degC
  Extended splitOhms_;   // R(split_)
  bool iteratedBelow_;   // the iterated side lies below split_ (platinum, copper)
  Extended p0Squared_;   // the closed side's p0^2 and 4 p1, for its square root
  Extended fourP1_;
  Extended bracketEnd_;  // the iterated side's far end for the bracket, in degC
  std::array<Extended, 3> g_;  // the series of the iterated side's inverse, a first guess beyond the range
  // The iterated side's inverse d -> t, d = R - R0, piece by piece, for a
  // closer first guess inside the range: the range's resistances on that side
  // cut into slices of |d| a power of two wide, each with a point (d, t) of
  // the curve near its middle and the Taylor
  // polynomial t + b1 y + b2 y^2 + b3 y^3 of the inverse there, y = d - dMiddle,
  // and its derivative b1 + 2 b2 y + 3 b3 y^2, which is 1 / slope.
  // `oneStep` is how large the first Newton step from the cubic may be for
  // its result to be kept (see Temperature).
  struct InverseSlice {
    Extended d;
    Extended t;
    Extended b1;
    Extended b2;
    Extended b3;
    Extended twoB2;
    Extended threeB3;
    Extended oneStep;
  };
  void BuildSlices();
  const InverseSlice* SliceFor(Extended d) const;
  std::vector<InverseSlice> slices_;  // empty for kLinear
  std::int32_t sliceExponent_ = 0;    // the slices are 2^sliceExponent_ ohms wide
  std::uint64_t firstSlice_ = 0;      // the first one's number j
  bool slicesNegative_ = false;       // d's sign on the iterated side
  std::string lowOhmsText_;
  std::string highOhmsText_;
  Extended lowOhms_;
  Extended highOhms_;
  // Where OhmsNearRangeEnd looks: low and high end, from and to, in ohms.
  Extended nearLowFrom_;
  Extended nearLowTo_;
  Extended nearHighFrom_;
  Extended nearHighTo_;
  ExactNumber low_;
  ExactNumber high_;
};

// A result rounded to four decimals, halves away from zero: the value is
// tenThousandths / 10^4 with the sign `negative` (which a negative value that
// rounds to zero keeps, so that it reads "-0.0000").
struct FourDecimals {
  bool negative;
  std::uint64_t tenThousandths;
};

// `x` rounded to four decimals, from its exact binary value. x must be finite.
FourDecimals RoundToFourDecimals(Extended x);

// The conversions by equation, with the range checks: `value` inside the
// range with both ends included, nullopt otherwise (what the user is told
// then is the caller's: text/sensor_input.h). A resistance is checked as
// `typed`, the decimal it was read from, where that is given and decides (see
// Curve::OhmsNearRangeEnd), and as the extended value against the ends
// rounded otherwise.
std::optional<FourDecimals> EquationToTemperature(const Curve& curve, Extended ohms,
                                                  const ExactNumber* typed = nullptr);
std::optional<FourDecimals> EquationToResistance(const Curve& curve, Extended celsius);

}  // namespace ohmvist
