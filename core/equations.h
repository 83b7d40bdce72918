// Today's standards' resistance-temperature equations beside the old tables.
//
// Each calibration has an equation R(t) = R0 W(t), t in degrees Celsius, with
// decimal coefficients:
//   "Pt100"        IEC 60751:2008 / GOST 6651-2009, R0 = 100, A = 3.9083e-3,
//                  B = -5.775e-7, C = -4.183e-12;
//   "50П", "100П"  GOST 6651-2009, W100 = 1.3910, R0 = 50 or 100,
//                  A = 3.9690e-3, B = -5.841e-7, C = -4.330e-12;
//     W = 1 + A t + B t^2 from 0 degC up, 1 + A t + B t^2 + C (t - 100) t^3 below;
//   "50M", "100M"  GOST 6651-2009, W100 = 1.4280, R0 = 50 or 100, A = 4.28e-3,
//                  B = -6.2032e-7, C = 8.5154e-10;
//     W = 1 + A t from 0 degC up, 1 + A t + B t (t + 6.7) + C t^3 below;
//   "53M"          the older linear copper curve W = 1 + 4.26e-3 t, R0 = 53,
//                  which GOST 6651-2009 no longer lists.
// Ranges, both ends included: platinum -200 to 850 degC, "50M" and "100M" -180
// to 200 degC, "53M" -50 to 180 degC, and the resistances at those ends, which
// are exact decimals (the coefficients are).
//
// Everything is computed in the extended format (core/extended.h), so every
// platform gives the same bits. Error bound, the contract the four-decimal
// results rest on (u = 2^-64, the format's unit roundoff):
// - Every constant (R0 A, R0 B, ..., and for the square root (R0 A)^2) is an
//   exact decimal rounded once, relative error <= u.
// - Resistance from temperature: a Horner scheme of at most four products and
//   four sums whose partial results stay below 400 in size, so the computed R
//   is within 20 * 400 * u < 5e-16 ohm of the exact R at the same input.
// - Temperature from resistance, 0 degC and up: t = (R - R0) / (R0 A), or
//   t = 2 (R - R0) / (R0 A + sqrt((R0 A)^2 + 4 R0 B (R - R0))), where nothing
//   cancels by more than a factor of three; relative error < 20 u, so below
//   850 * 20 u < 1e-15 degC.
// - Below 0 degC: the bracket ends where the computed F(t) = R(t) - R changes
//   sign, and the computed F is within 5e-16 ohm of the exact one (as above),
//   so the exact root lies within 5e-16 ohm / (the smallest slope below
//   0 degC, 0.19 ohm per degC for "50П") of a bracket end that is one unit in
//   the last place (< 3e-17 degC) wide: < 1e-14 degC.
// - The typed number itself is the parsed extended value, within u relative
//   of the decimal typed (< 5e-17 ohm or degC); through the slopes (0.14 to
//   0.45 ohm per degC) that moves the exact result by less than 1e-15.
// So the computed value is within 1e-14 of the exact value of the equation at
// the number typed, and rounding it to four decimals (exactly, in integers)
// gives the exact value's four-decimal rounding whenever that value lies more
// than 1e-12 from a half-way point: the margin is a hundredfold. Within 1e-12
// of a half-way point either neighbour may come out; a value within 1.1e-13
// below one is taken for the half and rounds away from zero, so that exact
// decimal halves (89.42415 ohms for "50M" at 184.225 degC) round as decimals
// do.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/conversions.h"
#include "core/extended.h"

namespace ohmvist {

// A decimal number digits * 10^exponent, exact.
struct Decimal {
  std::int64_t digits;
  int exponent;
};

// The shortest plain text of `d` ("10.264177832", "-200", "0.0039083").
std::string DecimalText(Decimal d);

// The extended value nearest to `d`, as ParseNumber reads its text.
Extended ToExtended(Decimal d);

struct StandardEquation {
  enum class Form {
    kPlatinum,  // 1 + A t + B t^2; below 0 degC + C (t - 100) t^3
    kCopper,    // 1 + A t; below 0 degC + B t (t + 6.7) + C t^3
    kLinear,    // 1 + A t everywhere
  };
  std::string_view name;      // the calibration's name, as in Calibrations
  std::string_view standard;  // where the equation and its coefficients come from
  Form form;
  int r0;  // ohms at 0 degC
  Decimal a;
  Decimal b;  // zero for kLinear
  Decimal c;  // zero for kLinear
  int lowCelsius;
  int highCelsius;
  Decimal lowOhms;  // R(lowCelsius), exact
  Decimal highOhms;
};

// One per calibration, in the order of Calibrations.
extern const std::array<StandardEquation, 6> StandardEquations;

// The equation of the calibration named `name` exactly, or nullptr.
const StandardEquation* FindEquation(std::string_view name);

// R(celsius) and dR/dt at `celsius` (ohms per degC), for any finite
// temperature, inside the range or not.
Extended EquationResistance(const StandardEquation& e, Extended celsius);
Extended EquationSlope(const StandardEquation& e, Extended celsius);

// The temperature at which the curve shows `ohms`: closed form from 0 degC up
// (and everywhere for "53M"), below 0 degC Newton's method held inside a
// bracket that ends when its two ends are neighbouring extended values; the
// end where |R(t) - ohms| is smaller is returned. Below 0 degC `ohms` must lie
// on the curve above -260 degC (every curve rises throughout); for the closed
// forms any finite value between R(-260 degC) and R(1000 degC) does.
Extended EquationTemperature(const StandardEquation& e, Extended ohms);

// A result rounded to four decimals, halves away from zero: the value is
// tenThousandths / 10^4 with the sign `negative` (which a negative value that
// rounds to zero keeps, so that it reads "-0.0000").
struct FourDecimals {
  bool negative;
  std::uint64_t tenThousandths;
};

// `x` rounded to four decimals, from its exact binary value. x must be finite.
FourDecimals RoundToFourDecimals(Extended x);

// The conversions by equation, with the range checks: `name` must be a
// calibration's name (one message otherwise), `value` inside the range with
// both ends included (one range message otherwise, naming the range). On a
// message the result is nullopt.
std::optional<FourDecimals> EquationToTemperature(std::string_view name, Extended ohms,
                                                  const NotifyUserFn& notifyUser);
std::optional<FourDecimals> EquationToResistance(std::string_view name, Extended celsius,
                                                 const NotifyUserFn& notifyUser);

}  // namespace ohmvist
