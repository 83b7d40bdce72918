// A platinum sensor's own curve from its calibration points: R0, A, B and C
// of R(t) = R0 (1 + A t + B t^2) from 0 degC up, + R0 C (t - 100) t^3 below,
// fitted by least squares in resistance.
//
// Exact: the points are decimals taken as written, and the solution is the
// exact least-squares solution, as fractions. As written the problem is not
// linear in (R0, A, B, C), but it is in (R0, R0 A, R0 B, R0 C), a one-to-one
// change of unknowns while R0 is not zero, so both have the same minimum.
// Scaling every temperature and every resistance by a power of ten makes all
// of them integers; the normal equations then have integer sums, and
// Cramer's rule solves them with determinants of products and sums alone.
// The integers grow with the number of decimals the points are written with,
// not with how many points there are (only by the bits of the count).
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "core/big_integer.h"
#include "core/equations.h"

namespace ohmvist {

// A point exactly as written (ReadDecimal in text/number_text.h reads it).
struct CalibrationPoint {
  ExactNumber celsius;
  ExactNumber ohms;
};

// numerator / denominator; the denominator is above zero (in a residual,
// only where the slope is).
struct Fraction {
  BigInteger numerator;
  BigInteger denominator;
};

struct PlatinumFit {
  enum class Status {
    kFitted,
    kTooFewPoints,    // fewer points than unknowns
    kUndetermined,    // the points leave the least-squares solution open (only
                      // when temperatures repeat: see FitPlatinum)
    kR0NotPositive,   // the solution has R0 <= 0: no sensor has that curve
  };
  Status status = Status::kTooFewPoints;
  bool withC = false;         // some point lies below 0 degC, so C is fitted
  std::size_t unknowns = 3;   // R0, A, B and, with C, C
  Fraction r0, a, b, c;       // when kFitted; c is 0 without C

  // The solution as the solver has it, for Check: temperatures times
  // `celsiusScale` = 10^celsiusDecimals are integers, and the curve is
  //   R = (n0 + n1 T + n2 T^2 + n3 (T - 100 celsiusScale) T^3) / denominator
  // with T = t celsiusScale, the last term only below 0 degC.
  int celsiusDecimals = 0;
  BigInteger celsiusScale;
  std::array<BigInteger, 4> numerators;
  BigInteger denominator;
};

// Fits the points, which may come in any order. Temperatures that repeat are
// used as they are: refusing them is the caller's choice.
//
// With distinct temperatures and at least as many points as unknowns the
// solution is always determined. Without C, three distinct temperatures fix
// a quadratic. With C, points that left it open would let
// q(t) + d g(t) vanish at all of them, q quadratic, d != 0 (else q has too
// many roots), g = (t - 100) t^3 below 0 degC and 0 above. Take any four,
// one at least below 0 degC, and d = 1. Four below: t^4 - 100 t^3 + q(t)
// has four negative roots, whose sum would be 100. Three below, n1..n3, and
// p >= 0: the quartic's fourth root is r = 100 - (n1 + n2 + n3), and
// q(p) = e2 p^2 - e3 p + e4 in the elementary symmetric functions of
// n1, n2, n3, r, with e2 < 0, e4 < 0 and (arithmetic and geometric means)
// e3 > 0, so q(p) < 0. Two and two, p1 and p2 >= 0: q = c (t - p1) (t - p2)
// and c = -t^3 (t - 100) / ((t - p1) (t - p2)) at both points below, but
// that ratio changes strictly monotonically there. One below: q has three
// roots, so q = 0 and g(t) = 0 at a negative t, which it is not.
PlatinumFit FitPlatinum(std::span<const CalibrationPoint> points);

// The fitted curve at one of the points it was fitted to (a temperature
// with no more decimals than theirs), exactly.
struct PointCheck {
  Fraction ohms;                 // R(t) of the fitted curve
  Fraction slope;                // dR/dt there, in ohms per degC
  Fraction residualMillikelvin;  // (the point's R - R(t)) / slope * 1000; only when the slope is not zero
};
PointCheck Check(const PlatinumFit& fit, const CalibrationPoint& point);

}  // namespace ohmvist
