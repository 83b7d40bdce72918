// Linear interpolation between neighbouring nodes of a calibration table.
//
// Both routines take the calibration by name. All arithmetic is carried in the
// 80-bit extended format (core/extended.h), the same bits on every platform;
// table and grid values widen exactly, and the result is rounded once to float
// on return.
//
// Failures are reported through `notifyUser`, which must return only after the
// user has seen the text; the routine then returns 0. Neither routine throws.
// BuildTemperatureGrids must have run before either is called.
#pragma once

#include <functional>
#include <string_view>

namespace ohmvist {

using NotifyUserFn = std::function<void(std::string_view text)>;

// Temperature (degrees Celsius) of a sensor showing `resistance` ohms.
// Convertible when first <= R < last of the (scaled) table; otherwise one range
// message. An unknown name gives one message.
float ResistanceToTemperature(std::string_view name, float resistance, const NotifyUserFn& notifyUser);

// Resistance (ohms) of a sensor at `temperature` degrees Celsius.
// Convertible when first <= T < last of the grid; otherwise one range message.
// An unknown name is checked twice, once for the node search and once for the
// value, and so gives two identical messages.
float TemperatureToResistance(std::string_view name, float temperature, const NotifyUserFn& notifyUser);

}  // namespace ohmvist
