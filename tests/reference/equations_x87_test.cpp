// The equations against the same steps done by the x87 unit
// (tests/reference/x87_equations.h): over every family and sensors with their
// own R0 and coefficients, at temperatures across each range and at the
// resistances of the curve there, both ways. The two differ only by how their
// constants were rounded, so each of the product's values lies within the
// error bound core/equations.h states of the x87 unit's, and the four-decimal
// results are the same except within 1e-12 of a half-way point.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/equations.h"
#include "tests/reference/x87.h"
#include "tests/reference/x87_equations.h"

namespace ohmvist {
namespace {

struct Row {
  const char* name;
  // A sensor's own values where given (digits 0 keeps the family's).
  Decimal r0;
  Decimal a;
  Decimal b;
  Decimal c;
};

const Row kSensors[] = {
    {"Pt100", {}, {}, {}, {}},
    {"Pt1000", {}, {}, {}, {}},
    {"Pt1", {}, {}, {}, {}},
    {"Pt10000", {}, {}, {}, {}},
    {"100\u041F", {}, {}, {}, {}},
    {"50\u041F", {}, {}, {}, {}},
    {"50M", {}, {}, {}, {}},
    {"100M", {}, {}, {}, {}},
    {"100\u041D", {}, {}, {}, {}},
    {"1000\u041D", {}, {}, {}, {}},
    {"53M", {}, {}, {}, {}},
    // Measured R0s, a certificate's coefficients, and twelve digits of each as
    // a fit gives them.
    {"Pt100", {1000123, -4}, {}, {}, {}},
    {"100\u041D", {9987, -2}, {}, {}, {}},
    {"Pt100", {999876, -4}, {39092, -7}, {-58021, -11}, {-42735, -16}},
    {"Pt1000", {100001234567, -8}, {390831234567, -14}, {-577512345678, -18}, {-418312345678, -23}},
    {"100\u041D", {10001, -2}, {54901, -7}, {67601, -10}, {91998, -13}},
};

Sensor SensorOf(const Row& row) {
  Sensor sensor = *SensorNamed(row.name);
  if (row.r0.digits != 0) sensor.r0 = row.r0;
  if (row.a.digits != 0) {
    sensor.a = row.a;
    sensor.b = row.b;
    sensor.c = row.c;
  }
  return sensor;
}

long double Ld(Extended x) { return x87::ToLongDouble(x); }

// Whether x lies within 1e-12 of a half-way point between four-decimal values,
// where either neighbour may come out.
bool NearHalfWay(long double x) {
  const long double scaled = std::fabs(x) * 10000.0L;
  return std::fabs(scaled - std::floor(scaled) - 0.5L) < 1e-8L;
}

std::string Text(const std::optional<FourDecimals>& r) {
  if (!r) return "(none)";
  return (r->negative ? "-" : "") + std::to_string(r->tenThousandths);
}

// Temperatures across the range: evenly spaced, both ends and random ones.
std::vector<Extended> Temperatures(int low, int high) {
  std::vector<Extended> temperatures;
  const int even = 1500;
  for (int i = 0; i <= even; ++i) {
    temperatures.push_back(Extended::FromInt(low) +
                           Extended::FromInt(high - low) * Extended::FromInt(i) / Extended::FromInt(even));
  }
  std::mt19937_64 random(34);
  for (int i = 0; i < 1500; ++i) {
    const auto fraction = static_cast<std::int64_t>(random() >> 11);  // 53 random bits
    temperatures.push_back(Extended::FromInt(low) + Extended::FromInt(high - low) * Extended::FromInt(fraction) /
                                                        Extended::FromUnsigned(std::uint64_t{1} << 53));
  }
  return temperatures;
}

TEST(EquationsAgainstX87, WithinTheBoundBothWays) {
  for (const Row& row : kSensors) {
    const Sensor sensor = SensorOf(row);
    const Curve ours(sensor);
    const x87::Curve theirs(sensor);
    const long double r0 = Ld(ToExtended(sensor.r0));
    // core/equations.h: R within 5.4e-18 R0 of the exact value, t within
    // 1.5e-15 degC of the exact root, each of the two.
    const long double ohmsBound = 2 * 5.4e-18L * r0;
    const long double celsiusBound = 2 * 1.5e-15L;
    int compared = 0;
    for (const Extended celsius : Temperatures(ours.lowCelsius(), ours.highCelsius())) {
      const Extended ohms = ours.Resistance(celsius);
      SCOPED_TRACE(std::string(row.name) + " R0 " + DecimalText(sensor.r0) + " at " + x87::Hex(celsius) +
                   " degC, " + x87::Hex(ohms) + " ohms");
      const long double theirOhms = theirs.Resistance(Ld(celsius));
      ASSERT_LE(std::fabs(Ld(ohms) - theirOhms), ohmsBound);
      if (!NearHalfWay(theirOhms)) {
        ASSERT_EQ(Text(EquationToResistance(ours, celsius)), Text(x87::EquationToResistance(theirs, Ld(celsius))));
      }
      // The range's ends in ohms are rounded differently on the two sides.
      if (!(ours.lowOhms() < ohms && ohms < ours.highOhms())) continue;
      const long double theirCelsius = theirs.Temperature(Ld(ohms));
      ASSERT_LE(std::fabs(Ld(ours.Temperature(ohms)) - theirCelsius), celsiusBound);
      if (!NearHalfWay(theirCelsius)) {
        ASSERT_EQ(Text(EquationToTemperature(ours, ohms)), Text(x87::EquationToTemperature(theirs, Ld(ohms))));
      }
      ++compared;
    }
    EXPECT_GT(compared, 2900) << row.name;
  }
}

}  // namespace
}  // namespace ohmvist
