// The resistance-temperature equations of today's standards, one for each of
// Ohmvist's calibrations, with their exact inverses, and the tolerance classes
// of platinum sensors.
//
// The equations are the product's own (core/equations.h), evaluated in the
// extended format the converter's -e uses: a double comes in exactly and the
// result goes out rounded once to double, so the equation side of a
// comparison is exact to well below a micro-ohm and a micro-degree, and the
// same on every platform.
#pragma once

#include <array>
#include <string_view>

namespace ohmvist::accuracy {

// R(t) = R0 * W(t), t in degrees Celsius, R in ohms.
struct StandardCurve {
  enum class Form {
    // 1 + A t + B t^2 for t >= 0; 1 + A t + B t^2 + C (t - 100) t^3 below 0.
    kPlatinum,
    // 1 + A t for t >= 0; 1 + A t + B t (t + 6.7) + C t^3 below 0.
    kCopper,
    // 1 + A t everywhere.
    kLinear,
  };
  std::string_view calibration;  // whose equation in core/equations.h
  Form form;
  double r0;    // ohms at 0 degC
  double w100;  // the nominal R(100 degC) / R0 the curve is known by
  double a;     // per degC
  double b;     // per degC^2 (unused by kLinear)
  double c;     // per degC^4 (kPlatinum) or per degC^3 (kCopper)
};

// Resistance on the curve at `celsius`.
double ResistanceAt(const StandardCurve& curve, double celsius);

// dR/dt of the curve at `celsius`, in ohms per degC. Positive over the whole
// range the curves are used in (-220 .. 1000 degC).
double SlopeAt(const StandardCurve& curve, double celsius);

// The temperature at which the curve shows `ohms`: the exact inverse of
// ResistanceAt, in closed form for the linear and quadratic branches and by
// Newton's method in a bracket to the last bit of the extended format below
// 0 degC.
// `ohms` must lie on the curve between -220 and 1000 degC; otherwise it throws
// std::domain_error.
double TemperatureAt(const StandardCurve& curve, double ohms);

// The curve of the calibration named `calibration`, with the coefficients of
// the product's equation and the nominal `w100` it is known by.
StandardCurve CurveOf(std::string_view calibration, double w100);

// A tolerance class of platinum sensors: +-(fixed + perDegree |t|) degC.
struct ToleranceClass {
  double fixed;
  double perDegree;
};
double ToleranceAt(const ToleranceClass& tolerance, double celsius);

inline constexpr ToleranceClass kClassA{0.15, 0.002};
inline constexpr ToleranceClass kClassB{0.30, 0.005};

// What one calibration is compared with.
struct Reference {
  std::string_view calibration;  // the calibration's name, as Ohmvist spells it
  std::string_view standard;     // the document the curve comes from
  StandardCurve curve;
  bool platinum;          // the platinum tolerance classes apply
  std::string_view note;  // a sentence for the page, or empty
};

// One entry per calibration, in the order of ohmvist::Calibrations.
extern const std::array<Reference, 6> References;

}  // namespace ohmvist::accuracy
