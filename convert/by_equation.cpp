#include "convert/by_equation.h"

#include <charconv>

#include "ui/number_text.h"

namespace ohmvist {

std::optional<Sensor> SensorOf(std::string_view name, const OwnValues& own) {
  std::optional<Sensor> sensor = SensorNamed(name);
  if (!sensor) return std::nullopt;
  sensor->r0 = own.r0.value_or(sensor->r0);
  sensor->a = own.a.value_or(sensor->a);
  sensor->b = own.b.value_or(sensor->b);
  sensor->c = own.c.value_or(sensor->c);
  return sensor;
}

std::optional<std::string> CalculateByEquation(std::string_view input, const Curve& curve, Direction direction,
                                               char32_t decimalSeparator, const NotifyUserFn& notifyUser) {
  try {
    if (const std::optional<Extended> value = ParseNumber(input, decimalSeparator)) {
      // The range ends in ohms are exact decimals, and so is the value typed:
      // near an end, the two are compared as they are.
      const std::optional<ExactNumber> typed = direction == Direction::kToTemperature && curve.OhmsNearRangeEnd(*value)
                                                   ? ReadDecimal(input, decimalSeparator)
                                                   : std::nullopt;
      const std::optional<FourDecimals> result =
          direction == Direction::kToTemperature
              ? EquationToTemperature(curve, *value, notifyUser, typed ? &*typed : nullptr)
              : EquationToResistance(curve, *value, notifyUser);
      if (!result) return std::nullopt;
      return FourDecimalsText(*result, decimalSeparator);
    }
  } catch (...) {
    // Anything raised on the way is reported as bad input below.
  }
  notifyUser(kInputMessage);
  return std::nullopt;
}

std::string FourDecimalsText(FourDecimals value, char32_t decimalSeparator) {
  char digits[24];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value.tenThousandths / 10000);
  char fraction[4];
  std::uint64_t rest = value.tenThousandths % 10000;
  for (int i = 3; i >= 0; --i) {
    fraction[i] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  }
  std::string text = value.negative ? "-" : "";
  text.append(digits, end).append(EncodeUtf8(decimalSeparator)).append(fraction, 4);
  return text;
}

}  // namespace ohmvist
