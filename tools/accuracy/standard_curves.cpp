#include "tools/accuracy/standard_curves.h"

#include <cmath>
#include <stdexcept>

namespace ohmvist::accuracy {
namespace {

using Form = StandardCurve::Form;

// W(t) = R(t) / R0.
long double Ratio(const StandardCurve& curve, long double t) {
  const long double a = curve.a;
  const long double b = curve.b;
  const long double c = curve.c;
  switch (curve.form) {
    case Form::kPlatinum:
      return t >= 0 ? 1 + a * t + b * t * t : 1 + a * t + b * t * t + c * (t - 100) * t * t * t;
    case Form::kCopper:
      return t >= 0 ? 1 + a * t : 1 + a * t + b * t * (t + 6.7L) + c * t * t * t;
    case Form::kLinear:
      return 1 + a * t;
  }
  throw std::logic_error("unknown curve form");
}

// dW/dt.
long double RatioSlope(const StandardCurve& curve, long double t) {
  const long double a = curve.a;
  const long double b = curve.b;
  const long double c = curve.c;
  switch (curve.form) {
    case Form::kPlatinum:
      return t >= 0 ? a + 2 * b * t : a + 2 * b * t + c * (4 * t - 300) * t * t;
    case Form::kCopper:
      return t >= 0 ? a : a + b * (2 * t + 6.7L) + 3 * c * t * t;
    case Form::kLinear:
      return a;
  }
  throw std::logic_error("unknown curve form");
}

constexpr long double kLowest = -220;
constexpr long double kHighest = 1000;

}  // namespace

double ResistanceAt(const StandardCurve& curve, double celsius) {
  return static_cast<double>(curve.r0 * Ratio(curve, celsius));
}

double SlopeAt(const StandardCurve& curve, double celsius) {
  return static_cast<double>(curve.r0 * RatioSlope(curve, celsius));
}

double TemperatureAt(const StandardCurve& curve, double ohms) {
  const long double w = static_cast<long double>(ohms) / curve.r0;
  if (!(w >= Ratio(curve, kLowest) && w <= Ratio(curve, kHighest))) {
    throw std::domain_error("resistance outside the curve's range");
  }
  const long double a = curve.a;
  if (curve.form == Form::kLinear || (curve.form == Form::kCopper && w >= 1)) {
    return static_cast<double>((w - 1) / a);
  }
  if (curve.form == Form::kPlatinum && w >= 1) {
    // The root of B t^2 + A t - (W - 1) = 0 that is 0 at W = 1, written so
    // that nothing cancels: t = 2 (W - 1) / (A + sqrt(A^2 + 4 B (W - 1))).
    const long double b = curve.b;
    return static_cast<double>(2 * (w - 1) / (a + std::sqrt(a * a + 4 * b * (w - 1))));
  }
  // Below 0 degC the curve is a quartic (platinum) or a cubic (copper), rising
  // throughout [kLowest, 0]: halve the bracket until it cannot shrink further.
  long double low = kLowest;
  long double high = 0;
  for (;;) {
    const long double middle = low + (high - low) / 2;
    if (middle <= low || middle >= high) {
      break;
    }
    (Ratio(curve, middle) < w ? low : high) = middle;
  }
  const long double lowError = std::fabs(Ratio(curve, low) - w);
  const long double highError = std::fabs(Ratio(curve, high) - w);
  return static_cast<double>(lowError < highError ? low : high);
}

double ToleranceAt(const ToleranceClass& tolerance, double celsius) {
  return tolerance.fixed + tolerance.perDegree * std::fabs(celsius);
}

const std::array<Reference, 6> References{{
    {"Pt100", "IEC 60751:2008 / GOST 6651-2009",
     {Form::kPlatinum, 100, 1.3850, 3.9083e-3, -5.775e-7, -4.183e-12}, true, ""},
    {"50\u041F", "GOST 6651-2009", {Form::kPlatinum, 50, 1.3910, 3.9690e-3, -5.841e-7, -4.330e-12}, true, ""},
    {"100\u041F", "GOST 6651-2009", {Form::kPlatinum, 100, 1.3910, 3.9690e-3, -5.841e-7, -4.330e-12}, true, ""},
    {"50M", "GOST 6651-2009", {Form::kCopper, 50, 1.4280, 4.28e-3, -6.2032e-7, 8.5154e-10}, false, ""},
    {"100M", "GOST 6651-2009", {Form::kCopper, 100, 1.4280, 4.28e-3, -6.2032e-7, 8.5154e-10}, false, ""},
    {"53M", "the older linear copper curve", {Form::kLinear, 53, 1.4260, 4.26e-3, 0, 0}, false,
     "Today's standard, GOST 6651-2009, no longer lists this curve: its copper sensors follow W100 = 1.4280, "
     "as \"50M\" and \"100M\" do."},
}};

}  // namespace ohmvist::accuracy
