#include "tools/accuracy/standard_curves.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/calibration_tables.h"

#include "core/equations.h"

namespace ohmvist::accuracy {
namespace {

using Form = StandardCurve::Form;

// The product's curve of the calibration named `calibration`, built once.
const Curve& CurveNamed(std::string_view calibration) {
  static const std::vector<std::pair<std::string_view, Curve>> curves = [] {
    std::vector<std::pair<std::string_view, Curve>> built;
    for (const Calibration& c : Calibrations) built.emplace_back(c.name, Curve(*SensorNamed(c.name)));
    return built;
  }();
  for (const auto& [name, curve] : curves) {
    if (name == calibration) return curve;
  }
  throw std::logic_error("no equation for this calibration");
}

const Curve& EquationOf(const StandardCurve& curve) { return CurveNamed(curve.calibration); }

// 2^n exactly, for the exponents of doubles.
Extended PowerOfTwo(int n) { return Extended::FromBits(static_cast<std::uint16_t>(16383 + n), 0); }

// A finite double, exactly.
Extended FromDouble(double x) {
  if (x == 0) return Extended();
  int exponent = 0;
  const double fraction = std::frexp(x, &exponent);  // x = fraction 2^exponent, 1/2 <= |fraction| < 1
  const auto digits = static_cast<std::int64_t>(std::ldexp(fraction, 53));
  return Extended::FromInt(digits) * PowerOfTwo(exponent - 53);
}

// Rounded once to the nearest double: the significand's two halves are exact
// doubles and their sum rounds once; the scaling by a power of two is exact.
double ToDouble(Extended x) {
  if (x.IsZero()) return x.SignBit() ? -0.0 : 0.0;
  if (x.IsNaN()) return NAN;
  const std::uint64_t m = x.Significand();
  const double sum = std::ldexp(static_cast<double>(m >> 32), 32) + static_cast<double>(m & 0xFFFFFFFFU);
  const double magnitude = std::ldexp(sum, (x.SignAndExponent() & 0x7FFF) - 16383 - 63);
  return x.SignBit() ? -magnitude : magnitude;
}

double ToDouble(Decimal d) { return ToDouble(ToExtended(d)); }

constexpr double kLowest = -220;
constexpr double kHighest = 1000;

}  // namespace

double ResistanceAt(const StandardCurve& curve, double celsius) {
  return ToDouble(EquationOf(curve).Resistance(FromDouble(celsius)));
}

double SlopeAt(const StandardCurve& curve, double celsius) {
  return ToDouble(EquationOf(curve).Slope(FromDouble(celsius)));
}

double TemperatureAt(const StandardCurve& curve, double ohms) {
  const Curve& e = EquationOf(curve);
  const Extended r = FromDouble(ohms);
  if (!(e.Resistance(FromDouble(kLowest)) <= r && r <= e.Resistance(FromDouble(kHighest)))) {
    throw std::domain_error("resistance outside the curve's range");
  }
  return ToDouble(e.Temperature(r));
}

StandardCurve CurveOf(std::string_view calibration, double w100) {
  const Sensor& e = CurveNamed(calibration).sensor();
  const Form form = e.family->form == ohmvist::Form::kPlatinum ? Form::kPlatinum
                    : e.family->form == ohmvist::Form::kCopper ? Form::kCopper
                                                               : Form::kLinear;
  return {calibration, form, ToDouble(e.r0), w100, ToDouble(e.a), ToDouble(e.b), ToDouble(e.c)};
}

double ToleranceAt(const ToleranceClass& tolerance, double celsius) {
  return tolerance.fixed + tolerance.perDegree * std::fabs(celsius);
}

const std::array<Reference, 6> References{{
    {"Pt100", "IEC 60751:2008 / GOST 6651-2009", CurveOf("Pt100", 1.3850), true, ""},
    {"50\u041F", "GOST 6651-2009", CurveOf("50\u041F", 1.3910), true, ""},
    {"100\u041F", "GOST 6651-2009", CurveOf("100\u041F", 1.3910), true, ""},
    {"50M", "GOST 6651-2009", CurveOf("50M", 1.4280), false, ""},
    {"100M", "GOST 6651-2009", CurveOf("100M", 1.4280), false, ""},
    {"53M", "the older linear copper curve", CurveOf("53M", 1.4260), false,
     "Today's standard, GOST 6651-2009, no longer lists this curve: its copper sensors follow W100 = 1.4280, "
     "as \"50M\" and \"100M\" do."},
}};

}  // namespace ohmvist::accuracy
