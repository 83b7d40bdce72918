// The standards' equations computed by the x87 unit: the steps of
// ohmvist::Curve (core/equations.h) in the host's 80-bit long double, for
// tests and benchmarks on x86-64 only; the product never uses it.
//
// A curve's constants are worked out once, in long double, from the sensor's
// decimals (R0 A, R0 B, ... each a product of two rounded values, so a unit
// or two off where the product's constants are rounded once from the exact
// decimal), and so are the slices of the inverse, by the product's method.
// At each call the same operations follow as in the product, in the same
// order: the closed form with its square root on the quadratic or linear
// side; on the other, one Newton step from the slice's cubic where the
// slice's bound keeps it, else Newton's method in a bracket. So the results
// differ from the product's only by the constants' last bits and lie within
// the error bound core/equations.h states.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/equations.h"

namespace ohmvist::x87 {

class Curve {
 public:
  explicit Curve(const Sensor& sensor);

  long double Resistance(long double celsius) const;
  long double Temperature(long double ohms) const;

  int lowCelsius() const { return low_; }
  int highCelsius() const { return high_; }
  // R at the ends of the range, computed as Resistance computes it.
  long double lowOhms() const { return lowOhms_; }
  long double highOhms() const { return highOhms_; }

 private:
  struct Piece {
    int degree = 0;
    std::array<long double, 4> p{};
    std::array<long double, 4> s{};
  };
  struct Slice {
    long double d;
    long double t;
    long double b1;
    long double b2;
    long double b3;
    long double twoB2;
    long double threeB3;
    long double oneStep;
  };
  static Piece PieceOf(std::initializer_list<long double> p);
  static bool RisesOver(const Piece& piece, long double from, long double to);
  bool OnIteratedSide(long double ohms) const;
  const Slice* SliceFor(long double d) const;
  long double Iterated(long double ohms) const;  // Newton's method in a bracket
  void BuildSlices();

  bool linear_ = false;
  int low_ = 0;
  int high_ = 0;
  long double r0_ = 0;
  Piece closed_;
  Piece iterated_;
  long double split_ = 0;
  long double splitOhms_ = 0;
  bool iteratedBelow_ = true;
  long double p0Squared_ = 0;
  long double fourP1_ = 0;
  long double bracketEnd_ = 0;
  std::array<long double, 3> g_{};
  std::vector<Slice> slices_;
  long double inverseWidth_ = 0;  // 1 over the slices' width, a power of two
  std::uint64_t firstSlice_ = 0;
  bool slicesNegative_ = false;
  long double lowOhms_ = 0;
  long double highOhms_ = 0;
};

// ohmvist::EquationToTemperature and EquationToResistance done by the x87
// unit: the range check against the curve's ends, the value, then the
// rounding to four decimals as long double code does it, nudged 2^-43 away
// from zero as the product's is (see core/equations.cpp), times 10^4, plus a
// half, truncated. Inside 1e-12 of a half-way point either neighbour may come
// out, as the product's contract allows.
std::optional<FourDecimals> EquationToTemperature(const Curve& curve, long double ohms);
std::optional<FourDecimals> EquationToResistance(const Curve& curve, long double celsius);

}  // namespace ohmvist::x87
