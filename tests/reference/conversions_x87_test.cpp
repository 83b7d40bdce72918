// The two conversions against the former long double engine on the inputs
// where the node search and the interpolation's differences are decided:
// every node of every calibration and the floats just beside it, and values
// far from the tables (zeros, subnormals, the largest floats, infinities, NaN).
// The same result bits and the same messages for each.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/calibration_tables.h"
#include "core/conversions.h"
#include "tests/reference/x87_engine.h"

namespace ohmvist {
namespace {

struct Outcome {
  std::uint32_t bits;
  std::vector<std::string> messages;
  bool operator==(const Outcome&) const = default;
};

template <typename Convert>
Outcome Converted(Convert convert, std::string_view name, float value) {
  Outcome o;
  o.bits = std::bit_cast<std::uint32_t>(convert(name, value, [&](std::string_view text) {
    o.messages.emplace_back(text);
  }));
  return o;
}

// Each value and the three floats on either side of it.
void AddNeighbours(std::vector<float>& inputs, float value) {
  float below = value;
  float above = value;
  inputs.push_back(value);
  for (int step = 0; step < 3; ++step) {
    below = std::nextafter(below, -std::numeric_limits<float>::infinity());
    above = std::nextafter(above, std::numeric_limits<float>::infinity());
    inputs.push_back(below);
    inputs.push_back(above);
  }
}

TEST(ConversionsAgainstX87, AroundEveryNodeAndFarFromThem) {
  BuildTemperatureGrids();
  const float inf = std::numeric_limits<float>::infinity();
  const float far[] = {0.0f, -0.0f, std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::denorm_min(),
                       std::numeric_limits<float>::min(), 1e-30f, -1e-30f, 1e-12f, -1e-12f, 3e-8f,
                       std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), inf, -inf,
                       std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN()};
  for (const Calibration& c : Calibrations) {
    std::vector<float> resistances(std::begin(far), std::end(far));
    std::vector<float> temperatures(std::begin(far), std::end(far));
    for (std::size_t k = 0; k < c.resistances.size(); ++k) {
      AddNeighbours(resistances, c.resistances[k] * static_cast<float>(c.scale));
      AddNeighbours(temperatures, c.temperatures[k]);
      if (k + 1 < c.resistances.size()) {
        AddNeighbours(resistances, (c.resistances[k] + c.resistances[k + 1]) / 2 * static_cast<float>(c.scale));
        AddNeighbours(temperatures, (c.temperatures[k] + c.temperatures[k + 1]) / 2);
      }
    }
    for (const float r : resistances) {
      ASSERT_EQ(Converted(ResistanceToTemperature, c.name, r), Converted(x87::ResistanceToTemperature, c.name, r))
          << c.name << " " << std::hexfloat << r << " ohm";
    }
    for (const float t : temperatures) {
      ASSERT_EQ(Converted(TemperatureToResistance, c.name, t), Converted(x87::TemperatureToResistance, c.name, t))
          << c.name << " " << std::hexfloat << t << " degC";
    }
  }
}

}  // namespace
}  // namespace ohmvist
