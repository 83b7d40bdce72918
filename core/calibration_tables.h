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
#include <span>
#include <string_view>

namespace ohmvist {

inline constexpr std::size_t kPlatinumNodes = 81;
inline constexpr std::size_t kCopperNodes = 47;

extern std::array<float, kPlatinumNodes> PlatinumTemperatures;
extern std::array<float, kCopperNodes> CopperTemperatures;

extern const std::array<float, kPlatinumNodes> Pt100Resistances;
extern const std::array<float, kPlatinumNodes> P50Resistances;
extern const std::array<float, kCopperNodes> M50Resistances;
extern const std::array<float, kCopperNodes> M53Resistances;

// Fills PlatinumTemperatures and CopperTemperatures, node by node, each node the
// previous one plus the step. Calling it again refills the same values.
void BuildTemperatureGrids();

// One row of the calibration-name table. A scale-2 calibration has no table of
// its own: its resistance at node k is twice `resistances[k]`, doubled at use.
struct Calibration {
  std::string_view name;  // UTF-8, compared byte for byte
  std::span<const float> temperatures;
  std::span<const float> resistances;
  int scale;
};

// The six calibrations in the order names are compared. "П" is Cyrillic Pe,
// the "M" of the copper names is the Latin letter.
extern const std::array<Calibration, 6> Calibrations;

// The calibration whose name equals `name` exactly, or nullptr.
const Calibration* FindCalibration(std::string_view name);

}  // namespace ohmvist
