// One press of Calculate, without the window: the steps the calculator window
// and the command-line converter share, so both turn a text into the same
// result text and the same messages.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/conversions.h"

namespace ohmvist {

// Shown when the input is not a number, or when anything else fails on the way.
inline constexpr const char* kInputMessage = "Ошибка!\nПроверьте правильность ввода.";

enum class Direction {
  kToTemperature,  // resistance in, temperature out
  kToResistance,   // temperature in, resistance out
};

// Parses `input` with `decimalSeparator` and narrows it to a float; then calls
// the conversion of `direction` for the calibration `name`, which reports an
// unknown name or a value out of range through `notifyUser` and gives 0; and
// writes the result in the pattern "0.0000" with the same separator.
//
// Returns that text. When the input does not parse or narrow, or when any step
// throws (`notifyUser` included), it shows kInputMessage through `notifyUser`
// instead and returns nullopt. The name is not looked at before the input has
// parsed, so bad input never brings a calibration or range message.
std::optional<std::string> Calculate(std::string_view input, std::string_view name, Direction direction,
                                     char32_t decimalSeparator, const NotifyUserFn& notifyUser);

}  // namespace ohmvist
