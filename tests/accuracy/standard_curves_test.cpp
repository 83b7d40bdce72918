#include "tools/accuracy/standard_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <stdexcept>
#include <string>

namespace ohmvist::accuracy {
namespace {

// Each curve passes through R0 at 0 degC and is known by its nominal W100,
// which the platinum curves miss by less than 1e-4 (1.385055 and 1.391059).
TEST(StandardCurves, PassThroughR0AndTheirW100) {
  for (const Reference& r : References) {
    SCOPED_TRACE(std::string(r.calibration));
    EXPECT_EQ(ResistanceAt(r.curve, 0), r.curve.r0);
    EXPECT_NEAR(ResistanceAt(r.curve, 100) / r.curve.r0, r.curve.w100, 1e-4);
  }
}

// Values of the IEC 60751 Pt100 table, which are rounded to 0.01 ohm: they
// check the constants and both branches of the platinum curve.
TEST(StandardCurves, Pt100GivesThePublishedTable) {
  struct Row {
    double celsius;
    double ohms;
  };
  const Row rows[] = {{-200, 18.52}, {-100, 60.26}, {-30, 88.22}, {100, 138.51},
                      {300, 212.05}, {500, 280.98}, {600, 313.71}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.celsius);
    EXPECT_NEAR(ResistanceAt(References[0].curve, row.celsius), row.ohms, 0.005);
  }
}

// 50П at -30 degC, by hand: W = 1 + 3.969e-3 (-30) - 5.841e-7 (900)
// - 4.330e-12 (-130) (-27000) = 0.8803891117, so R = 44.019455585 ohms.
TEST(StandardCurves, FiftyPAtMinusThirtyByHand) {
  EXPECT_NEAR(ResistanceAt(References[1].curve, -30), 44.019455585, 1e-9);
}

// The inverse is exact on every branch, close to the branch edge at 0 degC
// and at the ends of the tables.
TEST(StandardCurves, TemperatureAtInvertsResistanceAt) {
  const double platinum[] = {-200, -135.72, -30, -1e-7, 0, 1e-7, 0.5, 100, 425.25, 600};
  const double copper[] = {-50, -30, -6.7, -1e-7, 0, 1e-7, 0.5, 100, 125, 180};
  for (const Reference& r : References) {
    for (const double t : r.platinum ? std::span<const double>(platinum) : std::span<const double>(copper)) {
      SCOPED_TRACE(std::string(r.calibration) + " at " + std::to_string(t));
      EXPECT_NEAR(TemperatureAt(r.curve, ResistanceAt(r.curve, t)), t, 1e-11);
    }
  }
}

TEST(StandardCurves, TemperatureAtRefusesResistancesOffTheCurve) {
  EXPECT_THROW(TemperatureAt(References[0].curve, 0.0), std::domain_error);
  EXPECT_THROW(TemperatureAt(References[0].curve, 1000.0), std::domain_error);
  EXPECT_THROW(TemperatureAt(References[0].curve, NAN), std::domain_error);
}

TEST(ToleranceClasses, GrowWithTheDistanceFromZero) {
  EXPECT_DOUBLE_EQ(ToleranceAt(kClassA, 0), 0.15);
  EXPECT_DOUBLE_EQ(ToleranceAt(kClassA, -30), 0.21);
  EXPECT_DOUBLE_EQ(ToleranceAt(kClassB, 600), 3.3);
}

}  // namespace
}  // namespace ohmvist::accuracy
