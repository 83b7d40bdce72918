// One value by today's standard's equation instead of the table (-e): the
// converter's counterpart of Calculate (ui/calculate.h), with the same input
// message and the same kind of range messages.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/equations.h"
#include "ui/calculate.h"

namespace ohmvist {

// Parses `input` with `decimalSeparator` into the extended format and uses it
// as it is (no narrowing to a float: the equation has no table of floats
// behind it); converts it by the equation of the calibration `name`, which
// reports an unknown name or a value out of range through `notifyUser`; and
// writes the result rounded once to four decimals, halves away from zero
// (core/equations.h says how exact that is), with the same separator. A
// negative result that rounds to zero reads "-0.0000".
//
// Returns that text, or nullopt after a message. When the input does not
// parse, or any step throws, it shows kInputMessage and returns nullopt.
std::optional<std::string> CalculateByEquation(std::string_view input, std::string_view name, Direction direction,
                                               char32_t decimalSeparator, const NotifyUserFn& notifyUser);

// `value` as text: an optional minus sign, the whole part, the separator and
// four decimals.
std::string FourDecimalsText(FourDecimals value, char32_t decimalSeparator);

}  // namespace ohmvist
