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

// An individual sensor's values from the command line (--r0, --cvd-a,
// --cvd-b, --cvd-c); each one given replaces the family's.
struct OwnValues {
  std::optional<Decimal> r0;
  std::optional<Decimal> a;
  std::optional<Decimal> b;
  std::optional<Decimal> c;
};

// The sensor `name` stands for (core/equations.h, SensorNamed) with `own`
// values in place of the family's, or nullopt for an unknown name.
std::optional<Sensor> SensorOf(std::string_view name, const OwnValues& own);

// What the equation mode says for a name that stands for no sensor.
inline constexpr std::string_view kUnknownSensorMessage = "Ошибка!\r\nПроверьте правильность выбора градуировки.";

// Parses `input` with `decimalSeparator` into the extended format and uses it
// as it is (no narrowing to a float: the equation has no table of floats
// behind it); converts it by `curve`, which reports a value out of range
// through `notifyUser` (a resistance is held against the range as the decimal
// typed, exactly); and writes the result rounded once to four decimals,
// halves away from zero (core/equations.h says how exact that is), with the
// same separator. A negative result that rounds to zero reads "-0.0000".
//
// Returns that text, or nullopt after a message. When the input does not
// parse, or any step throws, it shows kInputMessage and returns nullopt.
std::optional<std::string> CalculateByEquation(std::string_view input, const Curve& curve, Direction direction,
                                               char32_t decimalSeparator, const NotifyUserFn& notifyUser);

// `value` as text: an optional minus sign, the whole part, the separator and
// four decimals.
std::string FourDecimalsText(FourDecimals value, char32_t decimalSeparator);

}  // namespace ohmvist
