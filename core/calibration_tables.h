// Calibration tables of the six resistance-thermometer characteristics.
//
// Each calibration is a table of sensor resistance (ohms) at evenly spaced
// temperature nodes (degrees Celsius). Platinum tables have 81 nodes from -200
// to 600 in steps of 10, copper tables 47 nodes from -50 to 180 in steps of 5.
// Resistance tables are constants; the temperature grids are filled at run time
// by BuildTemperatureGrids and hold zeros until then.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/extended.h"

namespace ohmvist {

inline constexpr std::size_t kPlatinumNodes = 81;
inline constexpr std::size_t kCopperNodes = 47;

extern std::array<float, kPlatinumNodes> PlatinumTemperatures;
extern std::array<float, kCopperNodes> CopperTemperatures;

extern const std::array<float, kPlatinumNodes> Pt100Resistances;
extern const std::array<float, kPlatinumNodes> P50Resistances;
extern const std::array<float, kCopperNodes> M50Resistances;
extern const std::array<float, kCopperNodes> M53Resistances;

// The grids' steps in the extended format, as the interpolation multiplies
// and divides by them: element k (k >= 1) is node k less node k - 1, exactly;
// element 0 is zero. Zeros until BuildTemperatureGrids fills them with the
// grids.
extern std::array<PreparedDivisor, kPlatinumNodes> PlatinumSteps;
extern std::array<PreparedDivisor, kCopperNodes> CopperSteps;

// The grids' nodes are whole degrees, so every temperature from w up to w + 1
// has the same first node above it as w. For each whole degree w from the
// first node to the last, that node's number; zeros until BuildTemperatureGrids
// fills them with the grids.
inline constexpr int kPlatinumFirstCelsius = -200;
inline constexpr int kCopperFirstCelsius = -50;
extern std::array<std::uint8_t, 801> PlatinumNodeAbove;  // -200 ... 600 degC
extern std::array<std::uint8_t, 231> CopperNodeAbove;    // -50 ... 180 degC

// Fills PlatinumTemperatures and CopperTemperatures, node by node, each node the
// previous one plus the step, their steps and the nodes above whole degrees. Calling it again refills the
// same values.
void BuildTemperatureGrids();

// One row of the calibration-name table. A scale-2 calibration has no table of
// its own: its resistance at node k is twice `resistances[k]`, doubled at use.
struct Calibration {
  std::string_view name;  // UTF-8, compared byte for byte
  std::span<const float> temperatures;
  std::span<const PreparedDivisor> temperatureSteps;
  std::span<const std::uint8_t> nodeAboveWhole;  // the grid's nodes above whole degrees
  int firstCelsius;                              // the whole degree nodeAboveWhole starts at
  std::span<const float> resistances;
  int scale;
};

// The six calibrations in the order names are compared. "П" is Cyrillic Pe,
// the "M" of the copper names is the Latin letter.
extern const std::array<Calibration, 6> Calibrations;

// The calibration whose name equals `name` exactly, or nullptr.
const Calibration* FindCalibration(std::string_view name);

}  // namespace ohmvist
