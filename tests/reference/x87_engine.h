// The long double reference for the whole chain (see x87_engine.cpp): the same
// declarations as the product's conversions and number text, in namespace x87.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/conversions.h"

namespace ohmvist::x87 {

float ResistanceToTemperature(std::string_view name, float resistance, const NotifyUserFn& notifyUser);
float TemperatureToResistance(std::string_view name, float temperature, const NotifyUserFn& notifyUser);
std::optional<long double> ParseNumber(std::string_view text, char32_t decimalSeparator);
std::optional<float> NarrowToSingle(long double value);
std::string FormatResult(float value, char32_t decimalSeparator);

}  // namespace ohmvist::x87
